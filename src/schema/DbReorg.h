#pragma once

#include "platform/db/values/FieldTypes.h"
#include "platform/ui/window/RunGuardedDialog.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class Table;

// The right function of the full reorganisation ("Datenbank-Restrukturierung").
inline constexpr int DbReorgRightFunction = 53;

// Maintenance tools for the working database of the current client: index repair by table group,
// packing, and the full reorganisation (backup, version 100, client re-activated so the upgrade
// rebuilds every table). Every tool needs the tables to itself.
class TF_DbReorg : public RunGuardedDialog
{
    Q_OBJECT
public:
    explicit TF_DbReorg(QWidget* parent = nullptr);

    // The database the tools work on: the data module's working database.
    QString ReorgDatabaseName = QStringLiteral("TuloDB");

    // ---- Tools ----
    // Gives the table exactly the indexes of the list, in order. True when every index was
    // added; on a failure the error box is shown and the table keeps its old indexes. A table
    // that cannot be opened exclusively raises the engine's error.
    bool ReindexTable(Table& table, const QVector<TIndexDef>& indexList);
    // Opens the table exclusively and packs it; errors reach the caller.
    void PackTable(Table& table);
    // Packs the table of that name in the working database (a folder in front is ignored); a
    // name that is no table there is passed over.
    void PackDbFile(const QString& fileName);
    void PackDbFiles(const QStringList& fileNames);
    void SetReorgStatus(const QString& text);
    QString ReorgStatus() const;

    // ---- Menu commands ----
    void ReindexGroupClick(int group); // index into ReindexGroups()
    void Tageslistendatei1Click();
    void Kontrollberichtsdatei1Click();
    void Rechnungsdatei1Click();
    void Auswahlverdichten1Click();
    void GesamtReorg1Click();

    // ---- Controls ----
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Indexreparatur1 = nullptr;
    QList<QAction*> ReindexActions; // one per group, in menu order
    QAction* Abbruch1 = nullptr;
    QMenu* Datenbankenverdichten1 = nullptr;
    QAction* Tageslistendatei1 = nullptr;
    QAction* Kontrollberichtsdatei1 = nullptr;
    QAction* Rechnungsdatei1 = nullptr;
    QAction* Auswahlverdichten1 = nullptr;
    QAction* Abbrechen1 = nullptr;
    QAction* GesamtReorg1 = nullptr;
    QLabel* Warning = nullptr;
    QPushButton* btnClose = nullptr;
    QStatusBar* StatusLine = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class DbReorgRun;
    void packNamed(const QStringList& tableNames);
    // A command of the menu: nothing while another command runs; a failure is told in a box.
    void runCommand(const std::function<void()>& command);
    // The tables the user picks for packing, in list order; empty on cancel.
    QStringList chooseTables();
    void updateCloseButton();
};

// Opens the window modally for the working database once what the windows hold in edit is posted
// (a refused post is shown and the window does not open): while it is open the data module's timer
// work is off and every open table of the working database is closed; afterwards the tables are
// opened again in their order (one that fails stays closed) and the timer work restored.
void ShowDbReorgForm();
