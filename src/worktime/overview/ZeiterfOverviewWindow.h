#pragma once

#include "worktime/overview/ZeitOverview.h"

#include <QDialog>

#include <memory>

class DataSource;
class DbGrid;
class KostSumStepper;
class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class Table;
class ZeitsumPanel;

// "Arbeitszeit Objekte" (TF_ZeiterfO) and "Arbeitszeit Mitarbeiter" (TF_ZeiterfP): the month's
// records per object or employee with the totals, on the working or the archive database.
class TF_ZeiterfOverview : public QDialog
{
    Q_OBJECT
public:
    TF_ZeiterfOverview(ZeitOverviewEntity entity, bool archive, QWidget* parent = nullptr);
    ~TF_ZeiterfOverview() override;

    std::unique_ptr<Table> TabMaster;
    std::unique_ptr<Table> TabZeiterf;
    QComboBox* ComboMonat;
    QSpinBox* UpDownJahr;
    KostSumStepper* UpDownMonat;
    DbGrid* GridMaster;
    DbGrid* GridZeiterf;
    ZeitsumPanel* PanelSummen;
    QPushButton* btnListeDruck;
    QPushButton* btnListeVorschau;
    QPushButton* btnDetailDruck;
    QPushButton* btnDetailVorschau;

    int year() const { return year_; }
    int month() const { return month_; }
    void setYearMonth(int year, int month);
    void stepMonth(int delta);
    void openTables();
    // The selected key's month totals into the session's totals table and the panel.
    void showTotals();
    void printList(bool preview);
    void printDetail(bool preview);
    const QString& sumsTable() const { return scratch_.name(); }

private:
    void buildUi();
    void applyMonthFilter();
    int currentKey() const;

    ZeitOverviewEntity entity_;
    bool archive_;
    int year_;
    int month_;
    bool busy_ = false;
    bool updating_ = false;
    ZeitsumOScratch scratch_;
    std::unique_ptr<Table> sums_;
    std::unique_ptr<Table> kinds_;
    DataSource* masterSource_;
    DataSource* recordsSource_;
};

void ShowZeiterfO(bool archive);
void ShowZeiterfP(bool archive);
