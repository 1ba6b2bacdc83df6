/*
 * Drives the report window and the archive window through their handlers, keys and mouse, and
 * checks message boxes, modal windows and tables. Answers to message boxes are queued in boxes
 * before the step that asks, and boxes keeps the texts shown, so a wrong order of questions fails
 * the comparison. Modal windows block the call that opens them; ModalScript, ModalTitleOf and
 * ModalClassOf therefore handle them from inside that call. The tests open the window's tables
 * before they use its data and close them at the end. The user's rights are global state, set in
 * SetUp and put back in TearDown.
 */
#include "BerichtFixture.h"
#include "ModalTitle.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "planning/PlanningMenu.h"
#include "planning/reports/BerAblage.h"
#include "planning/reports/BerText.h"
#include "planning/reports/Bericht.h"
#include "planning/reports/BerichtArchive.h"
#include "planning/reports/BerichtBooking.h"
#include "planning/reports/BerichtMarkPanel.h"
#include "planning/reports/BerichtMarks.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/planning/KberichtReports.h"
#include "shell/main/MenuRegistry.h"
#include "support/HookRestore.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// The control-report window: its commands by right, and print, delete and archive of marked heads.

namespace
{

// AppHooks is restored too, because tests here replace the hook that rolls the fixed dates and
// register the planning menu.
const bool kBerichtWindowHooksRestored = RestoreAfterEachTest(ReportEntries(), AppHooks());

} // namespace

class BerichtWindowTest : public BerichtFixture
{
protected:
    void SetUp() override
    {
        BerichtFixture::SetUp();
        RegisterKberichtReports();
        addObjekt(1, "LINDENHOF", 2);
        addRow(QStringLiteral("QrFrmDef.DB"),
            {{"QF_ID", 27001}, {"Q_FormType", 27000}, {"Q_SelectGroup", 27000}, {"Q_Protect", false},
                {"Q_Filename", "ORM27001.QFD"}, {"Q_Comment", "gezählt"}});
        writeLayout(*CreateTQRKbericht2(), 27001);
        // With 63 the window shows its full set of commands, as the last row of the rights table
        // confirms.
        CurrentUser.rights[kBerichtFunction] = 63;
    }

    void TearDown() override
    {
        // CurrentUser is global, so without this the rights would carry over into later tests.
        CurrentUser = TUserRecord();
        BerichtFixture::TearDown();
    }

    // Two services of one object with one print date: a single head with two lines. Later messages
    // therefore speak of 1 report but 2 report lines.
    static void bookTwoLines()
    {
        BerichtBooking booking;
        for (const int taetigNr : {7, 8}) {
            BerichtExecution e;
            e.objektNr = 1;
            e.taetigNr = taetigNr;
            e.modus = 2;
            e.tourDate = QDate(2026, 5, 4);
            e.printDate = QDate(2026, 6, 1);
            booking.book(e);
        }
    }
};

TEST_F(BerichtWindowTest, CommandsFollowTheRights)
{
    // The combined commands need both rights: delete and export without print give D and A, but
    // neither L nor B. Select appears as soon as there is a command that works on marks.
    const struct {
        int rights;
        const char* shown; // first letters: C create, P print, D delete, A archive, L print+delete,
                           // B print+archive, S select, Z texts
    } cases[] = {
        {RightView, ""},
        {RightView | RightPrint, "PS"},
        {RightView | RightDelete | RightExport, "DAS"},
        {RightView | RightCreate | RightChange, "CZ"},
        {63, "CPDALBSZ"},
    };
    for (const auto& c : cases) {
        CurrentUser.rights[kBerichtFunction] = c.rights;
        // Built anew for each case, after the rights are set, so the buttons reflect this case
        // alone.
        TF_Bericht form;
        QString shown;
        const std::pair<char, QPushButton*> buttons[] = {{'C', form.btnCreateBer}, {'P', form.sbtnPrint},
            {'D', form.sbtnDelete}, {'A', form.sbtnAblage}, {'L', form.sbtnPrintDel},
            {'B', form.sbtnPrintAbl}, {'S', form.btnSelect}, {'Z', form.btnEdTexte}};
        for (const auto& [letter, button] : buttons)
            if (!button->isHidden())
                shown += QLatin1Char(letter);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.rights;
    }
}

