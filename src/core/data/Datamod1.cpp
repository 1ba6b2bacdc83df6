/*
 * Opens the work and archive databases and the program's tables, owns the single data module, and
 * refreshes the visible lists from a timer. CreateDataModule builds the object and then opens the
 * databases, finishes interrupted archive moves, and opens the main tables, in that order; the
 * timer starts last. Most tables go through OpenTableLogged, which reports a failure and lets the
 * next table open, while the article table opens through its filter routine. AutoRefreshFlag and
 * inTimer_ decide whether a tick does its refresh work. The free functions at the end forward to
 * the module: some do nothing without one, others throw through RequireDataModule.
 */
#include "core/data/Datamod1.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "core/base/Syslog.h"
#include "core/data/AbandonedNewDocuments.h"
#include "core/data/ArchiveMoveJournal.h"
#include "core/data/CommonDB.h"
#include "core/data/DataModuleHooks.h"
#include "core/data/OpenFailureBox.h"
#include "core/data/RowValues.h"
#include "core/data/ScratchTables.h"
#include "core/rules/DataModuleRules.h"
#include "core/startup/ClientSession.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramStartup.h"
#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/PassOnRefusal.h"
#include "platform/ui/messages/RefusalOnce.h"
#include "platform/ui/source/DataSource.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <cmath>

bool SplashStatusOn = true;
TDataModule1* DataModule1 = nullptr;

namespace
{

const QString kAblageDB = QStringLiteral("AblageDB");

// The pre-created windows carry their instance name as objectName.
bool FormIsVisible(const QString& name)
{
    // Finds the window by name among the top-level widgets, so the module needs no window class. A
    // window that was never created counts as not visible.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return true;
    }
    return false;
}

void CloseNamedDatabase(const QString& name)
{
    Session& session = Session::instance();
    // Both tests make the call harmless on a first opening, when there is no alias or no open
    // database yet.
    if (session.hasAlias(name) && session.openedDatabase(name))
        session.closeDatabase(name);
}

// Registers this workstation in the network control folder (once per folder).
void StartNetworkSession()
{
    if (NetdirPath.isEmpty())
        return;
    SessionRegistry& registry = SessionRegistry::instance();
    // The folders are compared as QDir and not as text, so another spelling of the same existing
    // folder does not start the registry again.
    if (!registry.isStarted() || QDir(registry.netDir()) != QDir(NetdirPath))
        registry.start(NetdirPath, NetworkUserName());
}

// Does not come back: the box is shown first, then the program ends. The catch blocks that call it
// therefore never go on without a database.
[[noreturn]] void DatabaseFatal(
    const QString& which, const QString& name, const QString& folder, const QString& message)
{
    ShowErrorBox(QStringLiteral("Datenbank-Alias ") + which + name + QStringLiteral("\rin Pfad:") + folder
        + QStringLiteral("\rkann nicht erstellt werden!\rMessage: ") + message);
    EndProgramNow(StartupFatal);
}

// The header table and database of a document kind; the archive for kind + 16.
void DocKindTable(int docKind, QString& databaseName, QString& tableName)
{
    // Bit 16 chooses the database and the low four bits the table: kind 4 is OpKopf.DB in the work
    // database, kind 20 (16 + 4) the same table in the archive. Numbers without a case of their
    // own fall to Rechkopf.DB.
    databaseName = (docKind & 16) ? kAblageDB : kTuloDB;
    switch (docKind & 15) {
    case 0:
        tableName = QStringLiteral("Angkopf.DB");
        break;
    case 1:
        tableName = QStringLiteral("Auftkopf.DB");
        break;
    case 3:
        tableName = QStringLiteral("LSkopf.DB");
        break;
    case 4:
        tableName = QStringLiteral("OpKopf.DB");
        break;
    case 5:
        tableName = QStringLiteral("GSkopf.DB");
        break;
    case 7:
        tableName = QStringLiteral("Rgvkopf.db");
        break;
    default:
        tableName = QStringLiteral("Rechkopf.DB");
        break;
    }
}

QString MonthNameOf(const Field& sender)
{
    // A missing or empty month reads as 0 and so gives an empty text, like a number above 12.
    const int month = FieldAsIntDef(sender.dataSet(), QStringLiteral("U_Monat"), 0);
    return month >= 1 && month <= 12 ? MonthName(month) : QString();
}

} // namespace

