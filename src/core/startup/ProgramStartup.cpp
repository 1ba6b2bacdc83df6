#include "core/startup/ProgramStartup.h"

#include "core/base/Common.h"
#include "core/base/FileError.h"
#include "core/base/FileModes.h"
#include "core/base/Filecopy.h"
#include "core/base/GermanFormat.h"
#include "core/base/JournaledFolderSwap.h"
#include "core/base/Money.h"
#include "core/base/PrivateWorkFolder.h"
#include "core/base/Syslog.h"
#include "core/startup/BusyLockStore.h"
#include "core/startup/ClientSession.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/MandantTemplates.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/Rights.h"
#include "core/startup/SettingsFiles.h"
#include "core/startup/ShippedResources.h"
#include "core/startup/SingleInstance.h"
#include "platform/ui/messages/MessageBackend.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace
{

QString& singleInstanceFolder()
{
    static QString folder;
    return folder;
}

// Thrown by the fatal-exit handler so that the start-up unwinds and releases what it holds.
struct ProgramEnd {
    int code;
};

// After a failed upgrade: the work folders go only when empty (a plain removal, no tree delete).
void RemoveEmptyWorkFolders()
{
    for (const QString& folder : {DataTempPath, AblgTempPath, DataTempPath + QStringLiteral("_Sav"),
             AblgTempPath + QStringLiteral("_Sav")})
        QDir().rmdir(folder);
}

void UpgradeDatabases()
{
    DataTempPath = GetDataTempPath();
    AblgTempPath = GetAblgTempPath();
    if (FormsMissing)
        CopyTablesFromTemplate(TemplateDataPath, MandantDataPath, {QStringLiteral("Kostart.DB")});
    // The rebuilt folders and Version.Dat change together, or not at all.
    const bool ok = AppHooks().schema.UpgradeMandantDatabases(MandantDataPath,
        DataTempPath + QLatin1Char('/'), MandantAblgPath, AblgTempPath + QLatin1Char('/'), {});
    if (!ok) {
        RemoveEmptyWorkFolders();
        throw ProgramEnd{StartupUpgradeFailed};
    }
    if (FormsMissing)
        CopyMandantTemplates(MandantNr);
    InstallDone = true;
}

int RunStartup(SingleInstanceGuard& guard)
{
    // Nothing the program writes is for users outside the office's group.
    RestrictNewFileModes();
    // 1. One copy per user and machine; a second one touches nothing.
    if (!guard.acquire()) {
        MessageRequest box;
        box.title = QStringLiteral("Verimo");
        box.text = QStringLiteral("Verimo wurde bereits gestartet!");
        CurrentMessageBackend().show(box);
        return StartupSecondInstance;
    }
    // 2. The old platform's date and time formats are built into GermanFormat.
    InstallDone = false;
    // 3.-4.
    InitWindowsFolder();
    InitProgramFolder();
    const bool resourcesInstalled = InstallShippedResources(ProgramFolder);
    // Copies keep the modes of their sources, and earlier versions wrote files for everybody or for
    // their owner: the other workstations of the group read and write them from now on, while the
    // FTP vault's and the mail access's passwords stay the owner's.
    ShareProgramFolder(ProgramFolder);
    // An interrupted swap (upgrade, restore) is finished before anything looks at the client's folders.
    if (!FinishInterruptedFolderSwap())
        return StartupFatal;
    ShellHooks& shell = AppHooks().shell;
    if (shell.RunPendingCleanups.isSet())
        shell.RunPendingCleanups();
    // 5.-8.
    NoSplash = QFileInfo::exists(ProgramFolder + QStringLiteral("Nosplash"));
    WriteSyslog(QStringLiteral("PROGSTART"));
    if (!resourcesInstalled)
        WriteSyslog(QStringLiteral("Programmdateien konnten nicht vollständig kopiert werden"));
    InitProgramVersion();
    shell.CreateSplashForm(!NoSplash);
    // 9.-13.
    try {
        SetupMandantFolders(MandantNr);
    } catch (const EFileError& e) {
        ShowErrorBox(e.message());
        return StartupNoDataFolder;
    }
    ShareMandantTemplates(MandantNr);
    // Snapshots that killed backups left beside the client's containers.
    RemoveAbandonedWorkFolders(MandantDtbuPath, SnapshotFolderPrefix());
    // The template client carries the default print forms that every new client copies.
    PrintFormHooks& forms = AppHooks().printForms;
    if (forms.CreateDefaultPrintForms.isSet() && !forms.CreateDefaultPrintForms(GetMandantQrfdPath(0)))
        WriteSyslog(QStringLiteral("Standard-Druckformulare konnten nicht vollständig erstellt werden"));
    // Names compare without case, as on the file systems the layout files come from.
    FormsMissing = QDir(MandantQrfdPath)
                       .entryList({QStringLiteral("ORM10001.qfd")}, QDir::Files | QDir::Hidden | QDir::System)
                       .isEmpty();
    try {
        DbVersion = ReadDbVersion();
    } catch (const EFileError& e) {
        // An unreadable version file must never start a rebuild of data that may be fine.
        ShowErrorBox(e.message());
        return StartupFatal;
    }
    if (DbVersion < 240)
        UpgradeDatabases();
    WriteSyslog(QStringLiteral("Installdata OK"));
    // 14.-17.
    InitCurrency();
    // The program's title "Verimo v2.40" is not made the display name: the window system would
    // append it to every window title, doubling the main window's own caption.
    QCoreApplication::processEvents();
    if (!LoadRightsFile())
        return StartupNoRights;
    LoadDefaultFont();
    LoadDefaultMwstSatz();
    // Not on data another workstation is replacing right now; a lock store another workstation
    // keeps busy is waited for as long as the worker wants.
    bool entered = false;
    if (!RetryWhileLockStoreBusy([&entered] { entered = EnterClient(MandantDataPath); }))
        return StartupLockStoreBusy;
    if (!entered)
        return StartupClientRestoring;
    // 18. The data module first: the windows bind to its tables.
    if (AppHooks().dataModule.CreateDataModule.isSet())
        AppHooks().dataModule.CreateDataModule();
    const bool loggedIn = shell.CreateMainWindow(true);
    if (shell.CreateKalenderForm.isSet())
        shell.CreateKalenderForm();
    if (AppHooks().masterData.CreatePreCreatedForms.isSet())
        AppHooks().masterData.CreatePreCreatedForms();
    if (AppHooks().planning.CreateTourForm.isSet())
        AppHooks().planning.CreateTourForm();
    // A cancelled or failed login opens no client and logs no login.
    if (!loggedIn)
        return StartupLoginFailed;
    // 19.-23.
    shell.SelectMandant(MandantNr, false, true);
    WriteSyslog(QStringLiteral("Selectmandant OK"));
    shell.HideSplashLoadingElements();
    shell.SelectMandant(MandantNr, false, false);
    shell.ShowSplashImage2();
    // 24.
    return shell.RunMessageLoop();
}

} // namespace