TEST_F(BerichtWindowTest, PrintAndArchiveAsksPrintsAndMovesTheMarkedReport)
{
    bookTwoLines();
    setCompanyTexts({{"F_AutoSichernAblage", false}}); // the backup is offered, not made
    TF_Bericht form;
    form.openTables();

    // The argument 4 runs print and archive in one go. Without marks it ends at the message and
    // does not switch to mark mode.
    form.sbtnPrintClick(4);
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Es sind keine Sätze markiert!")});
    EXPECT_FALSE(form.markMode());

    boxes->clear();
    SetAllBerichtMarks(kTuloDB, true);
    // Yes starts the run, Ok closes the print result and No declines the backup. The fourth box
    // only reports and has no answer queued.
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::No});
    form.sbtnPrintClick(4);
    EXPECT_EQ(boxes->texts(),
        (QStringList{
            QStringLiteral("Es sind 1 Berichte markiert\nMöchten Sie diese Kontrollberichte wirklich "
                           "drucken und auslagern"),
            QStringLiteral("Es wurden 1 Berichte gedruckt."),
            QStringLiteral("Sie sollten vor der Datenübertragung eine Datensicherung vornehmen!\nMöchten Sie "
                           "jetzt die Daten sichern?"),
            QStringLiteral("Es wurden 2 Berichtssätze in die Datenablage überstellt.")}));
    EXPECT_EQ(outputs, 1);
    EXPECT_EQ(count(kTuloDB, kBerKopf), 0);
    EXPECT_EQ(count(kAblageDB, kBerSatz), 2);
    // The archived head carries the printed flag, so the print was recorded before the head was
    // moved.
    EXPECT_EQ(value(kAblageDB, kBerKopf, QStringLiteral("B_ObjektNr=1"), "B_Gedruckt").toInt(), 1);
    form.closeTables();
}

TEST_F(BerichtWindowTest, FirstTextEditMakesTheSingleRow)
{
    ASSERT_EQ(count(kTuloDB, QStringLiteral("BerText.db")), 0);
    EnsureBerTextRow();
    // The second call must find the row of the first and add none.
    EnsureBerTextRow();
    EXPECT_EQ(count(kTuloDB, QStringLiteral("BerText.db")), 1);
    EXPECT_EQ(value(kTuloDB, QStringLiteral("BerText.db"), QStringLiteral("ID=1"), "ID").toInt(), 1);

    // The window's button opens the text editor.
    TF_Bericht form;
    // The click returns only after the editor has closed, so the title is read while the click is
    // still running.
    EXPECT_EQ(ModalTitleOf([&form] { form.btnEdTexte->click(); }),
        QStringLiteral("Berichts-Zusatztexte bearbeiten"));
}

TEST_F(BerichtWindowTest, CreationTakesTheDayListsOverAndThenRollsTheFixedDates)
{
    setCompanyTexts({{"F_AutoSichernKontroll", false}});
    const int tour = addTourDay(QDate(2026, 5, 4), 3, 1);
    addActivity(tour, 1, 7, kBerStateDone);
    addActivity(tour, 1, 8, kBerStateSkipped);
    int rolled = 0;
    // Counts the calls in place of the real rolling of the dates.
    AppHooks().planning.RollFixTermine = [&] { ++rolled; };
    TF_Bericht form;
    form.openTables();

    // A No to the first question ends everything: no lines and no rolling.
    boxes->enqueue({MessageAnswer::No});
    form.btnCreateBerClick();
    EXPECT_EQ(rolled, 0);
    EXPECT_EQ(count(kTuloDB, kBerSatz), 0);

    boxes->clear();
    // Yes creates the reports, No declines the backup. Declining it does not stop the take-over.
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No});
    form.btnCreateBerClick();
    EXPECT_EQ(boxes->texts(),
        (QStringList{
            QStringLiteral("Jetzt Berichte erstellen?\rEs wurden noch keine Arbeitszeitdaten erfasst!"),
            QStringLiteral("Sie sollten vor der Datenübertragung eine Datensicherung vornehmen!\nMöchten Sie "
                           "jetzt die Daten sichern?"),
            QStringLiteral("Es wurden 2 Datensätze in die Berichtsdatei übernommen.")}));
    // Rolled once for the run, not once per activity taken.
    EXPECT_EQ(rolled, 1);
    EXPECT_EQ(count(kTuloDB, kBerSatz), 2);
    EXPECT_EQ(form.TabBerKopf()->isActive(), true);
    form.closeTables();
}

