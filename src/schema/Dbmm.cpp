#include "schema/Dbmm.h"

#include "core/base/Common.h"
#include "core/base/FileError.h"
#include "core/base/Filecopy.h"
#include "core/base/JournaledFolderSwap.h"
#include "core/base/SmallFiles.h"
#include "core/base/Syslog.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "schema/CopyData.h"
#include "schema/Listmess.h"
#include "schema/MergeFormDefs.h"
#include "schema/SwapInFolders.h"
#include "schema/TableCreation.h"
#include "schema/UpgradeGuard.h"
#include "schema/UpgradeSteps.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <memory>
#include <span>

namespace
{

const QString kDbDest = QStringLiteral("DbDest");
const QString kDbSource = QStringLiteral("DbSource");
const QString kFormDefTable = QStringLiteral("QrFrmDef.DB");

// A failure whose message the user has already seen.
struct ReportedFailure {
};

QString FolderPath(const QString& path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(RemoveBackslash(path)));
}

bool SameOrInside(const QString& inner, const QString& outer)
{
    const QString a = QDir(inner).absolutePath();
    const QString b = QDir(outer).absolutePath();
    return a == b || a.startsWith(b + QLatin1Char('/'));
}

void CloseFolderDatabase(const QString& folder)
{
    Session& session = Session::instance();
    if (session.openedDatabase(folder))
        session.closeDatabase(folder);
}

// Work folders must never be, or lie inside, a folder the upgrade only reads; they are emptied.
void CheckWorkFolders(const QStringList& workFolders, const QStringList& clientFolders)
{
    for (const QString& work : workFolders) {
        bool bad = work.isEmpty() || QDir(work).isRoot();
        for (const QString& client : clientFolders)
            bad = bad || SameOrInside(work, client) || SameOrInside(client, work);
        if (bad)
            throw EFileError(QStringLiteral("Das Arbeitsverzeichnis ") + DisplayPath(work)
                + QStringLiteral("\rist für die Aktualisierung nicht zulässig."));
    }
}

// Empties a work folder an earlier, aborted run may have left, so no stale table is taken over.
void PrepareWorkFolder(const QString& folder)
{
    CloseFolderDatabase(folder);
    if (QFileInfo::exists(folder) && !DeleteFolderTree(folder))
        throw EFileError(
            QStringLiteral("Verzeichnis ") + folder + QStringLiteral("\rkann nicht geleert werden"));
    if (!ForceFolder(folder))
        throw EFileError(
            QStringLiteral("Verzeichnis ") + folder + QStringLiteral("\rkann nicht erstellt werden"));
}

// A rebuild from an incomplete copy would lose data: a failed copy ends the upgrade.
void CopyOldFolder(const QString& folder, const QString& copy)
{
    if (FolderExists(folder) && !CopyFolderTree(folder, copy))
        throw ReportedFailure{};
}

bool Connect(const QString& alias, const QString& folder)
{
    Session& session = Session::instance();
    if (session.hasAlias(alias))
        CloseFolderDatabase(alias);
    session.addAlias(alias, folder);
    try {
        session.database(alias);
        return true;
    } catch (const EDatabaseError&) {
        ShowErrorBox(QStringLiteral("Datenbank-Alias kann nicht erstellt werden!"));
        return false;
    }
}

void Disconnect(const QString& alias)
{
    Session& session = Session::instance();
    if (!session.hasAlias(alias))
        return;
    try {
        CloseFolderDatabase(alias);
    } catch (const EDatabaseError& e) {
        WriteSyslog(QStringLiteral("DBMM: ") + e.message());
    }
    session.removeAlias(alias);
}

// One table in its turn. False when its old records could not be copied (already reported).
bool RunTableStep(const UpgradeStep& step, bool force)
{
    if (!step.createTable(kDbDest, force))
        return true;
    bool failed = false;
    switch (step.rule) {
    case UpgradeDataRule::Copy:
        CopyData(kDbSource, kDbDest, step.name(), step.fieldDefaults, &failed);
        break;
    case UpgradeDataRule::CopyOrDefaults:
        if (CopyData(kDbSource, kDbDest, step.name(), step.fieldDefaults, &failed) == 0 && !failed)
            step.fillDefaults(kDbDest);
        break;
    case UpgradeDataRule::DefaultsOnly:
        step.fillDefaults(kDbDest);
        break;
    case UpgradeDataRule::DefaultsAndMerge:
        step.fillDefaults(kDbDest);
        MergeFormDefs(kDbSource, kDbDest, step.name());
        break;
    }
    return !failed;
}

