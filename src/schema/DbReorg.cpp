/*
 * Drives the maintenance window: index repair by group, packing, and the full rebuild of a
 * client's tables. ShowDbReorgForm posts pending edits, stops the timer work and closes the open
 * tables before the window runs, since the tools need exclusive access; afterwards it undoes this
 * in reverse. The menu commands hold a DbReorgRun while they work, and its guard turns away a
 * second command although events are still processed. Index repair and packing use Table objects
 * of their own and report in the status line and the progress list, while the full rebuild changes
 * the stored version and re-activates the client.
 */
#include "schema/DbReorg.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/Syslog.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/Rights.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DataEditGuard.h"
#include "schema/DbReorgHooks.h"
#include "schema/DbReorgProgress.h"
#include "schema/DbReorgTables.h"
#include "schema/Dbmm.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <memory>

namespace
{

const QString kFailedText = QStringLiteral("Die Indizierung der Datenbank ist fehlgeschlagen!");
const QString kAskFullReorg
    = QStringLiteral("Bei der Gesamt-Reorganisation werden die Daten gesichert und danach alle Tabellen des "
                     "Mandanten neu aufgebaut.\rWollen Sie fortfahren?");
const QString kNotRebuilt = QStringLiteral(
    "Die Datenbanken wurden nicht neu aufgebaut.\rDer Mandant bleibt auf dem bisherigen Stand.");

QAction* addItem(QMenu* menu, const QString& text, const char* name)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
}

// The tables of the working database that were open when the window opened, closed for the
// window's lifetime and opened again in their order afterwards.
class TOpenList
{
public:
    explicit TOpenList(const QString& databaseName)
    {
        // Without an opened database of that name the list stays empty, and the destructor has
        // nothing to reopen.
        if (auto db = Session::instance().openedDatabase(databaseName)) {
            for (Table* t : db->openTables()) {
                if (t->isActive())
                    tables_ << QPointer<Table>(t);
            }
        }
        for (const QPointer<Table>& t : std::as_const(tables_)) {
            try {
                if (t)
                    t->close();
            } catch (...) {
                // A table that refuses to close is reopened as it is.
            }
        }
    }
    ~TOpenList()
    {
        // Waiting events run before the first table is reopened, so a table that one of them
        // deletes is skipped.
        QApplication::processEvents();
        for (const QPointer<Table>& t : std::as_const(tables_)) {
            try {
                if (t)
                    t->open();
            } catch (...) {
                // That table stays closed; the others still open.
            }
        }
        tables_.clear();
    }
    TOpenList(const TOpenList&) = delete;
    TOpenList& operator=(const TOpenList&) = delete;

private:
    // Not owned: a QPointer turns null when its table is deleted, so one that disappears while the
    // window is open is not touched again.
    QList<QPointer<Table>> tables_;
};

} // namespace

