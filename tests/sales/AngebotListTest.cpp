/*
 * Drives the quotation list window through its buttons, keys and double clicks, and checks the
 * outcome in the stored tables, the recorded message boxes and replaced report and archive hooks.
 * The fixture stores three quotations; tests set marks in the table or take away a right, then
 * call window(), which refreshes the header table and builds the window once. Later calls return
 * that same window, so a test that wants a newly built one calls closeWindow() first. Modal
 * windows block their caller, so a ModalScript has to exist before the action that opens one.
 */
#include "AngEditFixture.h"
#include "core/data/RowValues.h"
#include "core/startup/Hooks.h"
#include "platform/report/ReportDesign.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/controls/DeferredClick.h"
#include "platform/ui/grid/DbGrid.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormFrame.h"
#include "sales/quotations/Angebot.h"
#include "sales/quotations/AngebotMenu.h"
#include "shell/main/MenuRegistry.h"
#include "support/ControlRoads.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <stdexcept>

namespace
{

const QString kAngNoMarks = QStringLiteral("Es sind keine Sätze markiert!");

// Quotations AN0001 to AN0003 (ids 1 to 3) with their lines; the list's tables open.
class AngebotListTest : public AngEditTest
{
protected:
    // The base fixture must run first, because addQuotation() and dm() rest on it. The three
    // quotations get two lines apiece, six in AngSatz.DB, and the delete test counts on that.
    void SetUp() override
    {
        AngEditTest::SetUp();
        for (int id = 1; id <= 3; ++id)
            addQuotation(id, QStringLiteral("AN000%1").arg(id), 2);
        for (Table* t : {dm().TabAngKopf, dm().TabAngSatz, dm().TabCalcIV, dm().TabPosArt})
            if (!t->isActive())
                t->open();
    }

    void TearDown() override
    {
        // The window goes before the base fixture is torn down, since it works on tables the
        // fixture provides.
        window_.reset();
        AngEditTest::TearDown();
    }

    // Builds the window on first use. The refresh comes first so that rows written through a
    // separate Table, as mark() does, are seen. FormActivate() is called by hand after show(), so
    // its work is done before a test touches the window.
    TF_Angebot& window()
    {
        if (!window_) {
            dm().TabAngKopf->refresh();
            window_ = std::make_unique<TF_Angebot>();
            window_->show();
            window_->FormActivate();
        }
        return *window_;
    }

    void closeWindow() { window_.reset(); }

    // Reads from Angkopf.DB by R_ID, not through the window, so that a check sees what was really
    // stored.
    static QVariant header(int id, const char* field)
    {
        return value(QStringLiteral("Angkopf.DB"), QStringLiteral("R_ID"), id, QString::fromLatin1(field));
    }

    // Sets the mark through a Table of its own. Call it before window(), whose refresh picks the
    // mark up. A failed ASSERT leaves just this helper, not the calling test.
    static void mark(int id)
    {
        Table t(MandantDataPath, QStringLiteral("Angkopf.DB"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("R_ID"), id));
        t.edit();
        t.fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(true);
        t.post();
    }