TEST_F(BerichtWindowTest, MenuHandlersOpenTheWindowsOnlyWithTheirRights)
{
    // Starting from an empty registry, the handlers found below can only come from the
    // registration that follows.
    ClearMenuActions();
    RegisterPlanningMenuActions();
    ASSERT_TRUE(AppHooks().planning.ShowOpenlistForm.isSet());
    const struct {
        const char* handler;
        int function;
        const char* title;
    } cases[] = {{"btnBerichtClick", kBerichtFunction, "Kontrollberichte"},
        {"BerichtsAblageClick", kBerAblageFunction, "Kontrollberichte [Ablage]"}};
    for (const auto& c : cases) {
        const QString handler = QString::fromLatin1(c.handler);
        ASSERT_TRUE(HasMenuAction(handler)) << c.handler;
        CurrentUser.rights[c.function] = 0;
        boxes->clear();
        QStringList titles;
        {
            // Without rights no window may open. The script is there to record and close one if it
            // did, which would otherwise block the test; its list must stay empty while one
            // message box appears. The block removes it before the next script is set up.
            ModalScript script{[&](QWidget* modal) {
                titles << modal->windowTitle();
                modal->close();
            }};
            MenuAction(handler)();
            EXPECT_TRUE(titles.isEmpty()) << c.handler;
            EXPECT_EQ(boxes->count(), 1) << c.handler;
        }
        // The same handler with full rights: now the window opens, and its title is the one entry
        // in the list.
        CurrentUser.rights[c.function] = 63;
        ModalScript script{[&](QWidget* modal) {
            titles << modal->windowTitle();
            modal->close();
        }};
        MenuAction(handler)();
        EXPECT_EQ(titles, QStringList{QString::fromUtf8(c.title)});
    }
    ClearMenuActions();
}

TEST_F(BerichtWindowTest, MarkGridKeysMarkUnmarkAndToggle)
{
    addObjekt(2, "ZWEI", 1);
    addObjekt(3, "DREI", 1);
    // Heads are kept per object, so three objects give three rows to mark.
    for (const int nr : {1, 2, 3}) {
        BerichtBooking booking;
        BerichtExecution e;
        e.objektNr = nr;
        e.taetigNr = 7;
        e.tourDate = QDate(2026, 5, 4);
        e.printDate = QDate(2026, 6, 1);
        booking.book(e);
    }
    TF_Bericht form;
    form.openTables();
    form.show();
    form.setMarkMode(true);
    DbGrid* grid = form.PanelMark->DBGridMark;
    // Reads the marks from the table and not from the grid, so a key that changed only the display
    // would fail. Sorted by object number, "JNN" means that object 1 alone is marked.
    const auto marks = [] {
        QString text;
        Table heads(kTuloDB, kBerKopf);
        heads.setIndexFieldNames(QStringLiteral("B_ObjektNr"));
        heads.open();
        for (heads.first(); !heads.eof(); heads.next())
            text += RowValue::Bool(heads, "B_Selected") ? QLatin1Char('J') : QLatin1Char('N');
        return text;
    };
    // J marks, Space toggles, N unmarks; each moves down, the last row stays current.
    const struct {
        Qt::Key key;
        // Traced: J marks row 1 and moves to 2, Space marks 2 and moves to 3, J and N change 3 and
        // stay there. Up goes to 2 without changing it, Return toggles 2 off and moves to 3, and X
        // does nothing.
        const char* marks;
    } steps[] = {{Qt::Key_J, "JNN"}, {Qt::Key_Space, "JJN"}, {Qt::Key_J, "JJJ"}, {Qt::Key_N, "JJN"},
        {Qt::Key_Up, "JJN"}, {Qt::Key_Return, "JNN"}, {Qt::Key_X, "JNN"}};
    for (const auto& s : steps) {
        QTest::keyClick(grid, s.key);
        EXPECT_EQ(marks(), QString::fromLatin1(s.marks)) << s.key;
    }
    // A click on a row toggles that row.
    const struct {
        int row;
        // Starts from the "JNN" the keys left: row 0 goes off, row 2 on and off again, and row 1
        // on.
        const char* marks;
    } clicks[] = {{0, "NNN"}, {2, "NNJ"}, {2, "NNN"}, {1, "NJN"}};
    for (const auto& c : clicks) {
        ClickCell(grid, c.row, grid->columnAt(20));
        EXPECT_EQ(marks(), QString::fromLatin1(c.marks)) << "row " << c.row;
    }
    // Closing ends the mark mode but leaves the marks in the table, so object 2 is still selected.
    form.close();
    EXPECT_FALSE(form.markMode());
    EXPECT_EQ(CountSelectedBerKopf(kTuloDB), 1);
    form.closeTables();
}