// Opens no table; DataModuleCreate does that once the object is complete and DataModule1 points to
// it. InstallRules comes last so that it is handed a module with its components and flags already
// set up.
TDataModule1::TDataModule1(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule1"));
    CreateComponents();
    ClearFlags();
    InstallRules(*this);
}

TDataModule1::~TDataModule1()
{
    if (Timer1)
        Timer1->stop();
}

// ---- Life cycle ----

void TDataModule1::DataModuleCreate()
{
    // The splash repaints between the opens; the tables still cost one commit of the lock store.
    const LockManager::HoldOwedWrites oneCommit;
    OpenWorkDatabase(ClientInstalled(MandantDataPath) ? MandantDataPath : TemplateDataPath);
    OpenMainTables();
    // ClearFlags also drops AutoRefreshFlag, without which a tick does no refresh, so the enabling
    // has to follow it.
    ClearFlags();
    EnableAutoRefresh();
    // Started after the opens: the splash processes events between them, and a tick arriving there
    // would meet tables not yet open.
    Timer1->start();
}

void TDataModule1::DataModule1Destroy() { }

void TDataModule1::OpenWorkDatabase(const QString& folder)
{
    try {
        // The old database is closed before the alias is bound to the folder, so the routine can
        // be called again for another folder.
        CloseNamedDatabase(kTuloDB);
        StartNetworkSession();
        Session::instance().addAlias(kTuloDB, folder);
        Session::instance().database(kTuloDB);
    } catch (const std::exception& e) {
        DatabaseFatal(QStringLiteral("(Daten)"), kTuloDB, folder, ExceptionText(e));
    }
    // The archive has to be open before interrupted moves are finished, since these concern both
    // folders.
    OpenArchiveDatabase(MandantAblgPath);
    // Moves into the archive cut short are finished before anything reads the moved rows.
    if (!FinishInterruptedArchiveMove(folder, MandantAblgPath))
        ShowErrorBox(InterruptedArchiveMoveText());
    // Scratch tables of runs that were killed hold copies of their input (whole import files).
    if (auto db = Session::instance().openedDatabase(kTuloDB)) {
        DropOrphanedScratchTables(*db);
        // New documents whose editor lost its session before it could drop them.
        DropAbandonedNewDocuments(db->folder());
    }
}

void TDataModule1::OpenArchiveDatabase(const QString& folder)
{
    try {
        CloseNamedDatabase(kAblageDB);
        Session::instance().addAlias(kAblageDB, folder);
        Session::instance().database(kAblageDB);
    } catch (const std::exception& e) {
        DatabaseFatal(QStringLiteral("(Ablage)"), kAblageDB, folder, ExceptionText(e));
    }
}

// The result speaks for the last table of the second list alone. Failures of the others are
// reported by OpenTableLogged and do not stop the loop.
bool TDataModule1::OpenMainTables()
{
    for (Table* t : {TabFDUser, TabApNames, TabWochentage, TabBerUnerl, TabBerMod, TabBanken, TabZahlbed,
             TabVE, TabMwst, TabKostart, TabZahlart, TabZahlinterv, TabAusfInterv, TabFirmen, TabTaetig})
        OpenTableLogged(t);
    try {
        // Opens TabArtikel as well, filtered to A_ObjID=0, which is why that table is in neither
        // list.
        SetArtikelObjFilter(0);
    } catch (const EAbort&) {
        // A rule refused the opening; the others still open.
    }
    bool last = false;
    for (Table* t : {TabKunden, TabObjekt, TabLieferant, TabPersonal, TabNotdienst, TabKundObj, TabLUTaetig,
             TabArtLU, TabLUKunden, TabLUObjekt, TabLUTour, TabLUAdress})
        last = OpenTableLogged(t);
    return last;
}

void TDataModule1::CloseDatabases()
{
    CloseNamedDatabase(kTuloDB);
    CloseNamedDatabase(kAblageDB);
}

void TDataModule1::ClearFlags()
{
    NewRecordFlag = false;
    AutoRefreshFlag = false;
    ImportModeFlag = false;
    LineCalcLock = false;
    OldKundenNr = OldLieferantNr = OldTaetigNr = OldObjektNr = OldTourNr = OldPersonalNr = 0;
    OldArtikelArtNo.clear();
}

