/*
 * Connects the program's layers by filling hook structures with functions and small lambdas, so
 * that the core, backup, shell and print code can call each other without direct includes. Most of
 * the work is plain assignment; the lambdas run later, when a hook is called, and read globals
 * such as DataModule1 and F_TuloMain at that moment. Menu actions go into a registry instead. The
 * function has to run before the first use of a hook, and the last hooks assigned carry the
 * program from login through the main window into the event loop.
 */
#include "AppWiring.h"

#include "accounts/AccountsMenu.h"
#include "backup/BackupHooks.h"
#include "backup/BackupWriter.h"
#include "backup/DatabaseSnapshot.h"
#include "core/data/DataModuleHooks.h"
#include "core/data/Datamod1.h"
#include "core/data/WorkTables.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DocumentUiHooks.h"
#include "core/documents/ReportSource.h"
#include "core/rules/DataModuleRulesReference.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/Rights.h"
#include "core/startup/SettingsFiles.h"
#include "exchange/ExchangeMenu.h"
#include "masterdata/MasterDataMenu.h"
#include "planning/PlanningMenu.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/values/Field.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "printforms/editor/QformEdit.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/SimpleListReports.h"
#include "printforms/registry/DefaultPrintForms.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormShellHooks.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/ReportFormClasses.h"
#include "printforms/registry/SelForm.h"
#include "printforms/sales/QRRechnung.h"
#include "sales/SalesMenu.h"
#include "schema/Dbmm.h"
#include "schema/Listmess.h"
#include "shell/clients/FirmenHooks.h"
#include "shell/clients/MandantSwitch.h"
#include "shell/clients/PathSettings.h"
#include "shell/dialogs/DateRangeDlg.h"
#include "shell/dialogs/Gridsel.h"
#include "shell/dialogs/Kalender.h"
#include "shell/dialogs/SelectRadioBox.h"
#include "shell/main/AboutBox.h"
#include "shell/main/MainMenuTree.h"
#include "shell/main/MenuRegistry.h"
#include "shell/main/MessageWithSound.h"
#include "shell/main/PendingCleanups.h"
#include "shell/main/PrintFormChoiceHooks.h"
#include "shell/main/SplashForm.h"
#include "shell/main/Tulomain.h"
#include "shell/rights/CheckPW.h"
#include "shell/texts/DbRtfDlg.h"
#include "shell/texts/Replace.h"
#include "shell/texts/RtfLayer.h"
#include "shell/viewers/DocView.h"
#include "worktime/WorkTimeMenu.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QTextEdit>