TEST_F(BerichtWindowTest, PreviewOfAHeadWithoutLinesOnlyTellsSo)
{
    TF_Bericht form;
    form.openTables();
    form.show();
    // The double click is sent to a position in the grid, which needs the window on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Nothing was booked in this test, so the grid is empty and a fixed point is used instead of a
    // cell.
    DoubleClickAt(form.GridBerkopf->viewport(), QPoint(20, 10));
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Es wurden keine passenden Datensätze gefunden!")});
    EXPECT_EQ(outputs, 0);
    form.closeTables();
}

namespace
{

std::function<void()> ClickOn(QWidget* target, QPoint at)
{
    // Returns the click instead of making it, so that ModalClassOf can run it and catch the window
    // it opens.
    return [target, at] { QTest::mouseClick(target, Qt::LeftButton, {}, at); };
}

std::function<void()> ClickInside(QWidget* target)
{
    // The centre is worked out here and not at the click, so the target must already have its
    // final size when the gesture is built.
    return ClickOn(target, target->rect().center());
}

// A point of the frame that is on none of its children.
std::function<void()> ClickOnFrameEdge(QWidget* frame)
{
    return ClickOn(frame, QPoint(2, frame->height() - 2));
}

std::function<void()> DoubleClickFirstRow(DbGrid* grid)
{
    // Here the column is looked up when the gesture runs, not when it is built.
    return [grid] { DoubleClickCell(grid, 0, grid->columnAt(20)); };
}

// A mouse action with a name for the failure text and the window class it must lead to.
struct Gesture {
    const char* name;
    std::function<void()> act;
    QString opens; // the class of the modal window it opens
};

} // namespace