// Tables the definitions do not make (the postcode table, for one) move with the folder as they are.
void CarryOverOtherTables(Database& source, Database& dest)
{
    for (const QString& name : source.tableNames()) {
        if (!dest.tableExists(name))
            dest.copyTable(source, name);
    }
}

// Every step of one database in one transaction. False when a copy failed.
bool RebuildDatabase(std::span<const UpgradeStep> steps)
{
    const bool oldVersion = DbVersion < CurrentDbVersion;
    const std::shared_ptr<Database> dest = Session::instance().database(kDbDest);
    const std::shared_ptr<Database> source = Session::instance().database(kDbSource);
    Transaction tx(dest);
    for (const UpgradeStep& step : steps) {
        if (!RunTableStep(step, oldVersion || step.alwaysForced))
            return false;
    }
    CarryOverOtherTables(*source, *dest);
    tx.commit();
    return true;
}

void OpenUpgradeMessList()
{
    ShowMessList = true;
    int width = 0;
    int height = 0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        width = screen->geometry().width();
        height = screen->geometry().height();
    }
    OpenMessList(QStringLiteral("Automatisches Update auf Datenbank-Version ")
            + QString::number(CurrentDbVersion / 100.0, 'f', 2),
        QStringLiteral("Anpassung der Datenbanken:"), (width - 400) / 2, (height + 200) / 2);
    SetMessListWidth(400);
    SetMessListHeight(200);
}

QString ErrorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&e))
        return db->message();
    if (const auto* file = dynamic_cast<const EFileError*>(&e))
        return file->message();
    return QString::fromLocal8Bit(e.what());
}

void ReportUpgradeError(const QString& text)
{
    if (!text.isEmpty())
        ShowErrorBox(text);
    WriteSyslog(QStringLiteral("DBMM: Fehler UpdateDatabases")
        + (text.isEmpty() ? QString() : QStringLiteral(", ") + text));
}

// The rebuild itself; the caller holds the upgrade guard. With markerOnSuccess the clean-up marker
// is written after a successful rebuild too, otherwise only after a failed one.
bool RunUpdate(const QString& dataPath, const QString& dataTempPath, const QString& ablgPath,
    const QString& ablgTempPath, bool markerOnSuccess)
{
    const QString data = FolderPath(dataPath);
    const QString dataTemp = FolderPath(dataTempPath);
    const QString ablg = FolderPath(ablgPath);
    const QString ablgTemp = FolderPath(ablgTempPath);
    const QString dataSav = dataTemp + QStringLiteral("_Sav");
    const QString ablgSav = ablgTemp + QStringLiteral("_Sav");

    // 1.-4. Fresh work folders with copies of the old ones.
    try {
        CheckWorkFolders({dataTemp, dataSav, ablgTemp, ablgSav}, {data, ablg});
        // A swap an interruption left half done decides what the client's folders hold.
        if (!FinishInterruptedFolderSwap())
            throw ReportedFailure{};
        PrepareWorkFolder(dataTemp);
        PrepareWorkFolder(dataSav);
        CopyOldFolder(data, dataSav);
        PrepareWorkFolder(ablgTemp);
        PrepareWorkFolder(ablgSav);
        CopyOldFolder(ablg, ablgSav);
    } catch (const ReportedFailure&) {
        ReportUpgradeError(QString());
        return false;
    } catch (const std::exception& e) {
        ReportUpgradeError(ErrorText(e));
        return false;
    }

    // 5.-12.
    OpenUpgradeMessList();
    bool result = false;
    bool connected = false;
    try {
        connected = Connect(kDbDest, dataTemp) && Connect(kDbSource, dataSav);
        if (connected) {
            // A client without its own print-form registry merges the template client's.
            if (!Session::instance().database(kDbSource)->tableExists(kFormDefTable))
                CopyFormDefFiles(GetMandantDataPath(0), dataSav);
            if (RebuildDatabase(WorkingUpgradeSteps())) {
                const bool dest = Connect(kDbDest, ablgTemp);
                const bool source = Connect(kDbSource, ablgSav);
                result = dest && source && RebuildDatabase(ArchiveUpgradeSteps());
            }
        }
    } catch (const std::exception& e) {
        result = false;
        ReportUpgradeError(ErrorText(e));
    }

    // 13. Clean-up.
    Disconnect(kDbSource);
    CloseMessList();
    ShowMessList = false;
    Disconnect(kDbDest);
    CloseFolderDatabase(dataTemp);
    CloseFolderDatabase(ablgTemp);
    if (!result)
        WriteSyslog(QStringLiteral("DBMM: Update abgebrochen"));
    if (!connected)
        return false; // the copies stay for a look at what failed

    // 14.-15.
    DeleteFolderTree(dataSav);
    DeleteFolderTree(ablgSav);
    if (!result || markerOnSuccess)
        MarkUpgradeFoldersForCleanup();
    return result;
}

} // namespace

