/*
 * Tests the viewer window for bought-in services against a real table: its display, deletion, the
 * menu action that opens it, and the list print. The fixture supplies one object and full rights,
 * books rows straight into the data module's table and then opens the window over that same table,
 * so window and test look at one current row and one state. Message boxes are answered from a
 * script and their texts compared. The window has to go before its table is closed, and both
 * before the base fixture is torn down.
 */
#include "LieferantWindowFixture.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesCosts.h"
#include "masterdata/articles/Fremdleist.h"
#include "masterdata/articles/FremdleistMenu.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/main/MenuRegistry.h"

#include <QLabel>

#include <memory>

namespace
{

// A fresh client with one object and the right of the incoming invoices, whose lines the
// bought-in services are.
class FremdleistWindowTest : public LieferantWindowTest
{
protected:
    void SetUp() override
    {
        LieferantWindowTest::SetUp();
        // Entry 27 is the one the tests below lower, to 63 without RightDelete or to 0, to provoke
        // the refusals.
        CurrentUser.rights[27] = 63;
        // Services refer to the object by O_ID 5; the window shows its number 13 and its name
        // SCHULE instead. Keeping the two numbers different exposes a mix-up of key and number.
        addRow(QStringLiteral("Objekte.DB"), {{"O_ID", 5}, {"O_Nr", 13}, {"O_Match", "SCHULE"}});
        dm().TabLUObjekt->refresh();
    }

    void TearDown() override
    {
        if (form_)
            form_.reset();
        CloseFremdLeist(dm());
        LieferantWindowTest::TearDown();
    }

    Table* fremd() { return dm().TabFremdLeist; }

    // A bought-in service of the object, booked as an incoming invoice's line books it.
    void bookFremdleist(const QString& invoice, const QString& text, int gebucht)
    {
        // ASSERT in a void helper returns from the helper alone; the calling test runs on. The
        // table stays open afterwards.
        ASSERT_TRUE(OpenFremdLeist(dm()));
        fremd()->append();
        fremd()->fieldByName(QStringLiteral("S_ObjID"))->setAsInteger(5);
        fremd()->fieldByName(QStringLiteral("R_Nr"))->setAsString(invoice);
        fremd()->fieldByName(QStringLiteral("S_Kurztext"))->setAsString(text);
        fremd()->fieldByName(QStringLiteral("S_Brutto"))->setAsFloat(119);
        fremd()->fieldByName(QStringLiteral("S_Gebucht"))->setAsInteger(gebucht);
        fremd()->post();
    }

    // Each call replaces the window: the new one is built first, then the assignment destroys the
    // old one, so a reference from an earlier call is dead.
    TF_Fremdleist& viewer()
    {
        if (!fremd()->isActive())
            OpenFremdLeist(dm());
        form_ = std::make_unique<TF_Fremdleist>();
        form_->show();
        // Called directly, so the activation code runs without depending on the window system
        // giving the window focus.
        form_->FormActivate();
        return *form_;
    }

private:
    std::unique_ptr<TF_Fremdleist> form_;
};

} // namespace

TEST_F(FremdleistWindowTest, ServiceOfAnObjectIsShownAndTheViewerStartsNoRowOfItsOwn)
{
    bookFremdleist(QStringLiteral("ER-100"), QStringLiteral("Dachrinne reinigen"), 0);
    // A new row of the data module starts without object; the booking fills it in.
    EXPECT_EQ(fremd()->fieldByName(QStringLiteral("S_ObjID"))->asInteger(), 5);
    TF_Fremdleist& w = viewer();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Fremdleistungen"));
    ASSERT_EQ(fremd()->recordCount(), 1);
    EXPECT_EQ(fremd()->fieldByName(QStringLiteral("ObjNr"))->asInteger(), 13);
    EXPECT_EQ(fremd()->fieldByName(QStringLiteral("ObjName"))->asString(), QStringLiteral("SCHULE"));
    // The count is padded to five characters, here four spaces and the digit.
    EXPECT_EQ(w.lbRecordCount->text(), QStringLiteral("    1"));

    // Neither the navigator nor the grid's Insert key starts a row without an object.
    EXPECT_FALSE(w.DBNavigator->isButtonVisible(DbNavigator::Insert));
    EXPECT_FALSE(w.DBNavigator->btnClick(DbNavigator::Insert));
    w.Grid->setFocus();
    QTest::keyClick(w.Grid, Qt::Key_Insert);
    EXPECT_EQ(fremd()->state(), dsBrowse);
    EXPECT_EQ(fremd()->recordCount(), 1);
    EXPECT_EQ(CountRecordsWhere(kTuloDB, QStringLiteral("Fremdlst.DB"), QStringLiteral("S_ObjID"), 0), 0);
}