// Runs the setup at once when the table's fields are ready, else keeps it until FieldsReady is
// called for the table.
void TDataModule1::WhenFieldsReady(Table* table, std::function<void(Table&)> setup)
{
    if (fieldsReady_[table]) {
        setup(*table);
        return;
    }
    fieldSetups_[table].push_back(std::move(setup));
}

void TDataModule1::FieldsReady(Table* table)
{
    bool& ready = fieldsReady_[table];
    if (ready)
        return;
    // Set before the setups run, so a setup that calls WhenFieldsReady for the same table is
    // served at once. A second FieldsReady call for the table does nothing.
    ready = true;
    ApplyFieldSettings(table);
    // The list is taken out and its entry erased before the first call, so setups can register
    // others without disturbing the list being walked.
    const auto setups = std::move(fieldSetups_[table]);
    fieldSetups_.erase(table);
    for (const auto& setup : setups)
        setup(*table);
}

// ---- Table operations ----

void TDataModule1::SetTableReadOnly(Table* table, bool readOnly)
{
    // The engine switches an open table in place: the current row and the view stay.
    if (!table || !table->isActive() || table->isReadOnly() == readOnly)
        return;
    table->setReadOnly(readOnly);
}

void TDataModule1::DeleteAllRecords(Table* table)
{
    // Declared before the transaction and so destroyed after it: the transaction has ended by the
    // time the table is closed again.
    ScopedTableOpen open(table);
    Transaction tx(table->database());
    while (!table->isEmpty()) {
        // Going back to the first row each time means the loop does not depend on which row is
        // current after a deletion.
        table->first();
        table->deleteRecord();
    }
    tx.commit();
}

// Searches with a table object of its own, so no row shown in a window moves. When nothing is
// found id keeps its value; a found row with an empty R_ID gives 0.
bool TDataModule1::FindDocIdByNr(int docKind, const QString& nr, int& id)
{
    QString databaseName;
    QString tableName;
    DocKindTable(docKind, databaseName, tableName);
    Table heads(databaseName, tableName);
    heads.open();
    if (!heads.locate(QStringLiteral("R_Nr"), nr))
        return false;
    id = FieldAsIntDef(&heads, QStringLiteral("R_ID"), 0);
    return true;
}

// Searches in the shared TabObjekt, so a hit moves its current row. An unknown object and an empty
// field both give false.
bool TDataModule1::GetObjektUseKundenAdresse(int objektNr)
{
    if (!TabObjekt->locate(QStringLiteral("O_Nr"), objektNr))
        return false;
    return FieldAsBoolDef(TabObjekt, QStringLiteral("O_UseKundenAdresseKb"), false);
}

void TDataModule1::CalcArtikelPreis1()
{
    const double ek = RoundMoney(FieldAsFloatDef(TabArtikel, QStringLiteral("A_EkPreis"), 0));
    // Without a purchase price there is nothing to calculate from: A_Preis1 keeps its value and
    // the table is not put into edit state.
    if (std::abs(ek) < 0.005)
        return;
    EnsureEditState(TabArtikel);
    // A purchase price of 80 and a markup of 25 give 80 * 125 / 100 = 100.
    const double aufschlag = FieldAsFloatDef(TabArtikel, QStringLiteral("A_Aufschlag1"), 0);
    TabArtikel->fieldByName(QStringLiteral("A_Preis1"))
        ->setAsFloat(RoundMoney(ek * (100.0 + aufschlag) / 100.0));
}

// The reverse of CalcArtikelPreis1: 80 and 100 give (100 / 80 - 1) * 100 = 25. If either price is
// below half a cent the markup becomes 0, which also avoids dividing by zero.
void TDataModule1::CalcArtikelAufschlag1()
{
    const double ek = FieldAsFloatDef(TabArtikel, QStringLiteral("A_EkPreis"), 0);
    const double vk = FieldAsFloatDef(TabArtikel, QStringLiteral("A_Preis1"), 0);
    EnsureEditState(TabArtikel);
    const bool both = std::abs(ek) >= 0.005 && std::abs(vk) >= 0.005;
    TabArtikel->fieldByName(QStringLiteral("A_Aufschlag1"))->setAsFloat(both ? (vk / ek - 1.0) * 100.0 : 0.0);
}

