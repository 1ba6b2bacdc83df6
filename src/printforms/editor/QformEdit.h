#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class DataSource;
class DbEdit;
class DbGrid;
class QPushButton;
class QSplitter;
class Table;

// "Druckformulare verwalten": the base forms and, for the selected one, its user variants with
// their layout files: new, copy, rename (in the grid), delete, edit the layout, take over the
// invoice layout, import layout files and back the layout folder up.
class TF_QformEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TF_QformEdit(QWidget* parent = nullptr);
    ~TF_QformEdit() override;

    Table* TabFDSys;
    Table* TabFDUser;
    DataSource* DsFDSys;
    DataSource* DsFDUser;
    DbEdit* DBEditFilename;
    QPushButton* BtnBackup;
    QPushButton* BtnNew;
    QPushButton* BtnCopy;
    QPushButton* BtnImport;
    QPushButton* BtnPost;
    QPushButton* BtnEdit;
    QPushButton* BtnHeadCopy;
    QPushButton* BtnDelete;
    QPushButton* BtnCancel;
    QPushButton* BtnInfo;
    QSplitter* Splitter1;
    DbGrid* DBGridSys;
    DbGrid* DBGridUser;

    // The folder to import from; the platform's folder chooser unless replaced. "" cancels.
    std::function<QString(const QString& startFolder)> ChooseImportFolder;

    void OpenTables();
    void CloseTables();

    void NewClick();
    void CopyClick();
    void ImportClick();
    void EditClick();
    void HeadCopyClick();
    void DeleteClick();
    void BackupClick();
    void InfoClick();

    // The first id after the type that no row and no layout file uses, within the type's
    // family; 0 when there is none.
    static int FirstFreeFormId(int formType);

protected:
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void newRecord(Table& table);
    void updateButtons();
    // The layout file of the selected variant; "" (after an error box) when its registered name
    // is not a layout file name.
    QString selectedLayoutPath();
};

// Shows the print-form management window modally at (left, top).
void ShowQformEdit(int left, int top);
