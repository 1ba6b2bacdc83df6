/*
 * Runs whole program starts in a throwaway program folder and checks what they leave: return code,
 * message boxes, log, tables, files and permission bits. A test scripts the boxes and dialogs
 * first, since a start blocks on them, then calls ProgramStartup, which reaches the RunMessageLoop
 * hook once a login succeeds. The hook stands in for the user's working time, so whatever needs an
 * open client is done or recorded inside it and checked afterwards. The starts share one process
 * and its global session, registry, main window and hooks, so tests that start twice shut these
 * down in between.
 */
#include "AppWiring.h"
#include "CrashPeer.h"
#include "backup/BackupWriter.h"
#include "core/base/PrivateWorkFolder.h"
#include "core/data/Datamod1.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/ProgramStartup.h"
#include "core/startup/Rights.h"
#include "core/startup/RightsInit.h"
#include "core/startup/ShippedResources.h"
#include "core/startup/SingleInstance.h"
#include "core/startup/UserRecord.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/report/ReportDesign.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/SelForm.h"
#include "printforms/sales/QRRechnung.h"
#include "schema/Dbmm.h"
#include "schema/TableCreation.h"
#include "shell/clients/FirmenHooks.h"
#include "shell/main/MenuMandant.h"
#include "shell/main/PrintFormChoiceHooks.h"
#include "shell/main/SplashForm.h"
#include "shell/main/Tulomain.h"
#include "support/FreshProgramFolder.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace
{

// Fills in the login dialog and presses OK. The step runs later, when the dialog is up, so it
// holds copies of both strings; the arguments are gone by then. The three object names must exist
// in the dialog, as the pointers from findChild are used unchecked.
ModalScript::Step Login(const QString& user, const QString& password)
{
    return [=](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("edUserName")->setText(user);
        dialog->findChild<QLineEdit*>("edPassword")->setText(password);
        dialog->findChild<QPushButton*>("btnOk")->click();
    };
}

// A missing or unreadable file gives the same empty string as an empty one. Comparing two files
// through this therefore needs a separate check that one of them has content.
QString ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The permission bits of a file or folder itself (a link's own); -1 when there is none.
int ModeOf(const QString& path)
{
    struct stat st {
    };
    // lstat looks at a link and not at its target. The mask 07777 keeps the setgid bit as well, so
    // a folder can be compared with 02770 and not just with 0770.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A fresh program folder with a rights file, every hook wired, and a message loop that returns at once.
class Startup : public FreshProgramFolder
{
protected:
    void SetUp() override
    {
        FreshProgramFolder::SetUp();
        AppHooks().shell.RunMessageLoop = [this] {
            // loopRan records that the loop was reached with a main window in place, not merely
            // that it was called.
            loopRan = F_TuloMain != nullptr;
            // Taken here because DataModule1 is null again once ProgramStartup has returned. The
            // pointer is tested first, so a start without a data module gives false instead of a
            // crash. One row in TabFirmen is the single company of a new client.
            tablesOpenInLoop = DataModule1 && DataModule1->TabKunden->isActive()
                && DataModule1->TabFirmen->isActive() && DataModule1->TabFirmen->recordCount() == 1;
            return 0;
        };
    }
    QString log() const { return ReadFile(QDir(home.path()).filePath("Syslog.txt")); }
    // One program run of user Chef that does its work in the message loop and ends; the next
    // start finds a plain message loop.
    void runOneSession(const std::function<void()>& work)
    {
        // Takes the boxes of this run, so they do not show up in the script a test sets up for its
        // next start.
        ScopedMessageScript boxes;
        // Holds work by reference, which is enough while this method runs; the hook is replaced
        // below before the method returns.
        AppHooks().shell.RunMessageLoop = [&] {
            work();
            return 0;
        };
        {
            // The login script lives just for the start itself. EXPECT is used because ASSERT
            // would leave the method here and skip the shutdown below, and the next start would
            // then meet open databases and a running session registry.
            ModalScript user({Login("Chef", "geheim")});
            EXPECT_EQ(ProgramStartup(), StartupOk);
        }
        // The previous hook refers to this method's argument and must not outlive it. The
        // fixture's own hook is not put back, so later starts in the same test no longer update
        // loopRan and tablesOpenInLoop.
        AppHooks().shell.RunMessageLoop = [] { return 0; };
        // Does by hand what the end of the process would do: the window goes first, then the
        // databases it may show, then this workstation's entry in the session registry.
        FreeMainWindow();
        Session::instance().closeAll();
        SessionRegistry::instance().stop();
    }
    // The numbers (A_Nr) of client 1's cost types.
    QList<int> clientCostTypes() const
    {
        // Opens the table by its folder and not by the alias TuloDB, so the result is that of
        // client 1 whichever client the program has active. The numbers come in the table's own
        // order, and an empty table gives an empty list.
        Table kostart;
        kostart.setDatabaseName(QDir(home.path()).filePath("Data0001"));
        kostart.setTableName("Kostart");
        kostart.open();
        QList<int> numbers;
        for (kostart.first(); !kostart.eof(); kostart.next())
            numbers << kostart.fieldByName("A_Nr")->asInteger();
        return numbers;
    }
    // The template client's cost types: one row, number 12.
    void makeTemplateCostTypes() const
    {
        // Call this before the start that should see the template. A failed ASSERT leaves just
        // this helper and marks the test as failed; the caller still goes on.
        const QString templ = QDir(home.path()).filePath("Data0000");
        QDir().mkpath(templ);
        ASSERT_TRUE(CreateTableKostart(templ, true));
        {
            // The inner block destroys the table before closeDatabase is called for its folder.
            Table kostart;
            kostart.setDatabaseName(templ);
            kostart.setTableName("KostArt.DB");
            kostart.open();
            // The second value is the one read back as A_Nr: a client that took this row gives the
            // list {12}.
            kostart.appendRecord({1, 12, 1, QStringLiteral("Material"), QStringLiteral("Reinigungsmittel")});
        }
        Session::instance().closeDatabase(templ);
    }
    // Every installation or upgrade registers the layout files and asks this first.
    static QStringList withoutRegistration(QStringList texts)
    {
        // Works on its own copy of the list, so the caller's texts keep the question. Every
        // occurrence goes, since a test with an installation and an upgrade can meet it more than
        // once.
        texts.removeAll(QStringLiteral("Sollen vorhandene Formularnamen ersetzt werden?"));
        return texts;
    }

    // Both flags are set by the message loop from SetUp. A test that installs its own loop leaves
    // them false and must record what it needs itself.
    bool loopRan = false;
    bool tablesOpenInLoop = false;
};

} // namespace

TEST_F(Startup, FreshFolderBuildsClientOneAndLogsIn)
{
    // Started without a login environment: the session tag still names the account.
    const QByteArray savedUser = qgetenv("USER");
    for (const char* variable : {"USER", "USERNAME", "LOGNAME"})
        qunsetenv(variable);
    ScopedMessageScript boxes;
    // The name is typed in lower case here and as Chef in other tests; both log in, so case does
    // not count in user names.
    ModalScript user({Login("chef", "geheim")});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    qputenv("USER", savedUser);
    EXPECT_TRUE(loopRan);
    EXPECT_EQ(boxes->texts(), QStringList{"Sollen vorhandene Formularnamen ersetzt werden?"});

    const QString data = QDir(home.path()).filePath("Data0001");
    EXPECT_EQ(ReadFile(QDir(data).filePath("Version.Dat")).trimmed(), "240");
    EXPECT_TRUE(QFile::exists(QDir(home.path()).filePath("crypt.ini")));
    auto db = Session::instance().database(data);
    EXPECT_TRUE(db->tableExists("Firmen.DB"));
    // Counts the whole schema of a new client. A table added to or dropped from the schema changes
    // this number, and it has to follow.
    EXPECT_EQ(db->tableNames().size(), 100);
    EXPECT_TRUE(
        Session::instance().database(QDir(home.path()).filePath("Ablg0001"))->tableExists("Rechkopf.DB"));

    const QString text = log();
    // indexOf gives -1 for a missing entry. Checking the first position against 0 and then each
    // one against the next covers both order and presence: if "Installdata OK" were missing,
    // progstart < -1 would fail.
    const qsizetype progstart = text.indexOf("PROGSTART"), install = text.indexOf("Installdata OK"),
                    select = text.indexOf("Selectmandant OK"), login = text.indexOf(">LOGIN");
    EXPECT_GE(progstart, 0);
    EXPECT_LT(progstart, install);
    EXPECT_LT(install, select);
    EXPECT_LT(select, login);
    // The expected name comes from the account database by effective user id, which does not
    // depend on the variables removed above.
    const QString account = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    EXPECT_TRUE(text.contains("  1 : " + account + ">LOGIN")) << text.toStdString();
    EXPECT_TRUE(F_TuloMain->windowTitle().startsWith("Verimo  "));
    EXPECT_TRUE(tablesOpenInLoop);
    EXPECT_EQ(DataModule1, nullptr);
}

// A fresh folder: the template client and client 1 hold the first variant of every built form,
// client 1 has it registered as the default of its type, and the invoice prints with it.
TEST_F(Startup, FreshFolderShipsTheFirstVariantOfEveryBuiltForm)
{
    ScopedMessageScript boxes;
    QStringList pages;
    // Replaces the output of reports: instead of a preview or a printer, the report goes to a PDF
    // whose page texts are kept. The handler is global, so the former one is saved and put back
    // after the start.
    const ReportOutputHandler previousOutput = SetReportOutputHandler([&](Report& report, bool) {
        const QString pdf = QDir(home.path()).filePath("Rechnung.pdf");
        report.exportToPdf(pdf);
        pages = PdfPages(pdf);
    });
    QList<int> listed;
    int chosen = 0, invoiceDefault = 0;
    AppHooks().shell.RunMessageLoop = [&] {
        invoiceDefault = DefaultDocumentPrintForm(2);
        // Must be in place before SelectPrintForm opens its dialog, because that call does not
        // return until the dialog is closed. The step reads the form numbers from column 0 and
        // accepts the row that is already selected.
        ModalScript choice({[&](QWidget* modal) {
            auto* dlg = static_cast<TF_SelForm*>(modal);
            for (int r = 0; r < dlg->GridForm->model()->rowCount(); ++r)
                listed << dlg->GridForm->model()->index(r, 0).data().toInt();
            dlg->OKBtn->click();
        }});
        // Asked for the form family 10000, the dialog offers and returns the variant 10001, the
        // same number that DefaultDocumentPrintForm gave for type 2.
        chosen = SelectPrintForm(10000, 0, 0, 0);
        Table head("TuloDB", "Rechkopf.DB");
        head.open();
        // The record is created with its key 1 alone and then filled by field name. The same 1
        // links the line below through S_Ref and is the invoice number handed to
        // PrintRechnungReport.
        head.appendRecord({1});
        head.edit();
        head.fieldByName("R_Nr")->setAsString("2024-0001");
        head.fieldByName("R_OName1")->setAsString("Hausverwaltung Meier");
        head.post();
        Table lines("TuloDB", "RechSatz.DB");
        lines.open();
        lines.append();
        lines.fieldByName("S_ID")->setAsInteger(1001);
        lines.fieldByName("S_Ref")->setAsInteger(1);
        lines.fieldByName("S_PosNr")->setAsInteger(100);
        lines.fieldByName("S_Text")->setAsString("Treppenhausreinigung");
        lines.post();
        // Takes the layout from the number the dialog returned, so the printed text proves the
        // chain from registered form to layout file to paper.
        PrintRechnungReport(1, false, false, PrintFormPath(chosen));
        return 0;
    };
    ModalScript user({Login("Chef", "geheim")});
    ASSERT_EQ(ProgramStartup(), StartupOk);
    SetReportOutputHandler(previousOutput);
    // Two folders with three files each make six checks: the template client 0000 and client 1
    // must both hold the forms.
    for (const char* folder : {"QRFD0000", "QRFD0001"})
        for (const char* file : {"ORM10001.QFD", "ORM38001.QFD", "ORM49001.QFD"})
            EXPECT_TRUE(QFile::exists(QDir(home.path()).filePath(QString(folder) + "/" + file)))
                << folder << "/" << file;
    EXPECT_EQ(invoiceDefault, 10001);
    EXPECT_EQ(listed, QList<int>{10001});
    EXPECT_EQ(chosen, 10001);
    // Printed with its file and no notice of a missing one.
    EXPECT_EQ(boxes->texts(), QStringList{"Sollen vorhandene Formularnamen ersetzt werden?"});
    // The pages are joined, so a text counts wherever on the invoice it was printed.
    const QString text = pages.join("");
    EXPECT_TRUE(text.contains("2024-0001")) << text.toStdString();
    EXPECT_TRUE(text.contains("Hausverwaltung Meier"));
    EXPECT_TRUE(text.contains("Treppenhausreinigung"));
}

// What the user made of a default variant stays on the next start: its files and its row.
TEST_F(Startup, EditedDefaultVariantIsKeptOnTheNextStart)
{
    const QByteArray edited = "FRMTITLE:Meine Rechnung\r\nFormBorderleft:25,0\r\n";
    // The template's copy and client 1's copy are both changed, since a start could overwrite
    // either one.
    const QStringList files = {QDir(home.path()).filePath("QRFD0000/ORM10001.QFD"),
        QDir(home.path()).filePath("QRFD0001/ORM10001.QFD")};
    // Changes the registered row while the client is open; the layout files follow after the
    // session has ended, so nothing of that run can write over them.
    runOneSession([] {
        Table forms("TuloDB", "QrFrmDef.DB");
        forms.open();
        EXPECT_TRUE(forms.findKey({10001}));
        forms.edit();
        forms.fieldByName("Q_Comment")->setAsString("Meine Rechnung");
        forms.post();
    });
    for (const QString& file : files) {
        // Truncate drops the shipped layout first. Without it a longer old file would keep its
        // tail behind the new bytes, and the comparison below would fail.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(edited);
    }
    ScopedMessageScript boxes;
    QString title;
    AppHooks().shell.RunMessageLoop = [&] {
        title = GetPrintFormTitle(10001);
        return 0;
    };
    ModalScript user({Login("Chef", "geheim")});
    ASSERT_EQ(ProgramStartup(), StartupOk);
    EXPECT_EQ(title, "Meine Rechnung");
    for (const QString& file : files)
        EXPECT_EQ(ReadFile(file).toUtf8(), edited) << file.toStdString();
    // Not even the question about replacing form names appears, so the second start did not
    // register the layout files again.
    EXPECT_TRUE(boxes->texts().isEmpty());
}

TEST_F(Startup, ThreeWrongPasswordsEndWithoutMainLoop)
{
    ScopedMessageScript boxes;
    // The second try differs from the right password in its first letter alone: unlike user names,
    // passwords are compared with their case.
    ModalScript user({Login("Chef", "falsch"), Login("Chef", "Geheim"), Login("Chef", "x")});
    EXPECT_EQ(ProgramStartup(), StartupLoginFailed);
    EXPECT_FALSE(loopRan);
    // With no step left, the login dialog really came three times and did not give up earlier.
    EXPECT_EQ(user.remaining(), 0);
    // No client was opened and no login is logged.
    EXPECT_FALSE(log().contains("Selectmandant OK"));
    EXPECT_FALSE(log().contains(">LOGIN"));
}

TEST_F(Startup, SecondCopyTouchesNothing)
{
    // Holds the lock before the start, in the folder the fixture gave the program for its locks.
    // No login is scripted, because the start has to end before any dialog.
    SingleInstanceGuard first(locks.path());
    ASSERT_TRUE(first.acquire());
    ScopedMessageScript boxes;
    EXPECT_EQ(ProgramStartup(), StartupSecondInstance);
    EXPECT_EQ(boxes->texts(), QStringList{"Verimo wurde bereits gestartet!"});
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath("Syslog.txt")));
    EXPECT_FALSE(QDir(QDir(home.path()).filePath("Data0001")).exists());
}

