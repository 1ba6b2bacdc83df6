#pragma once

#include "accounts/costs/KostSumRules.h"

#include <QAbstractSpinBox>
#include <QDialog>

#include <functional>
#include <memory>

class DataSource;
class DbGrid;
class QComboBox;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class Table;

// Arrows without a value: each step is handed to the window (the month up-down).
class KostSumStepper : public QAbstractSpinBox
{
public:
    explicit KostSumStepper(QWidget* parent = nullptr);
    std::function<void(int steps)> onStep;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
};

// What the two cost-sum windows differ in.
struct KostSumWindowSpec {
    const char* objectName;
    const char* caption;
    const char* headIndex; // KostSumH.db
    const char* headKeyField; // the field the head grid groups by
    const char* detailIndex; // KostSumD.db
    const char* detailMasterFields;
    const char* headGridName;
    const char* detailGridName;
    bool headPerObject; // objects above, cost types below
    int formType;
};

// The frame of the cost-sum windows: period buttons "&Monat", "&Jahr", "&Gesamt", month combo,
// year and month up-downs, the head grid over KostSumH.db and the detail grid of its current row
// over KostSumD.db, "Druck", "Vorsc&hau", "S&chließen" and "&?Info?". The tables are the window's
// own.
class KostSumWindow : public QDialog
{
public:
    KostSumWindow(const KostSumWindowSpec& spec, QWidget* parent = nullptr);
    ~KostSumWindow() override;

    QPushButton* btnMonat = nullptr;
    QPushButton* btnJahr = nullptr;
    QPushButton* btnGesamt = nullptr;
    QComboBox* ComboMonat = nullptr;
    QSpinBox* UpDownJahr = nullptr; // the read-only year edit with its arrows
    KostSumStepper* UpDownMonat = nullptr;
    DbGrid* GridHead = nullptr;
    DbGrid* GridDetail = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;

    Table* head() const { return head_.get(); }
    Table* detail() const { return detail_.get(); }

    KostSumMode mode() const { return mode_; }
    // The rows' year and month the view shows.
    KostSumPeriod period() const;
    void setMode(KostSumMode mode);
    void setYearMonth(int jahr, int monat);
    void stepMonth(int delta);

    // Opens both tables and applies the filter.
    void openTables();
    void closeTables();
    // The head filter of the period, back on the row of the key shown before.
    void applyFilter();
    void printList(bool preview);

protected:
    // The side column of buttons, for a window's own commands above "Druck".
    QVBoxLayout* commandColumn() const { return commands_; }
    virtual void printReport(
        const QString& filter, const QString& periodText, bool preview, const QString& layoutFile)
        = 0;

private:
    void buildUi();
    void showState();

    KostSumWindowSpec spec_;
    std::unique_ptr<Table> head_;
    std::unique_ptr<Table> detail_;
    DataSource* headSource_ = nullptr;
    DataSource* detailSource_ = nullptr;
    QVBoxLayout* commands_ = nullptr;
    KostSumMode mode_ = KostSumMode::Monat;
    int jahr_ = 2000;
    int monat_ = 1;
    bool updating_ = false;
};