    // Replaces the whole mask in entry 21, so a second call gives back the right that the first
    // one took. The cast is needed because ~ and & work on int.
    static void withoutRight(quint8 bit) { CurrentUser.rights[21] = quint8(AllRightBits & ~bit); }

private:
    std::unique_ptr<TF_Angebot> window_;
};

TEST_F(AngebotListTest, MarksSetByKeysSurviveClosingTheList)
{
    TF_Angebot& w = window();
    DbGrid* grid = w.HeaderGrid;
    const int wahl = grid->columnIndexOfField(QStringLiteral("R_Selected"));
    const int name = grid->columnIndexOfField(QStringLiteral("R_KMatch"));
    // Taken before marking mode starts: the mark column then appears and the name column gives up
    // 40 pixels for it.
    const int width = grid->column(name).width;
    EXPECT_EQ(w.sortField(), QStringLiteral("R_Nr"));
    FindChildNamed<QToolButton>(&w, "sbtnSelect")->click();
    ASSERT_TRUE(w.markingMode());
    EXPECT_TRUE(grid->column(wahl).visible);
    EXPECT_EQ(grid->column(name).width, width - 40);
    // Marking starts on AN0001. J marks it and moves on, Space marks AN0002 and moves on, N passes
    // AN0003 by, which makes two marks.
    dm().TabAngKopf->first();
    QTest::keyClick(grid, Qt::Key_J); // 1
    QTest::keyClick(grid, Qt::Key_Space); // 2
    QTest::keyClick(grid, Qt::Key_N); // 3 stays unmarked
    EXPECT_EQ(w.countMarked(), 2);
    w.close();
    EXPECT_FALSE(w.markingMode());
    closeWindow();

    EXPECT_TRUE(header(1, "R_Selected").toBool());
    EXPECT_TRUE(header(2, "R_Selected").toBool());
    EXPECT_FALSE(header(3, "R_Selected").toBool());
    // closeWindow() has dropped the first window, so this is a new one that can know the two marks
    // from the table alone.
    EXPECT_EQ(window().countMarked(), 2);
}

TEST_F(AngebotListTest, BulkCommandsWithoutMarksSayNoneAreMarked)
{
    int archived = 0;
    // Counts calls instead of moving anything, so a command that went ahead without marks would
    // show up as a count above 0.
    AppHooks().accounts.StartAuslagerung
        = [&](const QString&, const QString&, const QString&, const QString&) { ++archived; };
    TF_Angebot& w = window();
    for (QPushButton* b : {w.btnDrucken, w.btnDelete, w.btnAblage}) {
        SCOPED_TRACE(b->objectName().toStdString());
        boxes->clear();
        // Each button starts outside marking mode and with an empty box log, so the single box
        // counted below belongs to that button.
        w.setMarkingMode(false);
        b->click();
        ASSERT_EQ(boxes->count(), 1);
        EXPECT_EQ(boxes->texts().at(0), kAngNoMarks);
    }
    EXPECT_EQ(archived, 0);
    EXPECT_EQ(rows(QStringLiteral("Angkopf.DB")), 3);
}

TEST_F(AngebotListTest, DeleteTakesTheMarkedQuotationsWithTheirLinesOnlyWithTheDeleteRight)
{
    mark(1);
    mark(3);
    // Without the right the handler refuses even when called.
    withoutRight(RightDelete);
    {
        TF_Angebot& w = window();
        EXPECT_FALSE(w.btnDelete->isVisibleTo(&w));
        // The button is hidden, so the handler is called directly to show that it checks the right
        // itself. No box means that it stops before asking.
        w.btnDeleteClick();
        EXPECT_EQ(boxes->count(), 0);
        EXPECT_EQ(rows(QStringLiteral("Angkopf.DB")), 3);
        closeWindow();
    }
    CurrentUser.rights[21] = AllRightBits;
    // The Yes answers the question; the second box reports the result.
    boxes->enqueue(MessageAnswer::Yes);
    window().btnDelete->click();
    ASSERT_EQ(boxes->count(), 2);
    EXPECT_EQ(boxes->texts().at(0),
        QStringLiteral("Es sind 2 Einträge markiert.\rMöchten Sie diese Angebote wirklich löschen?"));
    EXPECT_EQ(boxes->texts().at(1), QStringLiteral("Es wurden 2 Datensätze gelöscht."));
    // Of three headers and six lines, quotations 1 and 3 take two headers and four lines with
    // them, which leaves one header and two lines.
    EXPECT_EQ(rows(QStringLiteral("Angkopf.DB")), 1);
    EXPECT_TRUE(header(2, "R_ID").isValid());
    EXPECT_EQ(rows(QStringLiteral("AngSatz.DB")), 2);
}

TEST_F(AngebotListTest, ArchiveHandsTheQuotationTablesToTheMoveOnlyWithTheExportRight)
{
    mark(2);
    QStringList calls;
    // Joins the four table names of a call into one string, so the comparison below covers their
    // order as well as the number of calls.
    AppHooks().accounts.StartAuslagerung
        = [&](const QString& a, const QString& b, const QString& c, const QString& d) {
              calls << QStringList{a, b, c, d}.join(QLatin1Char(','));
          };
    withoutRight(RightExport);
    window().btnAblageClick();
    EXPECT_TRUE(calls.isEmpty());
    // Drops the window built without the right, so the next window() call builds one under the
    // full mask.
    closeWindow();
    CurrentUser.rights[21] = AllRightBits;
    window().btnAblage->click();
    EXPECT_EQ(calls, QStringList{QStringLiteral("Angkopf.DB,AngSatz.DB,Angkopf.DB,AngSatz.DB")});
    EXPECT_FALSE(window().markingMode());
}

TEST_F(AngebotListTest, EditorNeedsTheChangeRight)
{
    int opened = 0;
    withoutRight(RightChange);
    {
        // Should an editor open despite the lacking right, this closes it and counts it, so the
        // test fails on the count instead of hanging in a modal loop.
        ModalScript script{[&](QWidget* modal) {
            ++opened;
            modal->close();
        }};
        TF_Angebot& w = window();
        EXPECT_FALSE(w.btnEditor->isVisibleTo(&w));
        w.btnEditorClick();
        EXPECT_EQ(opened, 0);
    }
    closeWindow();
    CurrentUser.rights[21] = AllRightBits;
    QString nr;
    ModalScript script{[&](QWidget* modal) {
        nr = editor(modal)->header()->fieldByName(QStringLiteral("R_Nr"))->asString();
        modal->close();
    }};
    dm().TabAngKopf->refresh();
    window().HeaderGrid->setFocus();
    // The row is chosen after the window is built, so that neither the refresh nor the activation
    // can move the cursor off AN0003 again.
    dm().TabAngKopf->last();
    window().btnEditor->click();
    EXPECT_EQ(nr, QStringLiteral("AN0003"));
}

TEST_F(AngebotListTest, PrintRunUsesEachOwnFormOrTheBatchFormAndReportsFailuresPerQuotation)
{
    {
        Table t(MandantDataPath, QStringLiteral("Angkopf.DB"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("R_ID"), 2));
        t.edit();
        // With 0, quotation 2 names no form of its own and falls back to the batch form. Both ways
        // lead to ORM12001.QFD here.
        t.fieldByName(QStringLiteral("R_PrintFormNo"))->setAsInteger(0);
        t.post();
    }
    mark(1);
    mark(2);
    mark(3);
    QStringList printed;
    // The forms go to a stand-in, so the run is not stopped for want of a printer.
    const ReportOutputHandler before = SetReportOutputHandler([](Report&, bool) {});
    // Puts the previous handler back however the test ends, also when an ASSERT returns early.
    const auto restore = qScopeGuard([&before] { SetReportOutputHandler(before); });
    // Records id, preview flag and file name, so "1:0:ORM12001.QFD" is quotation 1 printed without
    // preview. Quotation 3 throws to show that one failure is reported and left out of the total.
    ReportEntries().PrintAngebotReport = [&](int id, bool preview, const QString& layout) {
        if (id == 3)
            throw std::runtime_error("Drucker weg");
        printed << QStringLiteral("%1:%2:%3").arg(id).arg(preview).arg(QFileInfo(layout).fileName());
    };
    TF_Angebot& w = window();
    dm().TabAngKopf->first();
    boxes->enqueue(MessageAnswer::Yes);
    w.btnDrucken->click();
    EXPECT_EQ(printed, QStringList({"1:0:ORM12001.QFD", "2:0:ORM12001.QFD"}));
    // Three boxes: the question, the error for quotation 3 and the total of two.
    ASSERT_EQ(boxes->count(), 3);
    EXPECT_EQ(boxes->texts().at(0),
        QStringLiteral("Es sind 3 Einträge markiert.\rMöchten Sie diese Angebote wirklich drucken?"));
    EXPECT_EQ(boxes->texts().at(1), QStringLiteral("Beim Drucken ist ein Fehler aufgetreten!"));
    EXPECT_EQ(boxes->texts().at(2), QStringLiteral("Es wurden 2 Datensätze gedruckt."));
    // Success raises the print count to 1 and removes the mark. The failed quotation keeps count 0
    // and its mark, so it is still selected for another run.
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(header(id, "R_Drucke").toInt(), 1);
        EXPECT_FALSE(header(id, "R_Selected").toBool());
    }
    EXPECT_EQ(header(3, "R_Drucke").toInt(), 0);
    EXPECT_TRUE(header(3, "R_Selected").toBool());
    EXPECT_FALSE(w.markingMode());
}

