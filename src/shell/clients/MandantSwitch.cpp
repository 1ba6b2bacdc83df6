/*
 * Switches the running program from one client's databases to another's, and installs or upgrades
 * them on the way. SelectMandant installs a client that has no data yet and hands over to
 * Activate, which sets MandantNr and calls OpenMandantDatabases to close the old set and open the
 * new one. If that fails, Activate returns to the previous client, and the program ends when even
 * that one can't be opened. MandantNr and the folder paths say which client is meant, openRefusal
 * and openRefusalTold carry the cause of a failure to Activate, and InstallDone tells it that a
 * rebuild took place.
 */
#include "shell/clients/MandantSwitch.h"

#include "backup/DefUserFtp.h"
#include "core/base/Common.h"
#include "core/base/Filecopy.h"
#include "core/base/RunFailure.h"
#include "core/base/SmallFiles.h"
#include "core/base/Syslog.h"
#include "core/startup/ClientSession.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/MandantTemplates.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/ProgramStartup.h"
#include "core/startup/Rights.h"
#include "core/startup/SettingsFiles.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/source/DataEditGuard.h"
#include "shell/main/SplashForm.h"
#include "shell/main/Tulomain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStringList>

#include <functional>

namespace
{

const QString kUpgradeFailed
    = QStringLiteral("Es sind Fehler aufgetreten!\rÄnderungen werden rückgängig gemacht.");

// The function number of the client menu.
constexpr TRightFunction kMandantFunction = 55;

void ShowMandantPanel(const QString& line)
{
    if (SplashForm) {
        SplashForm->Label4->setText(line);
        SplashForm->PanelMandant->show();
    }
    // The work that follows blocks the event loop, so the panel would not be painted without this.
    QCoreApplication::processEvents();
}

void HideMandantPanel()
{
    if (SplashForm)
        SplashForm->PanelMandant->hide();
    QCoreApplication::processEvents();
}

void RemoveEmptyWorkFolders()
{
    // rmdir removes only empty folders, so a work or _Sav folder that still holds files stays on
    // disk.
    const QString data = GetDataTempPath();
    const QString ablg = GetAblgTempPath();
    for (const QString& folder : {data, ablg, data + QStringLiteral("_Sav"), ablg + QStringLiteral("_Sav")})
        QDir().rmdir(folder);
}

// Why the last OpenMandantDatabases failed, as the user reads it, and whether it told that itself.
QString openRefusal;
bool openRefusalTold = false;

void EndProgram()
{
    // std::exit does not return and does not unwind the callers, so no code after a call to
    // EndProgram runs.
    std::exit(1);
}

// The folders of client n's set that do not exist yet.
QStringList MissingClientFolders(int n)
{
    QStringList missing;
    for (const QString& folder : {GetMandantDataPath(n), GetMandantAblgPath(n), GetMandantDtbuPath(n),
             GetMandantImexPath(n), GetMandantWordPath(n), GetMandantFormPath(n), GetMandantQrfdPath(n)})
        if (!QFileInfo::exists(folder))
            missing << folder;
    return missing;
}

template <typename Fn> void CallIfSet(const Fn& hook)
{
    if (hook.isSet())
        hook();
}

// Rebuild in the work folders and swap them in. False after a reported failure.
bool RunUpgrade(const std::function<void()>& beforeSwap)
{
    // The globals hold the work folders without a trailing slash; the hook gets them with one.
    DataTempPath = GetDataTempPath();
    AblgTempPath = GetAblgTempPath();
    if (!AppHooks().schema.UpgradeMandantDatabases(MandantDataPath, DataTempPath + QLatin1Char('/'),
            MandantAblgPath, AblgTempPath + QLatin1Char('/'), beforeSwap))
        return false;
    // Set only after a successful rebuild; Activate reads it to run the follow-up hooks.
    InstallDone = true;
    return true;
}

} // namespace