void TDataModule1::SetArtikelObjFilter(int objId)
{
    const QString filter = QStringLiteral("A_ObjID=") + QString::number(objId);
    try {
        TabArtikel->setFilter(filter);
        TabArtikel->setFiltered(true);
        // Set before the rows are read again, so whatever runs during refresh or open finds the
        // new number.
        ArtikelListObjID = objId;
        if (TabArtikel->isActive())
            TabArtikel->refresh();
        else
            TabArtikel->open();
    } catch (const EAbort&) {
        // Has to stand before the general handler, which would show a box for a silent refusal.
        // OpenMainTables catches it and goes on.
        throw;
    } catch (const std::exception&) {
        PassOnRefusal();
        ShowErrorBox(QStringLiteral("Die Filterklausel ist nicht korrekt:\r") + filter);
        try {
            TabArtikel->setFiltered(false);
        } catch (const std::exception&) {
            PassOnRefusal();
            // Shown without filter below or not at all.
        }
        // The table may still be closed when the failure came from opening it; it is then opened
        // like the main tables, with reporting.
        if (!TabArtikel->isActive())
            OpenTableLogged(TabArtikel);
    }
}

// ---- Timer ----

void TDataModule1::Timer1Timer()
{
    // Counted before the tests below, so the timestamps go on while refreshing is off or a box is
    // open. At 15 seconds a tick, 240 ticks make one hour.
    if (++timestampCounter_ >= 240) {
        timestampCounter_ = 0;
        WriteSyslogTimestamp();
    }
    // A box shown by the work below runs the event loop; the next tick waits for it.
    if (!AutoRefreshFlag || inTimer_)
        return;
    // Cleared by hand on both ways out. A new return added below must clear it too, or the later
    // ticks would do no work.
    inTimer_ = true;
    // Another workstation restored the client's data: nothing more on the old files.
    try {
        if (LeaveReplacedClientData()) {
            inTimer_ = false;
            return;
        }
    } catch (const std::exception& e) {
        ShowErrorBox(ExceptionText(e));
    }
    // Nobody asked for this work just now: it never waits for another workstation's write and
    // tells nobody of it, it is tried again on a later tick.
    const WithoutOtherWorkstationWait background;
    // Counts 1 to 4 pass by and the fifth tick runs the check. The counter is reset before the
    // call, so a failed check also waits five ticks for its next try.
    if (++alarmCounter_ > 4) {
        alarmCounter_ = 0;
        try {
            if (CheckTerminAlarms.isSet())
                CheckTerminAlarms();
        } catch (const EAbort&) {
        } catch (const EDatabaseError& e) {
            // A busy database is only logged, because the check comes round again by itself; other
            // errors are shown.
            if (e.code() == DbErrorCode::Busy)
                WriteSyslog(QStringLiteral("Terminerinnerung: ") + e.message());
            else
                ShowErrorBox(ExceptionText(e));
        } catch (const std::exception& e) {
            ShowErrorBox(ExceptionText(e));
        }
    }
    RefreshVisibleWindows();
    inTimer_ = false;
}

void TDataModule1::RefreshVisibleWindows()
{
    const std::pair<const char*, Table*> windows[] = {{"F_Firmen", TabFirmen}, {"F_Kunden", TabKunden},
        {"F_Artikel", TabArtikel}, {"F_Taetig", TabTaetig}, {"F_Personal", TabPersonal},
        {"F_Objekt", TabObjekt}, {"F_Tour", TabTour}};
    // Each table has its own try, so one that fails does not keep the lists after it from being
    // refreshed.
    for (const auto& [name, table] : windows) {
        if (!FormIsVisible(QString::fromLatin1(name)))
            continue;
        try {
            RefreshIfBrowsing(table);
        } catch (const std::exception& e) {
            // Tried again on the next tick; a box every 15 seconds would help nobody.
            WriteSyslog(table->tableName() + QStringLiteral(": REFRESH ") + ExceptionText(e));
        }
    }
}

// ---- Handlers ----

void TDataModule1::TabKUmsatzU_MonatsNameGetText(Field& sender, QString& text, bool)
{
    text = MonthNameOf(sender);
}

void TDataModule1::TabAUmsatzU_MonatsnameGetText(Field& sender, QString& text, bool)
{
    text = MonthNameOf(sender);
}

