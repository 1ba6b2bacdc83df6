#pragma once

#include <QDialog>

class DirectoryList;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Datensicherungspfade einstellen": the client's backup path and transport path. A folder browser
// serves the edit that had the focus last; the values are checked and saved when the dialog
// closes (after "Abbruch" only when the user wants his changes kept).
class TF_Path : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Path(QWidget* parent = nullptr);

    QLineEdit* edBackupPath;
    QLineEdit* edImportExportPath;
    QComboBox* cbDrive;
    DirectoryList* lbxDir;
    QPushButton* btnOK;
    QPushButton* btnAbbruch;

    // 0: the folder browser serves the backup path, 1: the export/import path.
    int Mode = 0;
    bool Changed = false;

    void FormActivate();
    // The folder browser shows the path's folder and drive (a missing folder is not shown).
    void ShowPathInList(const QString& path);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enterEdit(QLineEdit* edit);
    void listChanged();
    void driveChosen(int index);
    void updateChanged();
    void takeValues();
    QLineEdit* modeEdit() const;
};

void ShowPathsForm();