void WireSubsystems()
{
    SetDatabaseSnapshotHook(SnapshotDatabaseFolder);
    InstallRtfCodec();
    LoadPathsHook() = LoadPaths;
    // Bound by reference, as are the other hook structures below: the assignments must reach the
    // shared object, and a copy would lose them at the end of this function.
    SchemaHooks& schema = AppHooks().schema;
    schema.UpgradeMandantDatabases = UpgradeMandantDatabases;
    DataModuleHooks& dm = AppHooks().dataModule;
    dm.CreateDataModule = CreateDataModule;
    dm.FreeDataModule = FreeDataModule;
    dm.DisableAutoRefresh = DisableAutoRefresh;
    dm.EnableAutoRefresh = EnableAutoRefresh;
    dm.CloseDatabases = CloseDatabases;
    dm.OpenWorkDatabase = OpenWorkDatabase;
    // The lambda calls with no arguments and drops any result, so hook and function need not have
    // the same signature.
    dm.OpenMainTables = [] { OpenMainTables(); };
    dm.CompanyShortName = CompanyShortName;
    DataModuleUi().ShowSplashStatusLine = ShowSplashStatusLine;
    BackupHooks& backup = AppBackupHooks();
    // While DataModule1 is null the answer is false, so the backup can ask even when no data
    // module exists.
    backup.GetAutoRefresh = [] { return DataModule1 && DataModule1->GetAutoRefresh(); };
    backup.CloseWorkTables = CloseWorkTables;
    backup.ReopenWorkTables = ReopenWorkTables;
    // The delete cascades write to the progress list, which shows only while an upgrade runs.
    MasterRulesHooks& rules = MasterRulesUi();
    rules.OpenMessList = OpenMessList;
    rules.AddMessLine = AddMessLine;
    rules.CloseMessList = CloseMessList;
    // The year the turnover pages show; the windows set it when the user picks another.
    rules.AktJahr = [] { return AktJahr > 0 ? AktJahr : QDate::currentDate().year(); };
    // The shell's small dialogs serve the core's rules and tools.
    DocumentUi().AskSecurityDigits = AskSecurityDigits;
    DocumentUi().SelectFromGrid = PickFromGrid;
    DataModuleUi().EnterDateRange = EnterDateRange;
    DataModuleUi().SelectRadioOption = SelectRadioOption;
    ReferenceUi().ShowMessageWithSound = ShowMessageWithSound;
    // These registrations run during wiring, whereas BuildMainMenu runs only when the
    // CreateMainWindow hook is called, so the actions are registered before the menu is built.
    RegisterShellMenuActions();
    RegisterMasterDataMenuActions();
    RegisterAccountsMenuActions();
    RegisterSalesMenuActions();
    RegisterPlanningMenuActions();
    RegisterWorkTimeMenuActions();
    RegisterExchangeMenuActions();
    // The print-form registry and its choice window serve the core's and the shell's print commands.
    AppHooks().printForms.RegisterPrintForms = RegisterPrintForms;
    AppHooks().printForms.CreateDefaultPrintForms = CreateDefaultPrintForms;
    PrintChoiceUi().ExecuteSelFormDialog = ExecuteSelFormDialog;
    PrintFormChoice().GetPrintFormTitle = GetPrintFormTitle;
    PrintFormChoice().SelectPrintForm = SelectPrintForm;
    RegisterReportFormClasses();
    // What the print forms and the rich-text fields ask of the shell and the RTF layer.
    PrintFormShell().GetRgKopieVermerk = GetRgKopieVermerk;
    PrintFormShell().ExpandZahlBedText = ExpandZahlBedText;
    // Passes the caller's error pointer and the result of ReadRtf straight through; nothing is
    // reported here.
    RtfLayer().ReadRtf = [](const QByteArray& rtf, QTextDocument& document, QString* error) {
        return ReadRtf(rtf, document, error);
    };
    RtfLayer().WriteRtf = [](const QTextDocument& document) { return WriteRtf(document); };
    FirmenHooks& firmen = FirmenUi();
    firmen.DefaultDocumentPrintForm = DefaultDocumentPrintForm;
    firmen.SameFormFamily = SameFormFamily;
    firmen.PrintFormPath = PrintFormPath;
    firmen.PrintFirma01Report = PrintFirma01Report;
    firmen.EditDbRichText = EditDbRichTextOver;
    // A null field is handed on as an empty string, so the view is still given a text to show.
    firmen.ShowDbRichText = [](QTextEdit* view, const Field* field) {
        ShowStoredRichText(view, field ? field->asString() : QString());
    };
    DocViewHooks& viewer = DocViewer();
    viewer.SetReportDatabaseName = [](const QString& name) { ReportDatabaseName = name; };
    // The kind has to lie between 0 and 255, since the cast keeps only the low eight bits: 2 stays
    // 2, but 258 would become 2 as well.
    viewer.SetReportSourceKind = [](int kind) { ReportSourceKind = static_cast<unsigned char>(kind); };
    // The same two functions as in the FirmenHooks above, so both windows match form families and
    // find layout files by one rule.
    viewer.SameFormFamily = SameFormFamily;
    viewer.PrintFormPath = PrintFormPath;
    // Chooses the report by the exact form type: 10000 runs the invoice report, while 10001
    // matches no case and does nothing. A new case must call a function returning void, because
    // the bare return in the default branch fixes the lambda's return type.
    viewer.PreviewDocumentReport = [](int formType, int rId, const QString& layoutFile) {
        switch (formType) {
        case 10000:
            // Invoice and credit note take two flags where the other reports take one. Their order
            // matters, as swapped bools would still compile.
            return PrintRechnungReport(rId, false, true, layoutFile);
        case 12000:
            return PrintAngebotReport(rId, true, layoutFile);
        case 13000:
            return PrintAuftragReport(rId, true, layoutFile);
        case 14000:
            return PrintGutschriftReport(rId, false, true, layoutFile);
        case 40000:
            return PrintLieferscheinReport(rId, true, layoutFile);
        case 57000:
            return PrintEinrech01Report(rId, true, layoutFile);
        case 76000:
            return PrintBestellReport(rId, true, layoutFile);
        default:
            return;
        }
    };
    RegisterMenuAction(QStringLiteral("Druckformulareverwalten1Click"), [] {
        // Passes the main window's left edge and the line just below its frame: at x 100, y 50
        // with a frame 120 high, that is 100 and 170. Without a main window the action does
        // nothing.
        if (F_TuloMain)
            ShowQformEdit(F_TuloMain->x(), F_TuloMain->y() + F_TuloMain->frameGeometry().height());
    });
    ShellHooks& shell = AppHooks().shell;
    shell.CreateKalenderForm = CreateKalenderForm;
    shell.CreateSplashForm = CreateSplashForm;
    shell.SetSplashStatus = SetSplashStatus;
    shell.HideSplashLoadingElements = HideSplashLoadingElements;
    shell.ShowSplashImage2 = ShowSplashImage2;
    shell.FreeSplashForm = FreeSplashForm;
    shell.RunPendingCleanups = RunPendingCleanups;
    shell.CreateMainWindow = [](bool loginAtLoad) {
        // Inside the lambda this name is the free function, not the hook being assigned, so there
        // is no recursion. Login is handed over as a callback, which leaves the main window code
        // free of a direct call to LoginUser.
        const bool ok = CreateMainWindow(loginAtLoad,
            [](const QString& user, const QString& password) { return LoginUser(user, password); });
        // Settings and menu are loaded only after success; on failure the caller just gets false.
        // BuildMainMenu dereferences F_TuloMain, so a true result must mean that the window
        // exists.
        if (ok) {
            LoadPartopt();
            LoadTabStops();
            LoadNoEmptyRgFlag();
            BuildMainMenu(*F_TuloMain);
        }
        return ok;
    };
    // Handed over as a function so that NetdirPath is read when the box asks for it, not fixed at
    // its value during wiring.
    SetAboutBoxSources({[] { return NetdirPath; },
        [] {
            QList<DatabaseUserEntry> users;
            SessionRegistry& registry = SessionRegistry::instance();
            // The sessions are read only from a started registry; otherwise the box receives an
            // empty list.
            if (registry.isStarted())
                for (const SessionInfo& s : registry.sessions())
                    users.append({s.userName, s.number});
            return users;
        }});
    shell.SelectMandant = SelectMandant;
    shell.ReactivateMandant = ReactivateMandant;
    shell.RunMessageLoop = [] {
        // With no main window the event loop is never entered and the result is 0. Otherwise exec
        // blocks until the application quits, and its exit code goes back to the caller.
        if (!F_TuloMain)
            return 0;
        F_TuloMain->show();
        return QApplication::exec();
    };
}