void TDataModule1::DsKundenDataChange(Field*)
{
    if (DataModuleUi().RefreshKundenUmsatzChart.isSet())
        DataModuleUi().RefreshKundenUmsatzChart();
}

void TDataModule1::DsArtikelDataChange(Field*)
{
    if (DataModuleUi().RefreshArtikelUmsatzChart.isSet())
        DataModuleUi().RefreshArtikelUmsatzChart();
}

void TDataModule1::TabAUmsatzNewRecord(Table& dataSet)
{
    // The new row gets its U_ID as soon as it is begun, not when it is posted.
    SetNextFreeID(dataSet, QStringLiteral("U_ID"));
}

// ---- Entry points ----

void CreateDataModule()
{
    if (DataModule1)
        return;
    // The pointer is set before the tables open, so code reached during the opening can already
    // use RequireDataModule.
    DataModule1 = new TDataModule1();
    DataModule1->DataModuleCreate();
}

void FreeDataModule()
{
    if (!DataModule1)
        return;
    DataModule1->DataModule1Destroy();
    delete DataModule1;
    // Null again, so CreateDataModule can build a new module and the forwarding functions do not
    // reach the deleted one.
    DataModule1 = nullptr;
}

void DisableAutoRefresh()
{
    if (DataModule1)
        DataModule1->DisableAutoRefresh();
}

void EnableAutoRefresh()
{
    if (DataModule1)
        DataModule1->EnableAutoRefresh();
}

bool GetAutoRefresh()
{
    return DataModule1 && DataModule1->GetAutoRefresh();
}

void CloseDatabases()
{
    if (DataModule1)
        DataModule1->CloseDatabases();
}

void OpenWorkDatabase(const QString& dataPath)
{
    // Throws without a module, unlike CloseDatabases above: an opening that quietly did nothing
    // would leave the caller without data.
    RequireDataModule().OpenWorkDatabase(dataPath);
}

bool OpenMainTables()
{
    return RequireDataModule().OpenMainTables();
}

QString CompanyShortName()
{
    // Reads the current row of TabFirmen. Without a module, with the table closed or without rows
    // the name is empty, so it can be asked for at an early stage of the start.
    if (!DataModule1 || !DataModule1->TabFirmen->isActive() || DataModule1->TabFirmen->isEmpty())
        return {};
    return FieldAsStrDef(DataModule1->TabFirmen, QStringLiteral("F_NameIntern"), QString());
}

// The result tells whether the table is open at the end, so one that was open already gives true
// and is left as it is. Errors derived from std::exception are handled here and a silent refusal
// gives false without a box, which lets callers run through a list of tables.
bool OpenTableLogged(Table* table)
{
    QString status = QStringLiteral("Öffnen: ") + table->tableName();
    try {
        if (!table->isActive()) {
            // Tables opened here are bound to the work database, whatever name they carried
            // before.
            table->setDatabaseName(kTuloDB);
            table->open();
        }
    } catch (const EAbort&) {
        // A rule refused the opening silently.
    } catch (const EDatabaseError& e) {
        status += QStringLiteral(" : Fehler!\rMessage: ") + e.message();
        // A refusal of the files (a full or lost drive, another workstation, a lost session) is no
        // fault of the table: the worker reads it in plain words, without the file's name.
        // Told once: the action that opened it meets the same refusal again.
        if (!IsFileRefusal(e))
            ShowErrorBox(status);
        else if (RefusalToTell(e))
            ShowErrorBox(e.message());
        WriteSyslog(table->tableName() + QStringLiteral(": ERROR OPEN"));
    } catch (const std::exception& e) {
        status += QStringLiteral(" : Fehler!\rMessage: ") + ExceptionText(e);
        ShowErrorBox(status);
        WriteSyslog(table->tableName() + QStringLiteral(": ERROR OPEN"));
    }
    // The splash gets the line after a failure as well, with the error text attached, while
    // SplashStatusOn lets other code switch these lines off.
    if (SplashStatusOn && DataModuleUi().ShowSplashStatusLine.isSet())
        DataModuleUi().ShowSplashStatusLine(status);
    return table->isActive();
}

// For callers that cannot go on without the module: they get a reference and need no null test.
TDataModule1& RequireDataModule()
{
    if (!DataModule1)
        throw EDatabaseError(QStringLiteral("Das Datenmodul ist nicht angelegt."), DbErrorCode::General);
    return *DataModule1;
}