bool UpdateDatabases(const QString& dataPath, const QString& dataTempPath, const QString& ablgPath,
    const QString& ablgTempPath)
{
    UpgradeGuard guard;
    if (!guard.acquire())
        return false;
    return RunUpdate(dataPath, dataTempPath, ablgPath, ablgTempPath, true);
}

bool UpgradeMandantDatabases(const QString& dataPath, const QString& dataTempPath, const QString& ablgPath,
    const QString& ablgTempPath, const std::function<void()>& beforeSwap)
{
    UpgradeGuard guard;
    if (!guard.acquire())
        return false;
    if (!RunUpdate(dataPath, dataTempPath, ablgPath, ablgTempPath, false))
        return false;
    if (beforeSwap)
        beforeSwap();
    // The version goes in with the folder it describes.
    const QString dataTemp = FolderPath(dataTempPath);
    QString error;
    if (!WriteFileReplacing(dataTemp + QStringLiteral("/Version.Dat"),
            QByteArray::number(CurrentDbVersion) + "\r\n", &error)) {
        ReportUpgradeError(error);
        MarkUpgradeFoldersForCleanup();
        return false;
    }
    const bool swapped = SwapInFolders(
        {{FolderPath(dataPath), dataTemp}, {FolderPath(ablgPath), FolderPath(ablgTempPath)}}, DbVersion);
    // Whatever the swap left in the work folders goes at the next start; the staged folders
    // beside the client's folders are not among them.
    MarkUpgradeFoldersForCleanup();
    if (!swapped)
        return false;
    WriteSyslog(QStringLiteral("DBMM: Update auf Version ") + QString::number(CurrentDbVersion));
    return true;
}

void CopyFormDefFiles(const QString& sourceFolder, const QString& destFolder)
{
    const QString from = FolderPath(sourceFolder);
    const QString to = FolderPath(destFolder);
    Session& session = Session::instance();
    const bool sourceWasOpen = session.openedDatabase(from) != nullptr;
    const bool destWasOpen = session.openedDatabase(to) != nullptr;
    try {
        // Looking must not create a database in a folder that has none.
        if (QFileInfo::exists(from + QLatin1Char('/') + QLatin1String(Database::kFileName))
            && ForceFolder(to)) {
            const std::shared_ptr<Database> source = session.database(from);
            if (source->tableExists(kFormDefTable))
                session.database(to)->copyTable(*source, kFormDefTable);
        }
    } catch (...) {
        // A registry that cannot be copied leaves the destination as it was.
    }
    try {
        if (!sourceWasOpen)
            CloseFolderDatabase(from);
        if (!destWasOpen)
            CloseFolderDatabase(to);
    } catch (...) {
    }
}

void AddFakturaListen()
{
    Table table(QStringLiteral("TuloDB"), kFormDefTable);
    table.setIndexName(QString());
    RunOnOpenTable(table, [&] {
        if (table.findKey({81000}))
            return;
        table.append();
        table.fieldByName(QStringLiteral("QF_ID"))->setAsInteger(81000);
        table.fieldByName(QStringLiteral("Q_FormType"))->setAsInteger(81000);
        table.fieldByName(QStringLiteral("Q_SelectGroup"))->setAsInteger(0);
        table.fieldByName(QStringLiteral("Q_Protect"))->setAsBoolean(true);
        table.fieldByName(QStringLiteral("Q_Filename"))->clear();
        table.fieldByName(QStringLiteral("Q_Comment"))->setAsString(QStringLiteral("Faktura-Listen"));
        table.post();
    });
}

void MarkUpgradeFoldersForCleanup()
{
    CreateMarkerFile(WindowsFolder + QStringLiteral("DELDEPP.DSF"));
}
