#include "AppWiring.h"

#include "backup/BackupHooks.h"
#include "backup/BackupWriter.h"
#include "backup/DatabaseSnapshot.h"
#include "core/DMFakturaPrint.h"
#include "core/DataModuleHooks.h"
#include "core/DataModuleRulesReference.h"
#include "core/Datamod1.h"
#include "core/DocumentUiHooks.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/MasterRulesHooks.h"
#include "core/ProgramFolder.h"
#include "core/Rights.h"
#include "core/SettingsFiles.h"
#include "core/WorkTables.h"
#include "platform/db/SessionRegistry.h"
#include "platform/rtf/RtfCodec.h"
#include "printforms/PrintFormRegistry.h"
#include "printforms/ReportFormClasses.h"
#include "printforms/SelForm.h"
#include "schema/Dbmm.h"
#include "schema/Listmess.h"
#include "schema/SwapInFolders.h"
#include "shell/AboutBox.h"
#include "shell/CheckPW.h"
#include "shell/DateRangeDlg.h"
#include "shell/Gridsel.h"
#include "shell/Kalender.h"
#include "shell/MandantSwitch.h"
#include "shell/MenuDatensicherung.h"
#include "shell/MenuSonstiges.h"
#include "shell/MessageWithSound.h"
#include "shell/PathSettings.h"
#include "shell/PendingCleanups.h"
#include "shell/PrintFormChoiceHooks.h"
#include "shell/SelectRadioBox.h"
#include "shell/SplashForm.h"
#include "shell/Tulomain.h"

#include <QApplication>
#include <QDate>
#include <QLabel>

void WireSubsystems()
{
    SetDatabaseSnapshotHook(SnapshotDatabaseFolder);
    InstallRtfCodec();
    LoadPathsHook() = LoadPaths;
    SchemaHooks& schema = AppHooks().schema;
    schema.UpgradeMandantDatabases = UpgradeMandantDatabases;
    schema.FinishInterruptedFolderSwap = FinishInterruptedFolderSwap;
    DataModuleHooks& dm = AppHooks().dataModule;
    dm.CreateDataModule = CreateDataModule;
    dm.FreeDataModule = FreeDataModule;
    dm.DisableAutoRefresh = DisableAutoRefresh;
    dm.EnableAutoRefresh = EnableAutoRefresh;
    dm.CloseDatabases = CloseDatabases;
    dm.OpenWorkDatabase = OpenWorkDatabase;
    dm.OpenMainTables = [] { OpenMainTables(); };
    dm.CompanyShortName = CompanyShortName;
    DataModuleUi().ShowSplashStatusLine = [](const QString& text) {
        if (SplashForm) {
            SplashForm->Label2->setText(text);
            QCoreApplication::processEvents();
        }
    };
    BackupHooks& backup = AppBackupHooks();
    backup.GetAutoRefresh = [] { return DataModule1 && DataModule1->GetAutoRefresh(); };
    backup.CloseWorkTables = CloseWorkTables;
    backup.ReopenWorkTables = ReopenWorkTables;
    // The delete cascades write to the progress list, which shows only while an upgrade runs.
    MasterRulesHooks& rules = MasterRulesUi();
    rules.OpenMessList = OpenMessList;
    rules.AddMessLine = AddMessLine;
    rules.CloseMessList = CloseMessList;
    rules.AktJahr = [] { return QDate::currentDate().year(); };
    // The shell's small dialogs serve the core's rules and tools.
    DocumentUi().AskSecurityDigits = AskSecurityDigits;
    DocumentUi().SelectFromGrid = PickFromGrid;
    DataModuleUi().EnterDateRange = EnterDateRange;
    DataModuleUi().SelectRadioOption = SelectRadioOption;
    ReferenceUi().ShowMessageWithSound = ShowMessageWithSound;
    // The print-form registry and its choice window serve the core's and the shell's print commands.
    AppHooks().printForms.RegisterPrintForms = RegisterPrintForms;
    PrintChoiceUi().ExecuteSelFormDialog = ExecuteSelFormDialog;
    PrintFormChoice().GetPrintFormTitle = GetPrintFormTitle;
    PrintFormChoice().SelectPrintForm = SelectPrintForm;
    RegisterReportFormClasses();
    ShellHooks& shell = AppHooks().shell;
    shell.CreateKalenderForm = CreateKalenderForm;
    shell.CreateSplashForm = CreateSplashForm;
    shell.SetSplashStatus = SetSplashStatus;
    shell.HideSplashLoadingElements = HideSplashLoadingElements;
    shell.ShowSplashImage2 = ShowSplashImage2;
    shell.FreeSplashForm = FreeSplashForm;
    shell.RunPendingCleanups = RunPendingCleanups;
    shell.CreateMainWindow = [](bool loginAtLoad) {
        const bool ok = CreateMainWindow(WindowsFolder, loginAtLoad,
            [](const QString& user, const QString& password) { return LoginUser(user, password); });
        if (ok) {
            LoadPartopt();
            LoadTabStops();
            LoadNoEmptyRgFlag();
            BuildDatensicherungMenu(*F_TuloMain);
            BuildSonstigesMenu(*F_TuloMain);
        }
        return ok;
    };
    SetAboutBoxSources({[] { return NetdirPath; },
        [] {
            QList<DatabaseUserEntry> users;
            SessionRegistry& registry = SessionRegistry::instance();
            if (registry.isStarted())
                for (const SessionInfo& s : registry.sessions())
                    users.append({s.userName, s.number});
            return users;
        }});
    shell.SelectMandant = SelectMandant;
    shell.ReactivateMandant = ReactivateMandant;
    shell.RunMessageLoop = [] {
        if (!F_TuloMain)
            return 0;
        F_TuloMain->show();
        return QApplication::exec();
    };
}