QString MainCaption(int mandantNr, const QString& shortName)
{
    // Client 0 is shown as the demo client whatever its short name. Client 3 with " Nord " gets
    // the brackets "( Nord )" after the version.
    const QString name = mandantNr == 0 ? QStringLiteral("Demo-Mandant") : shortName.trimmed();
    const QString caption = QStringLiteral("Verimo  ") + ProgramVersionText;
    // A client without a short name gets no empty brackets.
    return name.isEmpty() ? caption : caption + QStringLiteral("  ( ") + name + QStringLiteral(" )");
}

void UpdateMainCaption()
{
    const QString shortName = AppHooks().dataModule.CompanyShortName.isSet()
        ? AppHooks().dataModule.CompanyShortName().trimmed()
        : QString();
    if (F_TuloMain)
        F_TuloMain->setWindowTitle(MainCaption(MandantNr, shortName));
}

QList<std::optional<QString>> LoadMandantCaptions(const QString& programFolder)
{
    // Five empty entries for clients 0 to 4; an entry stays empty when the file can't be read or
    // has no line for that client.
    QList<std::optional<QString>> captions(5);
    QStringList lines;
    if (ReadSettingsLines(QDir(programFolder).filePath(QStringLiteral("Mandanten.txt")), lines)
        != SmallFileRead::Ok)
        return captions;
    for (const QString& line : lines) {
        // A blank line names no client; read as client 0 it would wipe the demo item's caption.
        if (line.trimmed().isEmpty())
            continue;
        bool ok = false;
        // The number stands in the first two characters and the caption starts at the fourth: "03
        // Nord" sets entry 3 to "Nord". An unreadable number counts as 0, a number outside 0 to 4
        // is dropped, and a later line for the same client replaces the earlier one.
        const int nr = line.left(2).trimmed().toInt(&ok);
        const int index = ok ? nr : 0;
        if (index >= 0 && index <= 4)
            captions[index] = line.mid(3);
    }
    return captions;
}

// Works on MandantNr, so the caller sets that first. By the time it returns false the former
// databases are already closed, so the caller must open a client again or end the program.
bool OpenMandantDatabases()
{
    DataModuleHooks& dm = AppHooks().dataModule;
    // Refreshing stops before the tables close and starts again only once they are open, so no
    // refresh meets a closed table.
    CallIfSet(dm.DisableAutoRefresh);
    CallIfSet(dm.CloseDatabases);
    CloseClientDatabases();
    SetupMandantFolders(MandantNr);
    // Cleared on each attempt, so that Activate does not report the cause of an earlier failure.
    openRefusal.clear();
    openRefusalTold = false;
    DbVersion = ReadDbVersion();
    // Version 239 still goes through the upgrade, 240 is opened directly.
    if (DbVersion < 240) {
        // The upgrade needs the program folder to itself; a refusal there would end the program.
        if (CountDatabaseUsers() != 1) {
            ShowErrorBox(QStringLiteral("Die Datenbanken von Mandant %1 müssen aktualisiert werden.\r"
                                        "Das ist nur möglich, wenn niemand sonst mit dem Programm arbeitet.")
                             .arg(MandantNr, 4, 10, QLatin1Char('0')));
            openRefusalTold = true;
            return false;
        }
        if (!AskYesNo(QStringLiteral("Datenbanken müssen aktualisiert werden! Wollen Sie forfahren?"))) {
            // The user's own No needs no error box, so it is marked as told.
            openRefusalTold = true;
            return false;
        }
        // The splash window is shown only if it was hidden, and every way out of the upgrade puts
        // it back as it was.
        const bool wasVisible = SplashForm && SplashForm->isVisible();
        if (!wasVisible)
            SetSplashVisible(true);
        ShowMandantPanel(QStringLiteral("Datenbanken reorganisieren..."));
        bool ok = false;
        try {
            ok = RunUpgrade([] { ShowMandantPanel(QStringLiteral("Verzeichnisse kopieren...")); });
        } catch (...) {
            if (!wasVisible)
                SetSplashVisible(false);
            HideMandantPanel();
            throw;
        }
        if (!wasVisible)
            SetSplashVisible(false);
        HideMandantPanel();
        if (!ok) {
            ShowErrorBox(kUpgradeFailed);
            RemoveEmptyWorkFolders();
            // After a failed rebuild the program does not go on to open these databases.
            EndProgram();
        }
    }
    try {
        // The session comes first, then the work database, then the main tables.
        OpenClientSession(MandantDataPath, MandantAblgPath);
        if (dm.OpenWorkDatabase.isSet())
            dm.OpenWorkDatabase(MandantDataPath);
        CallIfSet(dm.OpenMainTables);
        WriteSyslog(QStringLiteral("OpenDataFiles OK"));
        CallIfSet(dm.EnableAutoRefresh);
        WriteSyslog(QStringLiteral("Startreread"));
    } catch (const EAbort&) {
        // The refusal was shown where it arose.
        openRefusalTold = true;
        return false;
    } catch (const EDatabaseError& e) {
        WriteSyslog(QStringLiteral("OpenDataFiles: ") + e.message());
        // Kept for Activate, which shows it as the cause; openRefusalTold stays false because no
        // box has appeared yet.
        openRefusal = e.message();
        return false;
    } catch (const std::exception&) {
        // No cause is stored here, so Activate's message names only the client.
        return false;
    }
    return true;
}