TEST_F(Startup, UnreadableVersionFileIsReportedNotRebuilt)
{
    const QString data = QDir(home.path()).filePath("Data0001");
    QDir().mkpath(data);
    // A folder where the file should be cannot be read as a version.
    QDir().mkpath(QDir(data).filePath("Version.Dat"));
    ScopedMessageScript boxes;
    EXPECT_EQ(ProgramStartup(), StartupFatal);
    EXPECT_EQ(boxes->texts().size(), 1);
    // In a fresh folder the start builds a database by itself. A version that cannot be read must
    // not be taken for that case, or an existing client could be built over, so no database file
    // may appear.
    EXPECT_FALSE(QFile::exists(QDir(data).filePath("Tables.sqlite")));
}

TEST(AppWiring, EveryHookOfABuiltSubsystemIsAssigned)
{
    // Works without the program folder of the other tests, as it looks at the assignments and
    // calls none of the hooks. The lists are kept by hand: a new hook is checked here once it is
    // added to them.
    WireSubsystems();
    const Hooks& h = AppHooks();
    for (const bool set : {h.shell.CreateSplashForm.isSet(), h.shell.SetSplashStatus.isSet(),
             h.shell.HideSplashLoadingElements.isSet(), h.shell.ShowSplashImage2.isSet(),
             h.shell.FreeSplashForm.isSet(), h.shell.RunPendingCleanups.isSet(),
             h.shell.CreateMainWindow.isSet(), h.shell.SelectMandant.isSet(), h.shell.RunMessageLoop.isSet(),
             h.schema.UpgradeMandantDatabases.isSet(), h.printForms.RegisterPrintForms.isSet(),
             h.printForms.CreateDefaultPrintForms.isSet(), PrintChoiceUi().ExecuteSelFormDialog.isSet(),
             PrintFormChoice().GetPrintFormTitle.isSet(), PrintFormChoice().SelectPrintForm.isSet()})
        EXPECT_TRUE(set);
    const FirmenHooks& firmen = FirmenUi();
    for (const bool set :
        {firmen.DefaultDocumentPrintForm.isSet(), firmen.SameFormFamily.isSet(), firmen.PrintFormPath.isSet(),
            firmen.PrintFirma01Report.isSet(), firmen.EditDbRichText.isSet(), firmen.ShowDbRichText.isSet()})
        EXPECT_TRUE(set);
}