// Without a printer "Drucken" says so, as every document list does, before anything is printed:
// the quotation keeps its mark and its count of prints.
TEST_F(AngebotListTest, DruckenWithoutAPrinterSaysSo)
{
    if (UnreachablePrinterText().isEmpty())
        GTEST_SKIP() << "Hier ist ein Drucker eingerichtet.";
    mark(1);
    int reports = 0;
    // Throws the same text that the check before printing shows. The counter tells the two apart:
    // at 0, the message came from the check.
    ReportEntries().PrintAngebotReport = [&](int, bool, const QString&) {
        ++reports;
        throw std::runtime_error("Es ist kein Drucker eingerichtet.");
    };
    TF_Angebot& w = window();
    boxes->enqueue(MessageAnswer::Yes);
    QTest::mouseClick(w.btnDrucken, Qt::LeftButton);
    EXPECT_EQ(boxes->texts(),
        (QStringList{
            QStringLiteral("Es sind 1 Einträge markiert.\rMöchten Sie diese Angebote wirklich drucken?"),
            QStringLiteral("Es ist kein Drucker eingerichtet.")}));
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(header(1, "R_Drucke").toInt(), 0);
    EXPECT_TRUE(header(1, "R_Selected").toBool());
}

TEST_F(AngebotListTest, PreviewShowsTheQuotationOnItsOwnFormOutsideMarkingMode)
{
    QStringList shown;
    ReportEntries().PrintAngebotReport = [&](int id, bool preview, const QString& layout) {
        shown << QStringLiteral("%1:%2:%3").arg(id).arg(preview).arg(QFileInfo(layout).fileName());
    };
    TF_Angebot& w = window();
    dm().TabAngKopf->last();
    // The first double click previews quotation 3, the current row. The second falls in marking
    // mode and must add nothing, hence the single entry "3:1:…" with preview set.
    DoubleClickColumn(w.HeaderGrid, 0);
    w.setMarkingMode(true);
    DoubleClickColumn(w.HeaderGrid, 0);
    EXPECT_EQ(shown, QStringList{QStringLiteral("3:1:ORM12001.QFD")});
    EXPECT_EQ(header(3, "R_Drucke").toInt(), 0);
}