bool InstallMandant(int n)
{
    // Checked before anything is closed, so a refusal leaves the current client untouched.
    if (!CheckCreateRight(kMandantFunction))
        return false;
    // Listed before the set-up and the copying, so that undo deletes only folders that did not
    // exist before this installation.
    const QStringList newFolders = MissingClientFolders(n);
    CallIfSet(AppHooks().dataModule.DisableAutoRefresh);
    CallIfSet(AppHooks().dataModule.CloseDatabases);
    SetupMandantFolders(n);
    CloseClientDatabases();
    // A failed installation leaves nothing of client n and the current client open as before.
    const auto undo = [&] {
        // Closed before the folders are deleted, since open files could keep them from going.
        CloseClientDatabases();
        for (const QString& folder : newFolders)
            DeleteFolderTree(folder);
        // The paths already belong to the current client if that is the one being installed, so
        // its session is enough. Otherwise they point to client n, and OpenMandantDatabases sets
        // them back from MandantNr, which has not changed.
        if (n == MandantNr)
            OpenClientSession(MandantDataPath, MandantAblgPath);
        else if (!OpenMandantDatabases())
            EndProgram();
    };
    bool ok = false;
    try {
        ShowMandantPanel(QStringLiteral("Datenbanken reorganisieren..."));
        // These two tables have to be in the data folder before RunUpgrade, which takes that
        // folder as its source.
        CopyTablesFromTemplate(
            TemplateDataPath, MandantDataPath, {QStringLiteral("Kostart.DB"), QStringLiteral("PLZ.DB")});
        // The empty function means that nothing is called before the swap, so the panel keeps its
        // text.
        ok = RunUpgrade({});
        if (ok) {
            CopyMandantTemplates(n);
        } else {
            ShowErrorBox(kUpgradeFailed);
            RemoveEmptyWorkFolders();
        }
    } catch (...) {
        HideMandantPanel();
        undo();
        throw;
    }
    HideMandantPanel();
    if (!ok) {
        undo();
        return false;
    }
    // Opens the session on client n's folders but leaves MandantNr alone; making n the current
    // client is left to ActivateMandant.
    OpenClientSession(MandantDataPath, MandantAblgPath);
    return true;
}

