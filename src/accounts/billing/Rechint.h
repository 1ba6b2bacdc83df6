#pragma once

#include <QDialog>

class DbGrid;
class DbNavigator;
class QPushButton;

// "Rechnungsintervalle": the billing calendars (the data module's IvDefH.DB), their names edited
// in the grid and their periods through "Bearbeiten".
class TF_Rechint : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Rechint(QWidget* parent = nullptr);

    DbGrid* GridRechint = nullptr; // "GridRechint": "Nr", "Beschreibung"
    DbNavigator* DBNavigator = nullptr;
    QPushButton* btnEdit = nullptr; // "Bearbeiten"
    QPushButton* btnPrint = nullptr; // "Dr&uck"
    QPushButton* btnPreview = nullptr; // "Vorsc&hau"
    QPushButton* btnClose = nullptr; // "&Schließen"

    void btnEditClick();
    void PrintList(bool preview);
};

// Opens the calendar heads (and so their rows), shows the list modally and closes them again.
void ShowRechintForm();

// The menu's "Rechnungstermine".
void RegisterRechintMenuActions();
