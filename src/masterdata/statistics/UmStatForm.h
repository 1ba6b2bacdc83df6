#pragma once

#include "masterdata/statistics/UmStatList.h"

#include <QDate>
#include <QDialog>
#include <QSet>

#include <memory>

class DataSource;
class DbGrid;
class QChartView;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSplitter;
class Table;

// The turnover statistics windows: the invoices, credit notes and incoming invoices of a
// print-date range per object ("TF_UmStatObj"), customer ("TF_UmStatKund"), supplier
// ("TF_UmStatLief") or over everything ("TF_UmStatGesamt"). One class; the grouping decides the
// master grid, the sources, the kinds offered and the print arguments. The result table is the
// window's own and goes with it.
class TF_UmStat : public QDialog
{
    Q_OBJECT
public:
    explicit TF_UmStat(UmStatGrouping grouping, QWidget* parent = nullptr);
    ~TF_UmStat() override;

    UmStatGrouping grouping() const { return grouping_; }
    const QString& resultTableName() const;
    QDate fromDate() const { return from_; }
    QDate toDate() const { return to_; }
    int currentKey() const { return key_; }
    const QSet<int>& statKinds() const { return kinds_; }

    // Controls by their design names.
    QLineEdit* EditVonDate = nullptr;
    QLineEdit* EditBisDate = nullptr;
    QGroupBox* GroupKinds = nullptr;
    QCheckBox* CheckBox1 = nullptr; // "Ausgangsrechnungen", kind 0
    QCheckBox* CheckBox2 = nullptr; // "Gutschriften", kind 2
    QCheckBox* CheckBox3 = nullptr; // "Eingangsrechnungen", kind 3 (total window only)
    DbGrid* GridObjekt = nullptr; // master grid; none in the total window
    DbGrid* DBGridK = nullptr;
    QSplitter* lists_ = nullptr; // the master list beside the list
    QLineEdit* EditSumme = nullptr;
    QChartView* ChartUmsatz = nullptr;
    QPushButton* sbtnPrint = nullptr;
    QPushButton* sbtnPreview = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* btnClose = nullptr;

    Table* TabList = nullptr;
    Table* TabMaster = nullptr; // TabObjekt or TabKunden; null in the total window

    // Sets the range as a date pick would (empties and rebuilds the list).
    void setStatRange(const QDate& from, const QDate& to);
    // Rebuilds the result table; "Datumsbereich ist leer!" when from is after to.
    void FillStatList();
    void ShowStatSum();
    void CheckBoxClick(QCheckBox* box);
    void sbtnPrintPrevClick(bool preview);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildUi();
    // As wide as both lists' columns, their first rows' texts whole, where the screen has room;
    // the list keeps its width first.
    void fitToColumns();
    void configureList();
    void configureMaster();
    void InitStatKinds();
    void ShowStatRange();
    bool PickStatDate(QDate& date, int dx, int dy);
    void ClearStatList();
    void masterScrolled();
    void updateChart();
    const UmStatTotals& shownTotals() const;
    QString printNumberText() const;
    QString printDescription() const;

    UmStatGrouping grouping_;
    std::unique_ptr<UmStatResultTable> result_;
    std::unique_ptr<Table> list_;
    std::unique_ptr<Table> master_;
    DataSource* listSource_ = nullptr;
    DataSource* masterSource_ = nullptr;
    UmStatTotals totals_;
    QSet<int> kinds_;
    QDate from_;
    QDate to_;
    int key_ = 0;
    bool ready_ = false;
};

// The window's objectName and caption for a grouping.
QString UmStatFormName(UmStatGrouping grouping);
QString UmStatFormCaption(UmStatGrouping grouping);

// Open the window below the main window, run it modally and free it with its result table.
void ShowUmStatForm(UmStatGrouping grouping);
void ShowUmStatObjForm();
void ShowUmStatKundForm();
void ShowUmStatLiefForm();
void ShowUmStatGesamtForm();