// The company window's default-form choice, its print preview and its rich-text groups reach the
// print forms and the editor the program wires in.
TEST_F(Startup, CompanyWindowReachesPrintFormsAndTextEditor)
{
    ScopedMessageScript boxes;
    QList<bool> printed;
    // Records the preview flag of each report and prints nothing, so the list shows both how often
    // a report came out and in which mode.
    const ReportOutputHandler previousOutput
        = SetReportOutputHandler([&](Report&, bool preview) { printed << preview; });
    QStringList seen;
    AppHooks().shell.RunMessageLoop = [&] {
        // A timer does not fire inside its own handler: each nested dialog gets a script of its own.
        const auto answerChoice = [&](const char* button) {
            // The button name is copied, because the step runs after this lambda has returned.
            // seen is held by reference, as it belongs to the test and outlives the scripts.
            return ModalScript({[&seen, button](QWidget* choice) {
                seen << choice->objectName();
                choice->findChild<QPushButton*>(button)->click();
            }});
        };
        // This step runs inside the company window and does not end until that window is closed,
        // so the dialogs opened from it are nested. Each inner block ends its script before the
        // next one takes over.
        ModalScript steps({[&](QWidget* firmen) {
            seen << firmen->objectName();
            {
                // The first choice is cancelled and must print nothing; the second one, from the
                // preview button, is accepted and gives the single preview recorded in printed.
                ModalScript cancel = answerChoice("CancelBtn");
                firmen->findChild<QPushButton*>("btnPrintForm")->click();
            }
            {
                ModalScript ok = answerChoice("OKBtn");
                firmen->findChild<QPushButton*>("btnVorschau")->click();
            }
            {
                ModalScript edit({[&](QWidget* editor) {
                    seen << editor->objectName();
                    editor->findChild<DbRichEdit*>()->textCursor().insertText("Kopf der Briefe");
                    editor->findChild<QToolButton*>("btnClose")->click();
                }});
                QTextEdit* view = firmen->findChild<QTextEdit*>("F_REBriefkopf");
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                // sendEvent delivers the key at once and returns after the editor it opened has
                // closed, so the next line already reads the new text from the company window.
                QApplication::sendEvent(view, &enter);
                seen << view->toPlainText();
            }
            firmen->findChild<QPushButton*>("btnUebernehmen")->click();
            firmen->close();
        }});
        F_TuloMain->findChild<QAction*>("Firmendaten1")->trigger();
        EXPECT_EQ(steps.remaining(), 0);
        return 0;
    };
    ModalScript user({Login("Chef", "geheim")});
    ASSERT_EQ(ProgramStartup(), StartupOk);
    SetReportOutputHandler(previousOutput);
    // The company form's shipped variant prints with its layout file.
    EXPECT_EQ(withoutRegistration(boxes->texts()), QStringList());
    // Read as a path: the company window, the choice cancelled, the choice accepted, the editor,
    // and last the text that came back from it.
    EXPECT_EQ(seen, (QStringList{"F_Firmen", "F_SelForm", "F_SelForm", "F_DbRtf", "Kopf der Briefe"}));
    EXPECT_EQ(printed, QList<bool>{true});
}