TEST_F(FremdleistWindowTest, DeletingAsksOnlyForUnbilledRowsAndNeedsTheDeleteRight)
{
    const QString unbilledQuestion
        = QStringLiteral("Der Satz wurde noch nicht in eine Rechnung übernommen?\rTrotzdem löschen?");
    const QString noRight = QStringLiteral("Sie haben keine Berechtigung zum Löschen der Daten.");
    struct Case {
        const char* name;
        int gebucht;
        quint8 rights;
        MessageAnswer answer;
        QStringList boxes;
        int left;
    };
    // gebucht 0 means not yet billed and brings the question; 4711 stands for a billed row. The
    // last case uses a billed row so that the refusal is the sole box expected.
    const Case cases[] = {
        {"unbilled, No", 0, 63, MessageAnswer::No, {unbilledQuestion}, 1},
        {"unbilled, Yes", 0, 63, MessageAnswer::Yes, {unbilledQuestion}, 0},
        {"billed", 4711, 63, MessageAnswer::Yes, {}, 0},
        {"no delete right", 4711, 63 & ~RightDelete, MessageAnswer::Yes, {noRight}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bookFremdleist(QStringLiteral("ER-1"), QStringLiteral("Reinigung"), c.gebucht);
        CurrentUser.rights[27] = c.rights;
        TF_Fremdleist& w = viewer();
        boxes->clear();
        boxes->enqueue(c.answer);
        w.DBNavigator->btnClick(DbNavigator::Delete);
        EXPECT_EQ(boxes->texts(), c.boxes);
        EXPECT_EQ(fremd()->recordCount(), c.left);
        // Cases that keep their row would spoil the next count. The rows are deleted by table
        // name, so the open table needs the refresh to notice.
        DeleteFilteredRecords(kTuloDB, QStringLiteral("Fremdlst.DB"), QStringLiteral("S_ID>0"));
        fremd()->refresh();
    }
}

TEST_F(FremdleistWindowTest, MenuOpensTheViewerModallyAndClosesTheTableAfterwards)
{
    bookFremdleist(QStringLiteral("ER-7"), QStringLiteral("Glasreinigung"), 0);
    // Booking left the table open; closing it makes the menu action open it itself.
    CloseFremdLeist(dm());
    RegisterFremdleistMenuActions();
    bool ran = false;
    // The script must exist before the action starts, because the action blocks until the modal
    // window closes. The flag proves that the step ran at all.
    ModalScript step({[&](QWidget* modal) {
        ran = true;
        EXPECT_EQ(modal->objectName(), QStringLiteral("F_Fremdleist"));
        EXPECT_EQ(fremd()->recordCount(), 1);
        modal->close();
    }});
    MenuAction(QStringLiteral("Fremdleistungen1Click"))();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(F_Fremdleist.isNull());
    EXPECT_FALSE(fremd()->isActive());

    CurrentUser.rights[27] = 0;
    boxes->clear();
    MenuAction(QStringLiteral("Fremdleistungen1Click"))();
    EXPECT_EQ(
        boxes->texts(), QStringList{QStringLiteral("Sie haben keine Berechtigung für diese Funktion.")});
    EXPECT_FALSE(fremd()->isActive());
}

TEST_F(FremdleistWindowTest, ListPrintShowsTheServicesWithTheirObject)
{
    bookFremdleist(QStringLiteral("ER-100"), QStringLiteral("Dachrinne reinigen"), 0);
    bookFremdleist(QStringLiteral("ER-101"), QStringLiteral("Laub entsorgen"), 1);
    addListVariant(51001, CreateTQR_Fremdlst01);
    TF_Fremdleist& w = viewer();
    ModalScript choose({ChooseFirstVariant()});
    w.sbtnPrintClick(1);
    ASSERT_EQ(outputs, 1);
    const QString text = pages.join(QString());
    // SCHULE appears in neither booking, so finding it shows that the print looked up the object.
    for (const char* expected :
        {"Fremdleistungen", "ER-100", "Dachrinne reinigen", "Laub entsorgen", "SCHULE"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << text.toStdString();
}
