#pragma once

#include <QDialog>

class DataSource;
class DbGrid;
class QPushButton;
class Table;

// "Druckformular-Auswahl": the user variants of one selection group.
class TF_SelForm : public QDialog
{
    Q_OBJECT
public:
    explicit TF_SelForm(QWidget* parent = nullptr);
    ~TF_SelForm() override;

    DbGrid* GridForm;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // Shows the variants of the group at (left, top) with current preselected; the chosen QF_ID,
    // 0 when cancelled or no row was chosen.
    int Choose(int group, int current, int left, int top);

private:
    Table* forms_;
    DataSource* source_;
};

// The choice dialog itself (the document windows' selector calls it directly).
int ExecuteSelFormDialog(int formType, int current, int left, int top);
// What module windows call to let the user pick a variant of the type's group.
int SelectPrintForm(int formType, int current, int left, int top);