TEST_F(Startup, UserChangesOwnPassword)
{
    ScopedMessageScript boxes;
    {
        ModalScript user({Login("Chef", "geheim")});
        ASSERT_EQ(ProgramStartup(), StartupOk);
    }
    // One step for each of the two menu commands below. "kurz" has 4 characters, under the minimum
    // of 6, and is refused; the second password is accepted. The main window outlives
    // ProgramStartup, so its menu still works after the loop has ended.
    ModalScript change({[](QWidget* dialog) {
                            dialog->findChild<QLineEdit*>("edPassword")->setText("kurz");
                            dialog->findChild<QPushButton*>("btnOk")->click();
                        },
        [](QWidget* dialog) {
            const QLineEdit* name = dialog->findChild<QLineEdit*>("edUserName");
            EXPECT_TRUE(name->isReadOnly() || !name->isEnabled());
            EXPECT_EQ(name->text(), "Chef");
            // The login further down succeeds without the outer spaces, so they are cut off on
            // saving while the spaces between the words count.
            dialog->findChild<QLineEdit*>("edPassword")->setText("  ein neues Kennwort  ");
            dialog->findChild<QPushButton*>("btnOk")->click();
        }});
    F_TuloMain->findChild<QAction*>("Passwortndern1")->trigger();
    F_TuloMain->findChild<QAction*>("Passwortndern1")->trigger();
    EXPECT_EQ(withoutRegistration(boxes->texts()),
        (QStringList{
            "Das Passwort muss mindestens 6 Zeichen lang sein!", "Neues Passwort wurde gespeichert."}));
    EXPECT_TRUE(LoginUser("CHEF", "ein neues Kennwort"));
    EXPECT_FALSE(LoginUser("Chef", "geheim"));
    // The lock file taken for writing the rights must be gone, or the next change would find the
    // file in use.
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath("Rights.lck")));
}

TEST_F(Startup, NewClientTakesTheTemplateCostTypes)
{
    // Has to come before the start, since client 1 is created and filled from the template during
    // it.
    makeTemplateCostTypes();
    ScopedMessageScript boxes;
    ModalScript user({Login("Chef", "geheim")});
    ASSERT_EQ(ProgramStartup(), StartupOk);
    EXPECT_EQ(clientCostTypes(), QList<int>{12});
}

// An old client that has its print forms is upgraded without the template's cost types over its own.
TEST_F(Startup, UpgradedClientWithItsPrintFormsKeepsItsCostTypes)
{
    // Gives the client a row of its own with number 7 and marks its database as version 100, so
    // the next start finds it in need of an upgrade to 240.
    runOneSession([] {
        Table kostart("TuloDB", "Kostart.DB");
        kostart.open();
        kostart.appendRecord({1, 7, 1, QStringLiteral("Eigene"), QStringLiteral("Fahrzeuge")});
        EXPECT_TRUE(WriteDbVersion(100));
    });
    // Made after client 1 exists; any earlier and the client would have taken number 12 when it
    // was created. The result {7} then shows that the template's rows neither replaced its own nor
    // were added to them.
    makeTemplateCostTypes();
    ASSERT_TRUE(QFile::exists(QDir(home.path()).filePath("QRFD0001/ORM10001.QFD")));

    ScopedMessageScript boxes;
    ModalScript user({Login("Chef", "geheim")});
    ASSERT_EQ(ProgramStartup(), StartupOk);
    EXPECT_EQ(ReadFile(QDir(home.path()).filePath("Data0001/Version.Dat")).trimmed(), "240");
    EXPECT_EQ(clientCostTypes(), QList<int>{7});
}

