#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

class DataSource;
class DbGrid;
class QDateEdit;
class QPushButton;
class Table;
class ZeitsumPanel;

// "Arbeitszeit erfassen (Ablage)": the archived records day by day and employee by employee,
// read-only; the totals panel shows the working database's month.
class TF_Zeiterf1 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Zeiterf1(QWidget* parent = nullptr);
    ~TF_Zeiterf1() override;

    std::unique_ptr<Table> TabZeiterf;
    std::unique_ptr<Table> TabZeitsumme;
    DbGrid* GridPersonal;
    QDateEdit* DateTimePicker1;
    DbGrid* GridZeiterf;
    ZeitsumPanel* PanelSummen;
    QPushButton* btnObjekte;
    QPushButton* btnMitarbeiter;
    QPushButton* btnHelp;

    void openTables();
    void setDay(const QDate& day);
    void showSums();

private:
    std::unique_ptr<Table> zeitarten_;
    std::unique_ptr<Table> objekte_;
    DataSource* source_;
    QDate day_;
};

// Opens the archive view, or says that the archive holds no working time.
void ShowZeiterfView();
