#pragma once

#include <QDialog>
#include <QString>

class DataSource;
class DbEdit;
class DbGrid;
class DbNavigator;
class QMenu;
class QPushButton;

// "Dokument-Gruppen": the groups of outside documents (DVgroups.db, the data module's TabDvGroups)
// with their type, name, search masks, file-name prefix and suffix and default folder.
class TF_DvGroups : public QDialog
{
    Q_OBJECT
public:
    explicit TF_DvGroups(QWidget* parent = nullptr);

    DbNavigator* DBNavigator1;
    QPushButton* btnInfo;
    DbEdit* DG_Defpath;
    DbGrid* DBGrid1;
    QMenu* PopupMenu1;

    // "Gruppe kopieren": a new row with the current group's settings.
    void GruppeKopierenClick();
    // The folder dialog on the default folder; a confirmed folder goes into DG_Defpath.
    void DefpathDblClick();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataSource* ds_;
};

// The folder the default-folder dialog starts in: the group's folder, or the program folder when
// that does not exist.
QString DvGroupStartFolder(const QString& defPath);

// Shows the window modally with the background refresh off; TabDvGroups is open meanwhile.
void ShowDvGroupsForm();