// The full reorganisation marks the client old and reopens it: the upgrade runs once more.
TEST_F(Startup, ReactivatedClientWithOldVersionIsRebuilt)
{
    // The first No goes to the question about form names during the installation, the Yes to the
    // question whether the databases should be upgraded. A No there would leave nothing to
    // observe.
    ScopedMessageScript boxes({MessageAnswer::No, MessageAnswer::Yes, MessageAnswer::No});
    const QString data = QDir(home.path()).filePath("Data0001");
    // The client panel as the user sees it while the rebuild runs and when the folders go in.
    struct PanelSeen {
        QString text;
        bool visible = false;
        QString version;
        bool oldFolderKept = false;
    };
    std::vector<PanelSeen> panel;
    const auto seePanel = [&] {
        // One snapshot of what the user sees together with the state on disk. The folder with the
        // suffix .100 is the old data folder, kept under its former version number once the new
        // one has taken its place.
        panel.push_back({SplashForm->Label4->text(), SplashForm->PanelMandant->isVisible(),
            ReadFile(QDir(data).filePath("Version.Dat")).trimmed(), QDir(data + ".100").exists()});
    };
    bool reopened = false;
    AppHooks().shell.RunMessageLoop = [&] {
        EXPECT_TRUE(WriteDbVersion(100));
        // Wraps the real upgrade: the same arguments go on to it, but its callback is extended.
        // This gives a snapshot before the rebuild and one after the program's own beforeSwap,
        // just before the folders are exchanged. The third comes after the client is open again.
        AppHooks().schema.UpgradeMandantDatabases
            = [&](const QString& dataPath, const QString& dataTemp, const QString& ablgPath,
                  const QString& ablgTemp, const std::function<void()>& beforeSwap) {
                  seePanel();
                  return UpgradeMandantDatabases(dataPath, dataTemp, ablgPath, ablgTemp, [&] {
                      EXPECT_TRUE(beforeSwap);
                      if (beforeSwap)
                          beforeSwap();
                      seePanel();
                  });
              };
        AppHooks().shell.ReactivateMandant(true);
        reopened = DataModule1 && DataModule1->TabFirmen->isActive();
        seePanel();
        return 0;
    };
    ModalScript user({Login("Chef", "geheim")});
    ASSERT_EQ(ProgramStartup(), StartupOk);
    EXPECT_TRUE(reopened);
    ASSERT_EQ(panel.size(), 3U);
    EXPECT_EQ(panel[0].text, "Datenbanken reorganisieren...");
    EXPECT_EQ(panel[1].text, "Verzeichnisse kopieren...");
    // In both early snapshots the client folder is still untouched: version 100 and no folder set
    // aside. Up to the swap the rebuild works elsewhere, so a failure until then leaves the old
    // data in place.
    for (std::size_t i : {0U, 1U}) {
        EXPECT_TRUE(panel[i].visible) << i;
        EXPECT_EQ(panel[i].version, "100") << i;
        EXPECT_FALSE(panel[i].oldFolderKept) << i;
    }
    EXPECT_FALSE(panel[2].visible);
    EXPECT_EQ(ReadFile(QDir(data).filePath("Version.Dat")).trimmed(), "240");
    EXPECT_TRUE(QDir(data + ".100").exists());
    const QStringList texts = withoutRegistration(boxes->texts());
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "Datenbanken müssen aktualisiert werden! Wollen Sie forfahren?");
    EXPECT_EQ(texts[1], "Mandant 0001 ist aktiviert");
    EXPECT_TRUE(log().contains("ChangeTo 1"));
}

TEST_F(Startup, VaultCommandsNeedTheFtpAccessFirst)
{
    ScopedMessageScript boxes;
    QStringList menus;
    AppHooks().shell.RunMessageLoop = [&] {
        for (const char* name : {"BackupRestore", "Info1"})
            if (F_TuloMain->findChild<QMenu*>(name))
                menus << name;
        // Both directions are refused with the same message, so it has to appear twice. No dialog
        // is scripted for them, which means neither command may get as far as opening one.
        F_TuloMain->findChild<QAction*>("DatenbankenFtpUp")->trigger();
        F_TuloMain->findChild<QAction*>("DatenbankenFtpDn")->trigger();
        return 0;
    };
    ModalScript user({Login("Chef", "geheim")});
    ASSERT_EQ(ProgramStartup(), StartupOk);
    EXPECT_EQ(menus, (QStringList{"BackupRestore", "Info1"}));
    EXPECT_EQ(withoutRegistration(boxes->texts()),
        (QStringList{"Sie müssen zuerst Ihren Ftp-Zugang einrichten!",
            "Sie müssen zuerst Ihren Ftp-Zugang einrichten!"}));
}

