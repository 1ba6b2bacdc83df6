// The program's session was lost (another start rebuilt the damaged lock store) while a window
// holds an edit: closing the main window as the window manager does ends the program with the one
// message naming what was not stored, and nothing of it reaches the files.
#include "ClientRows.h"
#include "core/data/Datamod1.h"
#include "core/data/RechTables.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "masterdata/partners/Kunden.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "sales/invoices/RgEdit.h"
#include "shell/main/Tulomain.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QVariantMap>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace
{

// Invoice 1 of customer 12 and object 7 with one line of 100,00, booked; its final number.
QString AddBookedInvoice()
{
    AppendRow(MandantDataPath, QStringLiteral("Rechkopf.DB"),
        {{"R_ID", 1}, {"R_Nr", "*000001"}, {"R_KundenNr", 12}, {"R_ObjektNr", 7}, {"R_Creator", 1},
            {"R_DatumDruck", QDate::currentDate()}, {"R_PrintFormNo", 10001}, {"R_Buchung", 0}});
    AppendRow(MandantDataPath, QStringLiteral("Rechsatz.db"),
        {{"S_ID", 10}, {"S_Ref", 1}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4}, {"S_Menge", 1.0},
            {"S_EPreis", 100.0}, {"S_MwstKz", 1}, {"S_Mwst", 19.0}, {"S_Netto", 100.0},
            {"S_MwstBetrag", 19.0}, {"S_Brutto", 119.0}, {"S_ErloesKonto", 400}});
    TDataModule1& dm = *DataModule1;
    OpenRechTables(dm, false);
    auto close = qScopeGuard([&dm] { CloseRechTables(dm); });
    EXPECT_TRUE(dm.TabRechKopf->locate(QStringLiteral("R_ID"), 1));
    CalcDocTotalsKeepLines(*dm.TabRechSatz, *dm.TabRechKopf);
    dm.TabRechKopf->post();
    EXPECT_TRUE(BookRechnung(dm, *dm.TabRechKopf));
    return dm.TabRechKopf->fieldByName(QStringLiteral("R_Nr"))->asString();
}

// Every session gone from the store, as after its rebuild by another start.
void DropAllSessions()
{
    sqlite3* store = nullptr;
    ASSERT_EQ(sqlite3_open(
                  QDir(NetdirPath).filePath(QStringLiteral("Sessions.sqlite")).toUtf8().constData(), &store),
        SQLITE_OK);
    sqlite3_exec(store, "DELETE FROM Locks; DELETE FROM Sessions", nullptr, nullptr, nullptr);
    sqlite3_close(store);
}

class EndingWithALostSession : public FreshProgramFolder
{
protected:
    // One program run of user Chef: `work` runs in the message loop; the run ends when the main
    // window's close ends the loop (a hang fails the test through its time limit).
    void runProgram(const std::function<void()>& work)
    {
        ScopedMessageScript boxes;
        qsizetype startBoxes = 0;
        AppHooks().shell.RunMessageLoop = [&] {
            F_TuloMain->show();
            QApplication::setActiveWindow(F_TuloMain);
            startBoxes = boxes->texts().size();
            QTimer::singleShot(0, F_TuloMain, work);
            return QApplication::exec();
        };
        {
            ModalScript user({[](QWidget* dialog) {
                dialog->findChild<QLineEdit*>("edUserName")->setText("Chef");
                dialog->findChild<QLineEdit*>("edPassword")->setText("geheim");
                dialog->findChild<QPushButton*>("btnOk")->click();
            }});
            EXPECT_EQ(ProgramStartup(), StartupOk);
        }
        boxTexts = boxes->texts().mid(startBoxes); // the questions of a first start left out
        AppHooks().shell.RunMessageLoop = [] { return 0; };
    }

    QStringList boxTexts; // the message boxes of the run
};

} // namespace

