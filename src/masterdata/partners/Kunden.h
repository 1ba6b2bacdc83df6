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

// "Kunden": the firm's customers (TabKunden) in the master-data frame, with contact persons,
// delivery address, bank, turnover, further data, objects and open items on its pages.
class TF_Kunden : public MasterDataWindow
{
    Q_OBJECT
public:
    explicit TF_Kunden(QWidget* parent = nullptr);
    ~TF_Kunden() override;

    // Rows above which the list prints a range of 800 rows from the current one.
    static constexpr int MaxReportRows = 800;

    // Pages by index, as the user sees them.
    enum Page {
        PageGrunddaten,
        PageAnsprech,
        PageLiefer,
        PageBank,
        PageUmsatz,
        PageDiverses,
        PageMerkmale,
        PageObjekte,
        PageOposten
    };

    QWidget* TsGrunddaten;
    QWidget* TsAnsprech;
    QWidget* TsLieferadresse;
    QWidget* TsBank;
    QWidget* TsUmsatz;
    QWidget* TsDiverses;
    QWidget* TsMerkmale;
    QWidget* TsObjekte;
    QWidget* TsOposten;
    DbEdit* DBEditKNr;
    DbLookupComboBox* DBLuCbBankname;
    DbLookupComboBox* DBLuCbBLZ;
    QMenu* PopupBanken;
    QLineEdit* EditAktJahr;
    QSpinBox* UpDown1;
    DbGrid* GridUmsatzK;
    UmsatzBarChart* DBChartUmsatz;
    DbGrid* GridKundObj;
    DbGrid* GridOp;
    Table* TabOP;
    DataSource* DsOP;
    QPushButton* sBtnDoku;

    // The turnover page is the one shown.
    bool umsatzPageShown() const;
    void refreshChart();
    // The filter the list print sets with more than 800 customers ("" when none is needed); the
    // table is left on the current row.
    QString printRangeFilter();

    void EditAktJahrChange();
    void PageControl1Change();
    void TsOpostenShow();
    void TsOpostenHide();
    void sBtnDokuClick();

protected:
    void applyRights() override;
    void openAuxTables() override;
    void printList(bool preview, const QString& layoutFile) override;

private:
    void buildGrunddaten();
    void buildAnsprech();
    void buildLieferadresse();
    void buildBank();
    void buildUmsatz();
    void buildDiverses();
    void buildMerkmale();
    void buildObjekte();
    void buildOposten();
    void hidePage(QWidget* page);

    QList<QWidget*> hiddenByTurnover_;
    QList<QWidget*> hiddenByOpenItems_;
    bool bankMenuOff_ = false;
};

// The pre-created instance; null until CreateKundenForm.
extern QPointer<TF_Kunden> F_Kunden;
void CreateKundenForm();
void FreeKundenForm();
// Sets the statistics year to the current year and shows the window modelessly.
void ShowKundenForm();