// The client menu installs client 2 from the template and goes back to client 1.
TEST_F(Startup, ClientMenuCreatesTheNextClientAndSwitchesBack)
{
    const auto WriteVersionFile = [](const QString& folder, const QByteArray& version) {
        QFile f(QDir(folder).filePath("Version.Dat"));
        return f.open(QIODevice::WriteOnly) && f.write(version) == version.size();
    };
    QFile captions(QDir(home.path()).filePath("Mandanten.txt"));
    ASSERT_TRUE(captions.open(QIODevice::WriteOnly));
    // The leading 02 assigns the caption to client 2, and the menu shows just the rest, "Filiale
    // Nord". The file is written before the start.
    captions.write("02 Filiale Nord\n");
    captions.close();
    ScopedMessageScript boxes({MessageAnswer::No, MessageAnswer::Yes, MessageAnswer::No});
    QStringList seen;
    AppHooks().shell.RunMessageLoop = [&] {
        auto* menu = F_TuloMain->findChild<QMenu*>("Mandant1");
        // Opening the menu brings its entries up to date. It is called again after each switch, as
        // captions and the greyed entry of the active client are set there.
        Mandant1Click(menu);
        QAction* second = F_TuloMain->findChild<QAction*>("Mandantenauswahl2");
        EXPECT_EQ(second->text(), "Filiale Nord");
        EXPECT_FALSE(F_TuloMain->findChild<QAction*>("MandantenAuswahl1")->isEnabled());
        second->trigger();
        seen << QString::number(MandantNr) << F_TuloMain->windowTitle();
        Mandant1Click(menu);
        EXPECT_FALSE(second->isEnabled());
        F_TuloMain->findChild<QAction*>("MandantenAuswahl1")->trigger();
        seen << QString::number(MandantNr);
        // Client 2 now needs an upgrade while another workstation works: refused, client 1 stays.
        EXPECT_TRUE(WriteVersionFile(GetMandantDataPath(2), "100"));
        SessionRegistry::Options options;
        // A foreign host name and process number make this registry count as a colleague's
        // workstation. It has to be started in the shared network folder before the click and
        // stopped after it, as the upgrade is refused for as long as it is registered.
        options.identity.hostId = QStringLiteral("andere-maschine");
        options.identity.pid = 4242;
        SessionRegistry other(options);
        other.start(NetdirPath, QStringLiteral("kollege"));
        Mandant1Click(menu);
        second->trigger();
        other.stop();
        seen << QString::number(MandantNr);
        return 0;
    };
    ModalScript user({Login("Chef", "geheim")});
    ASSERT_EQ(ProgramStartup(), StartupOk);
    // seen holds the client number and title after going to client 2, the number after going back,
    // and the number after the refused switch. The size is checked first because the indexes below
    // rely on it.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[3], "1");
    EXPECT_EQ(seen[0], "2");
    EXPECT_TRUE(seen[1].startsWith("Verimo  ") && !seen[1].contains("(")) << seen[1].toStdString();
    EXPECT_EQ(seen[2], "1");
    const QString data2 = QDir(home.path()).filePath("Data0002");
    EXPECT_TRUE(Session::instance().database(data2)->tableExists("Firmen.DB"));
    EXPECT_EQ(withoutRegistration(boxes->texts()),
        (QStringList{"Möchten Sie wirklich einen neuen Mandanten anlegen?", "Mandant 0002 ist aktiviert",
            "Mandant 0001 ist aktiviert",
            "Die Datenbanken von Mandant 0002 müssen aktualisiert werden.\rDas ist nur möglich, wenn "
            "niemand sonst mit dem Programm arbeitet."}));
    // Still 100: the refused switch did not begin the upgrade.
    EXPECT_EQ(ReadFile(QDir(data2).filePath("Version.Dat")).trimmed(), "100");
    EXPECT_TRUE(log().contains("ChangeTo 2"));
    EXPECT_TRUE(log().contains("ChangeTo 1"));
}

// A restore killed after the client folder went aside: the start completes it before the folder
// set is made, instead of creating an empty client.
TEST_F(Startup, RestoreKilledWithTheClientFolderAsideIsCompletedAtStart)
{
    {
        ScopedMessageScript boxes;
        ModalScript user({Login("Chef", "geheim")});
        ASSERT_EQ(ProgramStartup(), StartupOk);
    }
    FreeMainWindow();
    Session::instance().closeAll();
    SessionRegistry::instance().stop();
    const QString data = QDir(home.path()).filePath("Data0001");
    const QString backups = QDir(home.path()).filePath("DTBU0001");
    // A marker that is saved in the backup and then deleted from the client folder. It can come
    // back solely through the restore, which tells the restored folder from the former one and
    // from a newly made one.
    QFile stand(QDir(data).filePath("Stand"));
    ASSERT_TRUE(stand.open(QIODevice::WriteOnly));
    stand.write("gesichert");
    stand.close();
    ASSERT_TRUE(WriteBackupFile("*.*", data, QDir(backups).filePath(RestoreContainerName), "Test", 240));
    // The test process must not keep databases open in a folder that another process is about to
    // rename.
    Session::instance().closeAll();
    ASSERT_TRUE(stand.remove());

    // A separate process does the restore and ends itself at the named point with code 77. Any
    // other code means it never got there, and the missing data folder confirms the state the next
    // start has to deal with.
    ASSERT_EQ(RunCrashPeer("restore", "swap-old-aside", 1, home.path()), 77);
    ASSERT_FALSE(QFileInfo::exists(data));

    ScopedMessageScript boxes;
    ModalScript user({Login("Chef", "geheim")});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    EXPECT_TRUE(loopRan);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(ReadFile(QDir(data).filePath("Stand")), "gesichert");
    EXPECT_TRUE(tablesOpenInLoop);
    // Finished first thing, not by an upgrade of an empty client made in its place.
    const QString text = log();
    // Both runs write to the same log, so the last PROGSTART is that of the second start; the
    // completed swap has to stand before it.
    EXPECT_LT(text.indexOf("Unterbrochener Verzeichnistausch abgeschlossen"), text.lastIndexOf("PROGSTART"));
    // The one entry belongs to the first installation. A second would mean that an empty client
    // had been built or upgraded in place of the restored one.
    EXPECT_EQ(text.count("DBMM: Update auf Version"), 1);
    EXPECT_EQ(QDir(home.path()).entryList({"*.neu*", "*.alt*", "DBSWAP.*"}, QDir::AllEntries | QDir::Hidden),
        QStringList());
}

// Closing the main window ends the message loop with 0 after its close handler, although the splash
// backdrop and another window are still shown.
TEST_F(Startup, ClosingTheMainWindowEndsTheLoopWhateverElseIsShown)
{
    ScopedMessageScript boxes;
    QWidget other;
    bool splashShown = false;
    // A loop that does not end by itself is stopped with another code.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    AppHooks().shell.RunMessageLoop = [&] {
        F_TuloMain->show();
        other.show();
        splashShown = SplashForm && SplashForm->isVisible();
        // Queued and not called directly: the close must arrive while exec is running, because
        // quitting an event loop that has not begun would have no effect on it.
        QTimer::singleShot(0, F_TuloMain, [] { F_TuloMain->close(); });
        guard.start(kLoopHangMs);
        return QApplication::exec();
    };
    ModalScript user({Login("Chef", "geheim")});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    EXPECT_TRUE(splashShown);
    EXPECT_TRUE(log().contains("LOGOUT PROGEND"));
}