namespace
{

void Activate(int n, bool announce, bool reopen)
{
    if (reopen) {
        WriteSyslog(QStringLiteral("LOGOUT"));
        WriteSyslog(QStringLiteral("ChangeTo ") + QString::number(n));
        // OpenMandantDatabases reads MandantNr, so the new number is set before the call and the
        // old one kept for the way back.
        const int previous = MandantNr;
        MandantNr = n;
        if (!OpenMandantDatabases()) {
            // One box with the cause; the lost session is told as everywhere else.
            const QString cause = openRefusal;
            if (cause == SessionLostText() || !openRefusalTold)
                ShowRunFailure(
                    QStringLiteral("Mandant %1 kann nicht aktiviert werden.").arg(n, 4, 10, QLatin1Char('0'))
                        + (cause.isEmpty() ? QString() : QStringLiteral("\r")),
                    cause);
            MandantNr = previous;
            // The worker goes on with the client he was on, without a second box.
            announce = false;
            if (!OpenMandantDatabases())
                EndProgram();
        }
    } else {
        // The client stays the same and its tables were not closed here, so only the session is
        // opened.
        OpenClientSession(MandantDataPath, MandantAblgPath);
    }
    // Another client's server or password must never be used.
    LoadFtpSettings();
    // This part also runs after a return to the previous client. MandantNr is the old number again
    // by then, so the caption and the LOGIN entry match the client that is really open.
    UpdateMainCaption();
    CurrentUserName = GetSessionUserText();
    WriteSyslog(QStringLiteral("LOGIN"));
    // Comes after the opening, so the hooks run with the rebuilt client's databases open.
    if (InstallDone) {
        CallIfSet(AppHooks().printForms.RegisterPrintForms);
        CallIfSet(AppHooks().sales.RepairRAListe);
    }
    if (announce) {
        const QString shortName = AppHooks().dataModule.CompanyShortName.isSet()
            ? AppHooks().dataModule.CompanyShortName().trimmed()
            : QString();
        const QString number = QStringLiteral("%1").arg(MandantNr, 4, 10, QLatin1Char('0'));
        ShowNoticeBox(shortName.isEmpty()
                ? QStringLiteral("Mandant %1 ist aktiviert").arg(number)
                : QStringLiteral("Mandant %1 (%2) ist aktiviert").arg(number, shortName));
    }
}

} // namespace

void ActivateMandant(int n, bool announce)
{
    // The client already active is not closed and reopened.
    Activate(n, announce, n != MandantNr);
}

void ReactivateMandant(bool announce)
{
    // Passing true forces the full closing and reopening although the number does not change.
    Activate(MandantNr, announce, true);
    if (CountDatabaseUsers() == 1)
        UnlockRightsFile();
}

// With ensureOnly the client is only installed if need be, not activated, and a failed
// installation ends the program. Otherwise a failure leaves the worker on the client he was on.
void SelectMandant(int n, bool announce, bool ensureOnly)
{
    // The switch closes every table: a record being typed is posted first, or the switch waits.
    if (!ensureOnly && !PostOpenEdits())
        return;
    // A client whose data folder went (a share not reached, a folder moved) is not made anew over it.
    if (!ensureOnly && !QFileInfo::exists(GetMandantDataPath(n))
        && QFileInfo::exists(GetMandantAblgPath(n))) {
        ShowErrorBox(QStringLiteral("Die Daten von Mandant %1 sind nicht vorhanden oder nicht erreichbar.")
                         .arg(n, 4, 10, QLatin1Char('0')));
        return;
    }
    // Stays true for a client that is already installed, which goes straight on to the activation.
    bool ok = true;
    if (!ClientInstalled(GetMandantDataPath(n))) {
        // Clients 0 and 1 are installed without asking; from 2 on the user must confirm.
        if (n >= 2 && !AskYesNo(QStringLiteral("Möchten Sie wirklich einen neuen Mandanten anlegen?")))
            return;
        ShowMandantPanel(QStringLiteral("Installation Mandant ") + QString::number(n));
        try {
            ok = InstallMandant(n);
        } catch (...) {
            HideMandantPanel();
            throw;
        }
        HideMandantPanel();
    }
    if (ensureOnly) {
        if (!ok) {
            ShowErrorBox(QStringLiteral(
                "Mandant %1 konnte nicht angelegt werden!\rDas Programm ist NICHT betriebsbereit!")
                             .arg(n));
            EndProgram();
        }
        return;
    }
    if (ok) {
        // After a new installation MandantNr still holds the former client, so a different n takes
        // the full way through OpenMandantDatabases.
        ActivateMandant(n, announce);
        if (CountDatabaseUsers() == 1)
            UnlockRightsFile();
    }
}