// One command at a time: the menu and the close button are off, the hourglass is shown, and the
// window still repaints while the command runs.
class DbReorgRun
{
public:
    // Callers check isRunning() first. The destructor sets the guard to false whatever it was
    // before, so a nested run would free the menu and the close button while the outer command was
    // still working.
    explicit DbReorgRun(TF_DbReorg& form)
        : form_(form)
    {
        form_.setRunGuard(true);
        form_.MainMenu1->setEnabled(false);
        form_.updateCloseButton();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Runs on every way out of a command, early returns and exceptions included. The guard is
    // cleared before updateCloseButton, which reads isRunning() and would otherwise leave the
    // button disabled.
    ~DbReorgRun()
    {
        QApplication::restoreOverrideCursor();
        form_.setRunGuard(false);
        form_.MainMenu1->setEnabled(true);
        form_.updateCloseButton();
    }
    DbReorgRun(const DbReorgRun&) = delete;
    DbReorgRun& operator=(const DbReorgRun&) = delete;

private:
    TF_DbReorg& form_;
};

TF_DbReorg::TF_DbReorg(QWidget* parent)
    : RunGuardedDialog(
        parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_DbReorg"));
    setWindowTitle(QStringLiteral("Datenreorganisation"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MainMenu1 = NewNamed<QMenuBar>("MainMenu1", this);
    layout->setMenuBar(MainMenu1);

    Indexreparatur1 = MainMenu1->addMenu(QStringLiteral("Indexreparatur"));
    Indexreparatur1->setObjectName(QStringLiteral("Indexreparatur1"));
    // Matched to ReindexGroups() by position, twelve names for twelve groups. A group added there
    // needs a name at the same place here, or groupNames[g] reads past the end of the array.
    static const char* const groupNames[] = {"Artikeldaten1", "Eingangsrechnungen1", "KontrollBerichte1",
        "Kundendaten1", "Lieferantendaten1", "Objekte1", "Personaldaten1", "Rechnungen1", "Taetigkeiten1",
        "Tageslisten1", "Touren1", "Hilfsdatenbanken1"};
    const QList<ReindexGroup>& groups = ReindexGroups();
    for (int g = 0; g < groups.size(); ++g) {
        if (g == groups.size() - 1)
            Indexreparatur1->addSeparator();
        QAction* action = addItem(Indexreparatur1, groups[g].caption, groupNames[g]);
        connect(action, &QAction::triggered, this, [this, g] { ReindexGroupClick(g); });
        ReindexActions << action;
    }
    Indexreparatur1->addSeparator();
    Abbruch1 = addItem(Indexreparatur1, QStringLiteral("Abbruch"), "Abbruch1");

    Datenbankenverdichten1 = MainMenu1->addMenu(QStringLiteral("Datenbanken verdichten"));
    Datenbankenverdichten1->setObjectName(QStringLiteral("Datenbankenverdichten1"));
    Tageslistendatei1
        = addItem(Datenbankenverdichten1, QStringLiteral("Tageslistendatei"), "Tageslistendatei1");
    Kontrollberichtsdatei1
        = addItem(Datenbankenverdichten1, QStringLiteral("Kontrollberichtsdatei"), "Kontrollberichtsdatei1");
    Rechnungsdatei1 = addItem(Datenbankenverdichten1, QStringLiteral("Rechnungsdatei"), "Rechnungsdatei1");
    Auswahlverdichten1
        = addItem(Datenbankenverdichten1, QStringLiteral("Auswahl verdichten"), "Auswahlverdichten1");
    Datenbankenverdichten1->addSeparator();
    Abbrechen1 = addItem(Datenbankenverdichten1, QStringLiteral("Abbrechen"), "Abbrechen1");
    connect(Tageslistendatei1, &QAction::triggered, this, &TF_DbReorg::Tageslistendatei1Click);
    connect(Kontrollberichtsdatei1, &QAction::triggered, this, &TF_DbReorg::Kontrollberichtsdatei1Click);
    connect(Rechnungsdatei1, &QAction::triggered, this, &TF_DbReorg::Rechnungsdatei1Click);
    connect(Auswahlverdichten1, &QAction::triggered, this, &TF_DbReorg::Auswahlverdichten1Click);

    GesamtReorg1 = MainMenu1->addAction(QStringLiteral("Gesamt-Reorg"));
    GesamtReorg1->setObjectName(QStringLiteral("GesamtReorg1"));
    connect(GesamtReorg1, &QAction::triggered, this, &TF_DbReorg::GesamtReorg1Click);

    auto* panel = NewNamed<QFrame>("Panel1", this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* panelLayout = new QVBoxLayout(panel);
    Warning = NewNamed<QLabel>("Label1",
        QStringLiteral("Achtung! Bevor Sie diese Hilfsfunktionen einsetzen, \n"
                       "müssen Sie sicherstellen, dass keine anderen\n"
                       "Arbeitsstationen Ihre Datenbanken  benutzen!"),
        panel);
    Warning->setAlignment(Qt::AlignCenter);
    panelLayout->addWidget(Warning);
    layout->addWidget(panel, 1);

    auto* bottom = NewNamed<QFrame>("Panel2", this);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(4, 4, 4, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnClose = NewNamed<QPushButton>("btnClose", QStringLiteral("S&chließen"), bottom);
    connect(btnClose, &QPushButton::clicked, this, &TF_DbReorg::reject);
    buttons->addWidget(btnClose);
    bottomLayout->addLayout(buttons);
    StatusLine = NewNamed<QStatusBar>("StatusLine", bottom);
    StatusLine->setSizeGripEnabled(false);
    bottomLayout->addWidget(StatusLine);
    layout->addWidget(bottom);

    // The old form's 322 x 280 pixels are too narrow for this platform's fonts: fit menu and text.
    const QSize fit
        = sizeHint().expandedTo(QSize(322, 280)).expandedTo(QSize(MainMenu1->sizeHint().width() + 8, 0));
    // A menu hint of 400 pixels, for example, makes fit at least 408 wide. The user can enlarge
    // the window by up to 40 pixels each way but not shrink it below fit.
    setMinimumSize(fit);
    setMaximumSize(fit + QSize(40, 40));
    resize(fit);

    PlaceBelowMainForm(this, 0, 0);
}

// A message shown without a timeout stays until the next one replaces it, so the last result
// remains readable after a command.
void TF_DbReorg::SetReorgStatus(const QString& text)
{
    if (text.isEmpty())
        StatusLine->clearMessage();
    else
        StatusLine->showMessage(text);
}

QString TF_DbReorg::ReorgStatus() const
{
    return StatusLine->currentMessage();
}

void TF_DbReorg::updateCloseButton()
{
    btnClose->setEnabled(!isRunning());
}

void TF_DbReorg::showEvent(QShowEvent* event)
{
    SetReorgStatus(QString());
    QDialog::showEvent(event);
}

// ---- Index repair ----

bool TF_DbReorg::ReindexTable(Table& table, const QVector<TIndexDef>& indexList)
{
    const QString name = table.tableName();
    SetReorgStatus(QStringLiteral("Reindiziere Datenbank ") + name);
    // Switched off directly because the method can also be called outside a run; updateCloseButton
    // in finish turns it on again only if no command is running.
    btnClose->setEnabled(false);
    // Index name and open state are saved before the table is closed. It has to be reopened
    // exclusively and with no index selected, because the selected one is about to be dropped.
    const QString oldIndex = table.indexName();
    const bool wasOpen = table.isActive();
    table.setIndexName(QString());
    table.close();

    bool result = false;
    // Shared by the normal and the failing way out. The table is closed first, so the exclusive
    // flag and the index name are changed on a closed table, and it is reopened only if the caller
    // had it open.
    const auto finish = [&] {
        updateCloseButton();
        try {
            table.close();
            table.setExclusive(false);
            table.setIndexName(oldIndex);
            if (wasOpen)
                table.open();
        } catch (...) {
            // The repair's outcome stands; the table stays closed.
        }
        SetReorgStatus(QStringLiteral("Datenbank ") + name
            + (result ? QStringLiteral(" reindiziert!") : QStringLiteral(" nicht reindiziert!")));
    };
    try {
        table.setExclusive(true);
        table.open();
        // An empty list counts as a failure and leaves the table as it is; without this check
        // ReplaceTableIndexes would drop the indexes and add none. The table stays open
        // exclusively during the exchange.
        result = !indexList.isEmpty() && ReplaceTableIndexes(*table.database(), name, indexList);
        if (!result)
            ShowErrorBox(kFailedText);
    } catch (...) {
        // The result is still false here, so the status line reports the table as not reindexed
        // before the exception goes on to the caller.
        finish();
        throw;
    }
    finish();
    return result;
}

// Repairs the group's tables in list order; an index outside the groups does nothing. When
// ReindexTable returns false it has already shown its box and the loop goes on with the next
// table. An exception, such as a refused exclusive open or a table the catalogue does not know,
// ends the group.
void TF_DbReorg::ReindexGroupClick(int group)
{
    const QList<ReindexGroup>& groups = ReindexGroups();
    if (isRunning() || group < 0 || group >= groups.size())
        return;
    DbReorgRun run(*this);
    SetReorgStatus(QString());
    DbReorgProgress progress(QStringLiteral("Indexreparatur"), groups[group].caption, this);
    for (const QString& name : groups[group].tables) {
        progress.line(name);
        Table table(ReorgDatabaseName, name);
        try {
            ReindexTable(table, ReorgIndexList(name));
        } catch (const std::exception& e) {
            // The table could not be opened for itself: the rest of the group waits.
            ShowErrorBox(ExceptionText(e));
            break;
        }
    }
}

// ---- Packing ----

void TF_DbReorg::PackTable(Table& table)
{
    // PackTables leaves the table closed even if the caller had it open. On an exception the
    // success text is not reached.
    PackTables({&table});
    SetReorgStatus(QStringLiteral("Datenbank ") + table.tableName() + QStringLiteral(" wurde verdichtet!"));
}

void TF_DbReorg::packNamed(const QStringList& tableNames)
{
    // Keeps the Table objects alive for the whole pack. The raw pointers in the second list stay
    // valid while this vector grows, since the objects themselves sit on the heap.
    std::vector<std::unique_ptr<Table>> owned;
    QList<Table*> tables;
    for (const QString& name : tableNames) {
        owned.push_back(std::make_unique<Table>(ReorgDatabaseName, name));
        tables << owned.back().get();
    }
    if (tables.isEmpty())
        return;
    DbReorgProgress progress(
        QStringLiteral("Datenbanken verdichten"), tableNames.join(QStringLiteral(", ")), this);
    // One pass over the file packs every table of it.
    PackTables(tables);
    // The messages follow the pack because it is one step for all tables. With two names the
    // status line ends on the second, while the progress list shows both.
    for (const QString& name : tableNames) {
        SetReorgStatus(QStringLiteral("Datenbank ") + name + QStringLiteral(" wurde verdichtet!"));
        progress.line(name);
    }
}

void TF_DbReorg::PackDbFile(const QString& fileName)
{
    PackDbFiles({fileName});
}

void TF_DbReorg::PackDbFiles(const QStringList& fileNames)
{
    SetReorgStatus(QString());
    auto db = Session::instance().database(ReorgDatabaseName);
    QStringList names;
    for (const QString& file : fileNames) {
        // Only the name counts: a file picked in another folder stands for the table of the
        // working database; a name that is no table there is passed over.
        const QString name = QFileInfo(file).fileName();
        if (!name.isEmpty() && db->tableExists(name))
            names << name;
    }
    packNamed(names);
}

void TF_DbReorg::runCommand(const std::function<void()>& command)
{
    if (isRunning())
        return;
    // Declared outside the try, so the menu stays off and the guard on while the error box is
    // open.
    DbReorgRun run(*this);
    try {
        command();
    } catch (const std::exception& e) {
        ShowErrorBox(ExceptionText(e));
    }
}

void TF_DbReorg::Tageslistendatei1Click()
{
    runCommand([this] { packNamed({QStringLiteral("TglTaet.DB")}); });
}

void TF_DbReorg::Kontrollberichtsdatei1Click()
{
    // Both tables go into one call, so the file is packed once instead of once for each.
    runCommand([this] { packNamed({QStringLiteral("Bersatz.DB"), QStringLiteral("BerKopf.DB")}); });
}

void TF_DbReorg::Rechnungsdatei1Click()
{
    runCommand([this] { packNamed({QStringLiteral("Rechkopf.DB"), QStringLiteral("Rechsatz.db")}); });
}

QStringList TF_DbReorg::chooseTables()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setWindowTitle(QStringLiteral("Datenbanken"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = NewNamed<QListWidget>("FileList", &dialog);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->addItems(Session::instance().database(ReorgDatabaseName)->tableNames());
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Open)->setText(QStringLiteral("Ö&ffnen"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    QStringList chosen;
    if (dialog.exec() == QDialog::Accepted) {
        // Walking the rows keeps the list's order, whatever order the user clicked in.
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->isSelected())
                chosen << list->item(row)->text();
        }
    }
    return chosen;
}

void TF_DbReorg::Auswahlverdichten1Click()
{
    if (isRunning())
        return;
    SetReorgStatus(QString());
    QStringList chosen;
    try {
        // The choice is made before a run starts, so no hourglass lies over the list. Reading the
        // table names may throw, hence a try of its own ahead of runCommand.
        chosen = chooseTables();
    } catch (const std::exception& e) {
        ShowErrorBox(ExceptionText(e));
        return;
    }
    if (!chosen.isEmpty())
        runCommand([&] { PackDbFiles(chosen); });
}

// ---- Full reorganisation ----

void TF_DbReorg::GesamtReorg1Click()
{
    if (isRunning())
        return;
    SetReorgStatus(QString());
    // The menu item is hidden without the right; the command checks it all the same.
    if (!CheckFunctionRight(DbReorgRightFunction))
        return;
    if (!AskYesNo(kAskFullReorg))
        return;
    DbReorgRun run(*this);
    try {
        // The rebuild goes ahead only after a backup with status 0. Another status or an exception
        // ends the command with the stored version unchanged.
        AppDbReorgHooks().BackupDatabases(0,
            QStringLiteral("Autosicherung vor Datenreorganisation am ")
                + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        if (AppDbReorgHooks().GetLastBackupStatus() != 0) {
            ShowNoticeBox(QStringLiteral("Sie müssen eine Datensicherung durchführen!"));
            return;
        }
    } catch (const std::exception& e) {
        ShowErrorBox(ExceptionText(e));
        ShowNoticeBox(QStringLiteral("Sie müssen eine Datensicherung durchführen!"));
        return;
    }

    int oldVersion = DbVersion;
    try {
        // Read before the version is overwritten, since this is the number to be restored later.
        // If it cannot be read, nothing has been changed yet and the command ends.
        oldVersion = ReadDbVersion();
    } catch (const std::exception& e) {
        ShowErrorBox(ExceptionText(e));
        return;
    }
    WriteSyslog(QStringLiteral("REORG gesamt: Mandant ") + QString::number(MandantNr));
    // 100 is the mark that makes the upgrade rebuild the tables when the client is re-activated.
    // If it cannot be written, the client is not re-activated at all.
    if (!WriteDbVersion(100))
        return;
    try {
        // An error here is shown but does not end the command: the version check below must still
        // run, or the client could be left at 100.
        AppHooks().shell.ReactivateMandant(true);
    } catch (const std::exception& e) {
        ShowErrorBox(ExceptionText(e));
    }
    // When the rebuild did not run (declined or not reached), the data are untouched: the client
    // keeps its old version instead of being locked out until the next upgrade.
    int version = 0;
    try {
        version = ReadDbVersion();
    } catch (...) {
        version = CurrentDbVersion;
    }
    // A client at version 57, for example, was set to 100 above. If 100 is still read now, the
    // rebuild did not run and 57 is written back. A client that was already at 100 has no earlier
    // number to return to and is left alone.
    if (version == 100 && oldVersion != 100) {
        WriteDbVersion(oldVersion);
        WriteSyslog(QStringLiteral("REORG gesamt: nicht ausgeführt"));
        ShowNoticeBox(kNotRebuilt);
    }
    WriteSyslog(QStringLiteral("REORG gesamt: EXIT"));
}

// ---- Entry point ----

void ShowDbReorgForm()
{
    // Closing a table drops the record being typed into it.
    if (!PostOpenEdits())
        return;
    auto form = std::make_unique<TF_DbReorg>(FindMainForm());
    form->GesamtReorg1->setVisible(CanView(DbReorgRightFunction));
    form->ReorgDatabaseName = QStringLiteral("TuloDB");
    // The order of these declarations counts: locals are destroyed in reverse, so the tables are
    // open again before the timer work resumes, and the form goes last.
    AutoRefreshGuard refresh;
    TOpenList openList(form->ReorgDatabaseName);
    form->exec();
}