// A client installation that fails leaves the client that was open open and whole, and nothing of
// the new client's folders behind.
TEST_F(Startup, FailedClientInstallationKeepsThePreviousClient)
{
    ScopedMessageScript boxes({MessageAnswer::Yes});
    QString captionBefore, captionAfter;
    int mandantAfter = 0, companies = 0;
    bool customersOpen = false;
    AppHooks().shell.RunMessageLoop = [&] {
        captionBefore = F_TuloMain->windowTitle();
        // The rebuild of the new client fails as on a full disk: its work folder cannot be made.
        QFile blocker(QDir(home.path()).filePath("DataTemp"));
        // A plain file with the name of the work folder makes creating that folder fail. It is put
        // there when client 1 is already built, so it meets just the installation of client 2.
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        F_TuloMain->findChild<QAction*>("Mandantenauswahl2")->trigger();
        mandantAfter = MandantNr;
        captionAfter = F_TuloMain->windowTitle();
        customersOpen = DataModule1->TabKunden->isActive();
        // Opened anew through the alias, not through the data module: the count of 1 shows that
        // TuloDB leads to client 1 again and that its data can be read.
        Table firmen("TuloDB", "Firmen.DB");
        firmen.open();
        companies = firmen.recordCount();
        return 0;
    };
    ModalScript user({Login("Chef", "geheim")});
    ASSERT_EQ(ProgramStartup(), StartupOk);
    EXPECT_EQ(mandantAfter, 1);
    EXPECT_EQ(captionAfter, captionBefore);
    EXPECT_TRUE(customersOpen);
    EXPECT_EQ(companies, 1);
    const QStringList texts = withoutRegistration(boxes->texts());
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), "Möchten Sie wirklich einen neuen Mandanten anlegen?");
    EXPECT_TRUE(texts.contains("Es sind Fehler aufgetreten!\rÄnderungen werden rückgängig gemacht."))
        << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.join(" | ").contains("existiert nicht")) << texts.join(" | ").toStdString();
    // The new client's own folders and the temporary archive folder must all be gone. DataTemp is
    // not in the list, as the test itself put a file there.
    for (const char* folder :
        {"Data0002", "Ablg0002", "DTBU0002", "IMEX0002", "Word0002", "Form0002", "QRFD0002", "AblgTemp"})
        EXPECT_FALSE(QFileInfo::exists(QDir(home.path()).filePath(folder))) << folder;
    EXPECT_TRUE(QFileInfo::exists(QDir(home.path()).filePath("Data0001/Tables.sqlite")));
}

// The installation gives the template client the three default dunning letters and new clients
// copy them; a letter the user changed is never replaced.
TEST_F(Startup, NewClientsGetTheDefaultDunningLettersAndKeepOwnOnes)
{
    const QByteArray own = "{\\rtf1\\ansi Eigene Zahlungserinnerung @RGNO}";
    QDir().mkpath(QDir(home.path()).filePath("Word0000"));
    // The changed letter lies in the template folder before the first start, so the installation
    // finds level 1 taken and has just levels 2 and 3 to add.
    QFile ownFile(QDir(home.path()).filePath("Word0000/Mahnung1.rtf"));
    ASSERT_TRUE(ownFile.open(QIODevice::WriteOnly));
    ownFile.write(own);
    ownFile.close();
    ScopedMessageScript boxes;
    ModalScript user({Login("Chef", "geheim")});
    ASSERT_EQ(ProgramStartup(), StartupOk);
    for (const char* folder : {"Word0000", "Word0001"}) {
        EXPECT_EQ(ReadFile(QDir(home.path()).filePath(QString(folder) + "/Mahnung1.rtf")).toUtf8(), own)
            << folder;
        for (const char* level : {"2", "3"}) {
            const QString name = QStringLiteral("Mahnung%1.rtf").arg(level);
            const QString shipped = ReadFile(QDir(ShippedResourcesFolder()).filePath("Word0000/" + name));
            // Also makes sure that the shipped letter could be read. ReadFile gives an empty
            // string for a missing file, and two missing files would otherwise compare as equal
            // below.
            EXPECT_TRUE(shipped.contains("@RESTBETRAG[@.@,@@]\\~\\'80")) << name.toStdString();
            EXPECT_EQ(ReadFile(QDir(home.path()).filePath(QString(folder) + "/" + name)), shipped)
                << folder << "/" << name.toStdString();
        }
    }
}

TEST_F(Startup, NothingItWritesIsForOthersAndSecretSettingsStayTheOwners)
{
    // What an earlier version left readable for everybody; crypt.ini comes with the shipped
    // resources at the start.
    const QString backups = QDir(home.path()).filePath("DTBU0001");
    QDir().mkpath(backups);
    const QString oldContainer = QDir(backups).filePath("FB01.01.2004v001.CCB");
    QFile container(oldContainer);
    ASSERT_TRUE(container.open(QIODevice::WriteOnly));
    container.close();
    for (const QString& path : {home.file("Rights.dat"), oldContainer})
        ASSERT_TRUE(::chmod(QFile::encodeName(path).constData(), 0644) == 0) << path.toStdString();
    ::chmod(QFile::encodeName(backups).constData(), 0755);
    // With this common mask a new file normally gets 0644 and a new folder 0755. Setting it keeps
    // the result independent of the machine and leaves it to the program to shut others out. The
    // mask holds for the whole process and is put back after the session.
    const mode_t savedMask = ::umask(022);

    runOneSession([&] {
        ASSERT_TRUE(WriteBackupFile(QStringLiteral("*.*"), MandantDataPath,
            QDir(backups).filePath("FB02.01.2004v001.CCB"), QStringLiteral("Test"), 240));
    });
    ::umask(savedMask);

    // Hidden and system entries are included, so lock and work files count too. Links are skipped,
    // because their own mode bits say nothing about access to the target.
    QDirIterator it(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    int seen = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isSymLink())
            continue;
        ++seen;
        // The last octal digit holds the rights of others: 0660 gives 0, while 0644 gives 4 and
        // fails. A file that vanished gives -1, whose low bits are 7, so it fails as well.
        EXPECT_EQ(ModeOf(path) & 07, 0) << path.toStdString() << " " << std::oct << ModeOf(path);
    }
    // Keeps the loop from passing because it found next to nothing to check.
    EXPECT_GT(seen, 20);
    // Copied from the shipped resources, whose mode a copy keeps.
    EXPECT_TRUE(QFile::exists(home.file("crypt.ini")));
    EXPECT_TRUE(QFile::exists(QDir(backups).filePath("FB02.01.2004v001.CCB")));
    // The workstations of the office write the shared database through their group.
    EXPECT_EQ(ModeOf(QDir(home.path()).filePath("Data0001/Tables.sqlite")), 0660);
    EXPECT_EQ(ModeOf(home.file("Ftpcnf0001.ccf")), 0600);
}