void EndProgramNow(int code)
{
    // The fatal-exit handler in force knows how to end: it unwinds the start-up or ends the process.
    FatalExitHandler handler = SetFatalExitHandler(nullptr);
    SetFatalExitHandler(handler);
    handler(code);
    std::exit(code);
}

void SetSingleInstanceFolder(const QString& folder)
{
    singleInstanceFolder() = folder;
}

int ProgramStartup()
{
    SingleInstanceGuard guard(singleInstanceFolder());
    const FatalExitHandler previous = SetFatalExitHandler([](int code) { throw ProgramEnd{code}; });
    int code = StartupOk;
    try {
        code = RunStartup(guard);
    } catch (const ProgramEnd& end) {
        code = end.code == 0 ? StartupFatal : end.code;
    } catch (const std::exception& e) {
        // Whatever a step could not handle itself ends the program, but never unreported.
        ShowErrorBox(QString::fromStdString(e.what()));
        code = StartupFatal;
    }
    // 25.
    ShellHooks& shell = AppHooks().shell;
    if (shell.FreeSplashForm.isSet())
        shell.FreeSplashForm();
    if (AppHooks().dataModule.FreeDataModule.isSet())
        AppHooks().dataModule.FreeDataModule();
    SetFatalExitHandler(previous);
    guard.release();
    return code;
}