TEST_F(BerichtWindowTest, MouseOpensThePreviewsPrintFormsAndTheTextEditors)
{
    bookTwoLines();
    TF_Bericht form;
    form.openTables();
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Reached by its object name; the gesture list below dereferences it, so a missing panel stops
    // the test here.
    QWidget* textPanel = form.findChild<QFrame*>(QStringLiteral("PanelKontrollText"));
    ASSERT_NE(textPanel, nullptr);
    // Built after the window is shown and active, since the click positions come from the laid-out
    // widgets. Label, text and the bare panel edge must lead to the same editor.
    const Gesture gestures[] = {
        {"head", DoubleClickFirstRow(form.GridBerkopf), QStringLiteral("TF_SelForm")},
        {"control text label", ClickInside(form.LabelKontrollText), QStringLiteral("TF_DbRtf")},
        {"control text", ClickInside(form.DBREKontrollText->viewport()), QStringLiteral("TF_DbRtf")},
        {"control text panel", ClickOnFrameEdge(textPanel), QStringLiteral("TF_DbRtf")},
    };
    for (const auto& g : gestures)
        EXPECT_EQ(ModalClassOf(g.act), g.opens) << g.name;

    // The head and foot texts, in the window the additional-text button opens; the first edit
    // makes the single row the texts are kept in.
    ASSERT_EQ(count(kTuloDB, QStringLiteral("BerText.db")), 0);
    QStringList opened;
    // Runs while the texts window is open. The editors opened from it are a second level of modal
    // windows, each handled by ModalClassOf before the next gesture.
    ModalScript texts{[&opened](QWidget* modal) {
        auto* w = qobject_cast<TF_EdBerTxt*>(modal);
        ASSERT_NE(w, nullptr);
        // Built inside the script, because the window and its widgets exist only while it is open.
        const Gesture textGestures[] = {
            {"head label", ClickInside(w->LabelHead), QStringLiteral("TF_DbRtf")},
            {"head text", ClickInside(w->EditHead), QStringLiteral("TF_DbRtf")},
            {"head panel", ClickOnFrameEdge(w->EditHead->parentWidget()), QStringLiteral("TF_DbRtf")},
            {"foot label", ClickInside(w->LabelFoot), QStringLiteral("TF_DbRtf")},
            {"foot text", ClickInside(w->EditFoot), QStringLiteral("TF_DbRtf")},
            {"foot panel", ClickOnFrameEdge(w->EditFoot->parentWidget()), QStringLiteral("TF_DbRtf")},
        };
        for (const auto& g : textGestures)
            opened << QString::fromLatin1(g.name) + "=" + ModalClassOf(g.act);
        // Lets the click that opened the window return; without it the test would hang there.
        modal->close();
    }};
    QTest::mouseClick(form.btnEdTexte, Qt::LeftButton);
    // Zero means the script was used up, so the window really opened.
    EXPECT_EQ(texts.remaining(), 0);
    EXPECT_EQ(opened,
        (QStringList{"head label=TF_DbRtf", "head text=TF_DbRtf", "head panel=TF_DbRtf",
            "foot label=TF_DbRtf", "foot text=TF_DbRtf", "foot panel=TF_DbRtf"}));
    // Six visits to the editor still leave a single row.
    EXPECT_EQ(count(kTuloDB, QStringLiteral("BerText.db")), 1);
    form.closeTables();
}

TEST_F(BerichtWindowTest, ArchiveWindowPrintsTheMarkedArchivedReports)
{
    bookTwoLines();
    SetAllBerichtMarks(kTuloDB, true);
    ASSERT_EQ(RemoveMarkedBerichte(true), 2);
    // Clears the marks in the archive, so the first print attempt below has nothing to work on.
    SetAllBerichtMarks(kAblageDB, false);
    TF_BerAblage form;
    form.openTables();

    // A double click on an archived head opens the print-form choice of its preview.
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The choice of a print form is part of the preview, so it appears before anything is printed.
    EXPECT_EQ(ModalClassOf(DoubleClickFirstRow(form.GridBerkopf)), QStringLiteral("TF_SelForm"));

    form.btnPrintClick();
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Es sind keine Objekte markiert!")});

    boxes->clear();
    SetAllBerichtMarks(kAblageDB, true);
    // One answer for the question; the closing message with the count has none queued.
    boxes->enqueue({MessageAnswer::Yes});
    form.btnPrintClick();
    EXPECT_EQ(boxes->texts(),
        (QStringList{QStringLiteral(
                         "Es sind 1 Objekte markiert\nMöchten Sie diese Kontrollberichte wirklich drucken?"),
            QStringLiteral("Es wurden 1 Kontrollberichte gedruckt.")}));
    EXPECT_EQ(outputs, 1);
    EXPECT_EQ(CountSelectedBerKopf(kAblageDB), 0);
    // One output, but both lines of the report are marked as printed, and the head has lost its
    // mark.
    EXPECT_EQ(count(kAblageDB, kBerSatz, QStringLiteral("B_State=5")), 2);
    form.closeTables();
}