// An earlier version left the password settings readable by the group and the copies of the
// shipped templates with the shipped files' mode: the start puts both right.
TEST_F(Startup, AStartGivesPasswordSettingsToTheOwnerAndTemplatesToTheGroup)
{
    // Writes the file first and sets its mode explicitly afterwards, since the mode at creation
    // depends on the mask. A mode without write permission, such as 0440, could not be set before
    // writing.
    const auto leave = [&](const QString& name, const QByteArray& bytes, mode_t fileMode) {
        const QString path = home.file(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), fileMode), 0);
    };
    const QByteArray letter = "{\\rtf1\\ansi Mahnung}";
    leave("Ftpcnf0001.ccf", QByteArray(64, 'x'), 0644);
    leave("Mailcnf0001.ccf", QByteArray(64, 'y'), 0640);
    // Written in capitals on purpose: the settings files have to be recognised whatever the case
    // of their names. Here the group could even write, and that right must go too.
    leave("MAILCNF0002.CCF", QByteArray(64, 'z'), 0660);
    leave("Word0000/Mahnung1.rtf", letter, 0640);
    leave("Word0000/Mahnung2.rtf", letter, 0644);
    leave("Word0001/Mahnung2.rtf", letter, 0640);
    // Write permission is missing even for the owner. Such a file counts as deliberately protected
    // and has to keep 0440, while its neighbours become 0660.
    leave("Word0001/Mahnung3.rtf", letter, 0440);
    const mode_t savedMask = ::umask(022);
    runOneSession([] {});
    ::umask(savedMask);

    for (const char* name : {"Ftpcnf0001.ccf", "Mailcnf0001.ccf", "MAILCNF0002.CCF"})
        EXPECT_EQ(ModeOf(home.file(name)), 0600) << name;
    // Left by the earlier version, copied by this start, and the one read-only letter kept so.
    for (const char* name : {"Word0000/Mahnung1.rtf", "Word0000/Mahnung2.rtf", "Word0000/Mahnung3.rtf",
             "Word0001/Mahnung1.rtf", "Word0001/Mahnung2.rtf", "crypt.ini"})
        EXPECT_EQ(ModeOf(home.file(name)), 0660) << name;
    EXPECT_EQ(ModeOf(home.file("Word0001/Mahnung3.rtf")), 0440);
}

// An earlier version left its files 0644 and its folders 0755: after a start the other workstations
// of the group read and write all of them, nobody else reads them, and the password settings and
// a running backup's private work folder stay the owner's.
TEST_F(Startup, AStartGivesTheGroupEveryFileAnEarlierVersionLeft)
{
    runOneSession([] {});
    const auto leave = [&](const QString& path, mode_t fileMode) {
        QDir().mkpath(QFileInfo(path).path());
        // Append creates a missing file but keeps the content of an existing one, so this can be
        // used on files the first session has already written.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), fileMode), 0);
    };
    leave(home.file("Ftpcnf0001.ccf"), 0644);
    leave(home.file("IMEX0001/Mailcnf0003.ccf"), 0644);
    // A backup of another workstation of this user is still at work.
    const PrivateWorkFolder work(home.file("DTBU0001"), SnapshotFolderPrefix());
    const QString privateFolder = work.path();
    leave(privateFolder + "/Tables.sqlite", 0600);
    TempDir outside;
    const QString linkedFile = outside.file("fremd.txt");
    leave(linkedFile, 0644);
    // A link inside the data folder to a file outside the program folder. Changing modes through
    // it would alter a foreign file, so the target must still be 0644 at the end.
    ASSERT_TRUE(QFile::link(linkedFile, home.file("Data0001/fremd.txt")));
    QStringList files;
    // The iterator lists just what is inside the program folder, so the folder itself is put in by
    // hand.
    QStringList folders{home.path()};
    QDirIterator it(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // chmod follows links and would reach the outside file, and the private folder has to keep
        // the modes it was made with.
        if (it.fileInfo().isSymLink() || path.startsWith(privateFolder))
            continue;
        (it.fileInfo().isDir() ? folders : files) << path;
    }
    // Modes are changed after the walk has finished, in two separate loops: files need 0644,
    // folders 0755 so that they can still be entered.
    for (const QString& path : files)
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    for (const QString& path : folders)
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);

    runOneSession([] {});

    const QString secret = QStringLiteral("*cnf*.ccf");
    for (const QString& path : files) {
        // Files that the session removed are passed over, and so are the password settings, which
        // are checked for 0600 further down. The pattern matches without regard to case, for
        // example Ftpcnf0001.ccf.
        if (QFileInfo::exists(path) && !QDir::match(secret, QFileInfo(path).fileName())) {
            EXPECT_EQ(ModeOf(path), 0660) << path.toStdString();
        }
    }
    // The leading 2 is the setgid bit: what is created in such a folder takes the folder's group,
    // so files made later by one workstation stay open to the others.
    for (const QString& path : folders)
        EXPECT_EQ(ModeOf(path), 02770) << path.toStdString();
    // The loop above skips files that no longer exist; these four are named so that their absence
    // would be noticed, as ModeOf then gives -1.
    for (const char* name : {"Data0001/Tables.sqlite", "Ablg0001/Tables.sqlite", "Rights.dat", "Syslog.txt"})
        EXPECT_EQ(ModeOf(home.file(name)), 0660) << name;
    for (const char* name : {"Ftpcnf0001.ccf", "IMEX0001/Mailcnf0003.ccf"})
        EXPECT_EQ(ModeOf(home.file(name)), 0600) << name;
    // Compares the access bits alone, because a folder created below one with the setgid bit can
    // inherit that bit.
    EXPECT_EQ(ModeOf(privateFolder) & 0777, 0700);
    EXPECT_EQ(ModeOf(privateFolder + "/Tables.sqlite"), 0600);
    EXPECT_EQ(ModeOf(linkedFile), 0644);
}
