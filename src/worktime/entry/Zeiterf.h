#pragma once

#include <QDate>
#include <QDialog>
#include <QVector>

#include <memory>

class DataSource;
class DbGrid;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class Table;
class ZeiterfRules;

// The totals panel of the working-time windows: a caption per kind and "Gesamt" over the rows
// "Stundenzahl" and "Lohn-Selbstkosten", filled from a Zeitsum.DB row.
class ZeitsumPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ZeitsumPanel(QWidget* parent = nullptr);
    QVector<QLabel*> captions; // kinds 1..8
    QVector<QLabel*> hours; // kinds 1..8, then the total
    QVector<QLabel*> costs;
    // The short texts of Zeitart.DB over the kinds that have a row.
    void setKindCaptions();
    // The values of the table's current row; zeros without one.
    void show(const Table* totals);
};

// "Arbeitszeit erfassen": the time records of one employee and day, with the imports, the archive
// move, the overviews and the chip-card import.
class TF_Zeiterf : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Zeiterf(QWidget* parent = nullptr);
    ~TF_Zeiterf() override;

    std::unique_ptr<Table> TabZeiterf;
    std::unique_ptr<Table> TabZeitsumme;
    DbGrid* GridPersonal;
    QDateEdit* DateTimePicker1;
    QPushButton* BitBtn1; // "Zeit Pers. (F4)"
    QPushButton* BitBtn2; // "Zeit alle (F5)"
    QLineEdit* EditWoche;
    QLineEdit* EditTag;
    QPushButton* btnPost;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    DbGrid* GridZeiterf;
    QMenu* PopupZeiterf;
    ZeitsumPanel* PanelSummen;
    QPushButton* sbtnImport; // "Import 1"
    QPushButton* SpeedButton3; // "Import 2"
    QPushButton* sbtnAuslag;
    QPushButton* btnObjekte;
    QPushButton* btnMitarbeiter;
    QPushButton* btnChipdrive;
    QWidget* PanelAuslag; // "Datenauslagerung" with its counter while the archive move runs
    QLabel* lbAuslag;
    QLabel* lbAuslagCount;
    // The sort fields the object and service pickers were left in; hidden, kept with the placement.
    QLabel* lbSortObjekt;
    QLabel* lbSortTaetig;

    QDate currentDay() const { return day_; }
    // Sets the picker and the current day and filters the records to it.
    void setDay(const QDate& day);
    int currentPersonalNr() const;

    void openTables();
    void closeTables();
    // The month's totals and the week and day sums of the current employee and day.
    void showSums();

    void BitBtn1Click();
    void BitBtn2Click();
    void sbtnImportClick();
    void SpeedButton3Click();
    void sbtnAuslagClick();
    void deleteCurrent(bool withRight);

private:
    void buildUi();
    void setupFieldRules();
    void newRecord(Table& t);
    void applyKind(int kind);
    void pickInColumn();
    void applyRights();
    void refreshRecords();

    std::unique_ptr<Table> zeitarten_;
    std::unique_ptr<Table> objekte_;
    std::unique_ptr<ZeiterfRules> rules_;
    DataSource* zeiterfSource_;
    QDate day_;
    bool fieldRulesSet_ = false;
};

// Opens the window modally after the view check of function 29.
void ShowZeiterf();
