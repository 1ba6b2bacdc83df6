#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

class DataSource;
class DbGrid;
class QAction;
class QPushButton;
class Table;

// "Rechnungs-Vorschau": the invoice plan of the last plan run (Rechplan.DB) with its total row;
// previews and prints it, runs the plan again and creates the single invoice of a row.
class TF_Rechplan : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Rechplan(QWidget* parent = nullptr);
    ~TF_Rechplan() override;

    DbGrid* GridRechplan = nullptr;
    QPushButton* btnVorschau = nullptr; // "&Vorschau", tag 1
    QPushButton* btnDrucken = nullptr; // "Dr&ucken"
    QPushButton* btnErzeugen = nullptr; // "Er&zeugen"
    QPushButton* btnSchliessen = nullptr; // "S&chließen"
    QAction* GewaehlteRechnungErstellen = nullptr; // pop-up of the grid

    // Opens the plan table and reads the plan's period.
    void OpenPlan();
    void ClosePlan();
    // The period of the last plan run (its total row); today to today without rows.
    void GetPlanRange();
    QDate planFrom() const { return from_; }
    QDate planTo() const { return to_; }
    Table* plan() const { return table_.get(); }

    // tag 1: preview, else print.
    void PrintPlan(int tag);
    void btnErzeugenClick();
    void GewaehlteRechnungErstellenClick();

protected:
    // The first showing widens the window for the columns as they are then measured.
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Table> table_;
    DataSource* source_ = nullptr;
    QDate from_;
    QDate to_;
    bool fitted_ = false;
};

// Opens the plan window modally (ShowRechplanForm of the invoice list).
void ShowRechplanForm();

// The single invoice of one plan row, with the run's messages; true when one was created.
bool CreateRechnungFromPlan(int objektNr, const QString& templateNr, const QDate& planDate);