TEST_F(AngebotListTest, MenuHandlerOpensTheListOnlyWithTheViewRight)
{
    RegisterAngebotMenuActions();
    ASSERT_TRUE(HasMenuAction(QStringLiteral("sbtnAngeboteClick")));
    // Clears the view right along with the rest, so the action has to end in one message box and
    // no window.
    CurrentUser.rights[21] = 0;
    int shown = 0;
    {
        ModalScript script{[&](QWidget* modal) {
            ++shown;
            modal->close();
        }};
        MenuAction(QStringLiteral("sbtnAngeboteClick"))();
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(boxes->count(), 1);
    }
    CurrentUser.rights[21] = AllRightBits;
    QString caption;
    ModalScript script{[&](QWidget* modal) {
        caption = modal->windowTitle();
        modal->close();
    }};
    MenuAction(QStringLiteral("sbtnAngeboteClick"))();
    EXPECT_EQ(caption, QStringLiteral("Angebote"));
}

} // namespace

// A click on a text opens the pop-up editor (change right); a double click on the head or foot
// caption or on the foot text opens the head/foot chooser, and only that: the foot text's click
// waits for a second press. A double click on a text without the chooser is its click.
TEST_F(AngebotListTest, TextsOpenTheEditorOrTheHeadFootChooser)
{
    // Each row is one press on one control. An empty `opens` means that no modal window may
    // appear.
    const struct {
        const char* control;
        bool doubleClick;
        bool withRight;
        const char* opens; // objectNames of the modal windows shown, in order
    } cases[] = {{"MemoLineText", false, true, "F_DbRtf"}, {"MemoKopfText", false, true, "F_DbRtf"},
        {"MemoFussText", false, true, "F_DbRtf"}, {"MemoVorspann", false, true, "F_DbRtf"},
        {"MemoNachspann", false, true, "F_DbRtf"}, {"MemoNachspann", false, false, ""},
        {"LabelMemoKopfText", true, true, "F_RechHead"}, {"LabelMemoFussText", true, true, "F_RechHead"},
        {"MemoFussText", true, true, "F_RechHead"}, {"MemoFussText", true, false, ""},
        {"LabelMemoFussText", true, false, ""}, {"MemoKopfText", true, true, "F_DbRtf"},
        {"LabelMemoVorspann", true, true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + (c.doubleClick ? " double click" : " click")
            + (c.withRight ? "" : " without the right"));
        // The window stays open across the cases while the mask changes, so the handlers have to
        // read the right at the moment of the click.
        CurrentUser.rights[21] = AllRightBits;
        if (!c.withRight)
            withoutRight(RightChange);
        TF_Angebot& w = window();
        QWidget* control = w.findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr);
        if (auto* memo = qobject_cast<DbRichEdit*>(control)) {
            EXPECT_TRUE(memo->isDataReadOnly());
            // In a scroll area the viewport receives the mouse events, so the press has to go
            // there.
            control = memo->viewport();
        }
        BringPageForward(control);
        QStringList seen;
        const ModalScript::Step close = [&seen](QWidget* modal) {
            seen << modal->objectName();
            if (auto* button = modal->findChild<QToolButton*>(QStringLiteral("btnClose")))
                button->click();
            else
                modal->close();
        };
        // Two steps although at most one window is expected: a second one would be closed too and
        // show up in `seen`, failing the comparison.
        ModalScript script({close, close});
        if (c.doubleClick)
            DoubleClickAt(control, QPoint(5, 5));
        else
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
        // A click that waits for a second press opens its editor once the wait is over.
        const auto* click = w.findChild<DeferredClick*>();
        ASSERT_NE(click, nullptr);
        // The foot text's single click opens F_DbRtf only during this wait. After a double click
        // the wait shows that no late editor follows the chooser.
        EXPECT_TRUE(QTest::qWaitFor([click] { return !click->isWaiting(); }, kLoopHangMs));
        EXPECT_EQ(seen.join(u','), QString::fromLatin1(c.opens));
    }
}