// A booked invoice's editor is open, a description typed, when the session is lost: the main
// window's close box, which its modal editor would make the toolkit drop, closes the editor with
// the one message naming the text, and ends the program.
TEST_F(EndingWithALostSession, TheMainWindowsCloseBoxEndsTheProgramOverAnOpenEditor)
{
    bool editorClosed = false;
    runProgram([&] {
        AppendRow(
            MandantDataPath, QStringLiteral("Kunden.DB"), {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}});
        AppendRow(MandantDataPath, QStringLiteral("Objekte.DB"),
            {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"}});
        const QString nr = AddBookedInvoice();
        ModalScript user{[](QWidget* modal) {
            auto* editor = qobject_cast<TF_RgEdit*>(modal);
            ASSERT_TRUE(editor);
            QMetaObject::invokeMethod(
                editor,
                [editor] {
                    QApplication::setActiveWindow(editor);
                    editor->EditBeschreibung->setFocus();
                    TypeFocused(QStringLiteral("Glas"));
                    DropAllSessions();
                    QWindowSystemInterface::handleCloseEvent(F_TuloMain->windowHandle());
                },
                Qt::QueuedConnection);
        }};
        // A program still running after a while has dropped the close: ended here.
        QTimer hang;
        hang.setSingleShot(true);
        QObject::connect(&hang, &QTimer::timeout, [] {
            ADD_FAILURE() << "the close box of the main window did nothing";
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            F_TuloMain->close();
        });
        hang.start(60000);
        AppHooks().sales.EditRechnung(nr);
        editorClosed = true;
        EXPECT_EQ(user.remaining(), 0);
    });
    EXPECT_TRUE(editorClosed);
    ASSERT_EQ(boxTexts.size(), 1) << boxTexts.join(u'|').toStdString();
    EXPECT_TRUE(boxTexts[0].contains(QStringLiteral("neu starten"))) << boxTexts[0].toStdString();
    EXPECT_TRUE(boxTexts[0].endsWith(QStringLiteral("„Glas“ wurde nicht gespeichert.")))
        << boxTexts[0].toStdString();
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("Chef")); // the program started anew
    Table header(MandantDataPath, QStringLiteral("Rechkopf.DB"));
    header.open();
    EXPECT_EQ(header.fieldByName(QStringLiteral("R_Beschreibung"))->asString(), QString());
}

// A pre-created window holds an edit: the customers' window with a name typed, when the session is
// lost. Its close box closes it with the one message naming the name (each close refused with the
// session's error before), and the main window's close box then ends the program without another.
TEST_F(EndingWithALostSession, APreCreatedWindowWithAnEditClosesAndTheProgramEnds)
{
    bool customersClosed = false;
    runProgram([&] {
        AppendRow(MandantDataPath, QStringLiteral("Kunden.DB"),
            {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster"}});
        CreateKundenForm();
        if (DataModule1->TabKunden->isActive())
            DataModule1->TabKunden->refresh();
        F_Kunden->show();
        F_Kunden->FormActivate();
        QApplication::setActiveWindow(F_Kunden);
        FindChildNamed<DbEdit>(F_Kunden, "DBEditK_Name1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        TypeFocused(QStringLiteral(" GmbH"));
        DropAllSessions();
        QWindowSystemInterface::handleCloseEvent(F_Kunden->windowHandle());
        customersClosed = QTest::qWaitFor([] { return !F_Kunden->isVisible(); });
        QWindowSystemInterface::handleCloseEvent(F_TuloMain->windowHandle());
    });
    EXPECT_TRUE(customersClosed);
    ASSERT_EQ(boxTexts.size(), 1) << boxTexts.join(u'|').toStdString();
    EXPECT_TRUE(boxTexts[0].contains(QStringLiteral("neu starten"))) << boxTexts[0].toStdString();
    EXPECT_TRUE(boxTexts[0].endsWith(QStringLiteral("Kunden: Name 1 „Muster GmbH“ wurde nicht gespeichert.")))
        << boxTexts[0].toStdString();
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("Chef")); // the program started anew
    Table customers(MandantDataPath, QStringLiteral("Kunden.DB"));
    customers.open();
    EXPECT_EQ(customers.fieldByName(QStringLiteral("K_Name1"))->asString(), QStringLiteral("Muster"));
}
