#pragma once

#include <QDialog>

#include <memory>

class DataSource;
class DbGrid;
class DbNavigator;
class QPushButton;
class Table;

// "Arbeitszeit-Arten": the eight time kinds, renamed and given factor and cost type here; rows
// are never added or removed.
class TF_Zeitart : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Zeitart(QWidget* parent = nullptr);
    ~TF_Zeitart() override;

    std::unique_ptr<Table> TabZeitart;
    DbNavigator* DBNavigator1;
    DbGrid* DBGrid1;
    QPushButton* btnPrint;
    QPushButton* btnPreview;
    QPushButton* btnClose;
    QPushButton* btnHelp;

    void openTable();
    void closeTable();
    // The cost-type picker on the current row's cost type; a chosen other type is stored.
    void pickKostart();

private:
    void print(bool preview);
    DataSource* source_;
    std::unique_ptr<Table> kostarten_;
};

// Opens the window modally on its own table of Zeitart.DB.
void ShowZeitartEdit();
