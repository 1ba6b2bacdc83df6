#pragma once

#include "masterdata/MasterDataWindow.h"

#include <QPointer>

class DataSource;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class UmsatzBarChart;
class QLineEdit;
class QMenu;
class QSpinBox;
class Table;

// "Lieferanten": the firm's suppliers (TabLieferant) in the master-data frame, with contact
// persons, bank, turnover, further data and open incoming invoices on its pages; "Sortiment"
// opens the supplier's article range.
class TF_Lieferant : public MasterDataWindow
{
    Q_OBJECT
public:
    explicit TF_Lieferant(QWidget* parent = nullptr);
    ~TF_Lieferant() override;

    // Pages by index, as the user sees them.
    enum Page { PageGrunddaten, PageAnsprech, PageBank, PageUmsatz, PageDiverses, PageRechnungen };

    QWidget* TsGrunddaten;
    QWidget* TsAnsprech;
    QWidget* TsBank;
    QWidget* TsUmsatz;
    QWidget* TsDiverses;
    QWidget* TsRechnungen;
    DbEdit* DBEditKNr;
    DbEdit* DBEditUmsLetztDat;
    DbLookupComboBox* DBLuCbBankname;
    DbLookupComboBox* DBLuCbBLZ;
    QMenu* PopupBanken;
    QLineEdit* EditAktJahr;
    QSpinBox* UpDown1;
    DbGrid* GridUmsatzL;
    UmsatzBarChart* DBChartUmsatz;
    DbGrid* GridOP;
    Table* TabOP;
    DataSource* DsOP;
    QPushButton* sbtnSortiment;

    // The turnover page is the one shown.
    bool umsatzPageShown() const;
    void refreshChart();

    void EditAktJahrChange();
    void PageControl1Change();
    void TsRechnungenShow();
    void TsRechnungenHide();
    void sbtnSortimentClick();
    // The calendar on the date of the last turnover.
    void DBEditUmsLetztDatDblClick();

protected:
    void applyRights() override;
    void openAuxTables() override;
    void printList(bool preview, const QString& layoutFile) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildGrunddaten();
    void buildAnsprech();
    void buildBank();
    void buildUmsatz();
    void buildDiverses();
    void buildRechnungen();

    bool bankMenuOff_ = false;
};

// The pre-created instance; null until CreateLieferantForm.
extern QPointer<TF_Lieferant> F_Lieferant;
void CreateLieferantForm();
void FreeLieferantForm();
// Sets the statistics year to the current year and shows the window modelessly; the rights are
// applied as it becomes active.
void ShowLieferantForm();
