// The delivery-note editor on a real client: notes by hand and for planning entries, the number
// given back by an empty note, the stock booked by its lines and the pasted line.
#include "EditorSteps.h"
#include "LieferscheinFixture.h"
#include "core/documents/Nummern.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

namespace
{

using LieferscheinEdit = LieferscheinFixture;

} // namespace

// Follows a new note from its number through object, customer and article line to the stored
// header, line and stock. The editor runs modally inside EditLieferschein, so the script has to be
// in place before that call and the tables are checked after it returns.
TEST_F(LieferscheinEdit, NoteByHandTakesObjectAndCustomerAndBooksTheArticleFromStock)
{
    // Next number 41 in the format LS-00000 has to come out as LS-00041.
    setCompany({{"F_NextNr04", 41}, {"F_FormatNr04", "LS-00000"}});
    QString title;
    // The steps are used up in order: the editor first, then one picker for each chooseObject call
    // and one for lineArticle. Another picker call in the editor step needs its own pick at the
    // matching place.
    ModalScript script{inEditor([&](TF_LSEdit* ed) {
                           title = ed->windowTitle();
                           EXPECT_TRUE(ed->chooseObject());
                           // The same object again brings back a customer the note lacks.
                           Table* h = ed->header();
                           h->edit();
                           // Clearing the customer makes the second choice of object 7 provable:
                           // R_KundenNr can only be 12 at the end if that choice filled it again.
                           h->fieldByName(QStringLiteral("R_KundenNr"))->setAsInteger(0);
                           h->post();
                           EXPECT_TRUE(ed->chooseObject());
                           ed->lineArticle(false);
                           Table* l = ed->lines();
                           l->edit();
                           // The quantity set here drives the later checks: 3 at 10.0 each gives
                           // the net 30.0, and the stock falls by 3.
                           l->fieldByName(QStringLiteral("S_Menge"))->setAsFloat(3);
                           l->post();
                           ed->close();
                       }),
        pick(QStringLiteral("O_Nr"), 7), pick(QStringLiteral("O_Nr"), 7), pick(QStringLiteral("A_ID"), 5)};
    const int id = EditLieferschein(QString(), 0, false, 0, 0);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(title, QStringLiteral("Lieferschein erfassen"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(value("LSkopf.DB", "R_ID", id, "R_Nr").toString(), QStringLiteral("LS-00041"));
    EXPECT_EQ(value("LSkopf.DB", "R_ID", id, "R_ObjektNr").toInt(), 7);
    EXPECT_EQ(value("LSkopf.DB", "R_ID", id, "R_KundenNr").toInt(), 12);
    EXPECT_EQ(value("LSkopf.DB", "R_ID", id, "R_LsTyp").toInt(), 0);
    EXPECT_EQ(value("LSkopf.DB", "R_ID", id, "R_CreatorID").toInt(), 0);
    EXPECT_FALSE(value("LSkopf.DB", "R_ID", id, "R_AutoLS").toBool());
    EXPECT_NEAR(value("LSkopf.DB", "R_ID", id, "R_Netto").toDouble(), 30.0, 0.005);
    // Three of A5 left the stock (the object's copy took them from the central article).
    EXPECT_DOUBLE_EQ(stockA5(), 17.0);
    Table lines(MandantDataPath, QStringLiteral("LSsatz.DB"));
    lines.open();
    ASSERT_TRUE(lines.locate(QStringLiteral("S_Ref"), id));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_Origin"))->asInteger(), 3);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_QuellNr"))->asString(), QStringLiteral("manuell"));
    // S_OldMenge ends equal to the quantity that was booked out of the stock.
    EXPECT_DOUBLE_EQ(lines.fieldByName(QStringLiteral("S_OldMenge"))->asFloat(), 3.0);
}

// Runs the same path for two kinds of planning source; type and creator id go in as arguments and
// must come back in R_LsTyp and R_CreatorID, with R_AutoLS set by the third argument.
TEST_F(LieferscheinEdit, NoteForAPlanningEntryRecordsItsSourceAndReturnsItsId)
{
    const struct {
        int lsTyp;
        int creatorId;
    } cases[] = {{1, 55}, {2, 44}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lsTyp);
        // Starts at 0, which no stored note here returns, so a step that never ran cannot match
        // the id checked below.
        int shownId = 0;
        bool linesFocused = false;
        ModalScript script{inEditor([&](TF_LSEdit* ed) {
            shownId = ed->header()->fieldByName(QStringLiteral("R_ID"))->asInteger();
            // hasFocus is true only in the active window, while focusWidget also names the grid
            // when the window is not active, so either one counts.
            linesFocused = ed->Grid->hasFocus() || ed->focusWidget() == ed->Grid;
            EXPECT_EQ(
                ed->header()->fieldByName(QStringLiteral("R_OMatch"))->asString(), QStringLiteral("HAUS7"));
            // The note needs a line to be kept; a new one closed without lines is dropped and
            // yields 0.
            ASSERT_TRUE(ed->fillFromService(3));
            ed->close();
        })};
        const int id = EditLieferschein(QString(), 7, true, c.lsTyp, c.creatorId);
        EXPECT_EQ(script.remaining(), 0);
        ASSERT_GT(id, 0);
        EXPECT_EQ(id, shownId);
        EXPECT_TRUE(linesFocused);
        EXPECT_EQ(value("LSkopf.DB", "R_ID", id, "R_LsTyp").toInt(), c.lsTyp);
        EXPECT_EQ(value("LSkopf.DB", "R_ID", id, "R_CreatorID").toInt(), c.creatorId);
        EXPECT_TRUE(value("LSkopf.DB", "R_ID", id, "R_AutoLS").toBool());
        EXPECT_EQ(value("LSkopf.DB", "R_ID", id, "R_ObjektNr").toInt(), 7);
        EXPECT_EQ(value("LSkopf.DB", "R_ID", id, "R_KundenNr").toInt(), 12);
        EXPECT_NEAR(value("LSkopf.DB", "R_ID", id, "R_Netto").toDouble(), 100.0, 0.005);
    }
    // One note for each case, so the second call made its own note and did not reopen the first.
    EXPECT_EQ(rows(QStringLiteral("LSkopf.DB")), 2);
}

// The number is taken while the editor is open and returned on closing: the header shows 00007,
// yet the counter reads 7 again afterwards, no header row is left and the call returns 0.
TEST_F(LieferscheinEdit, EmptyNewNoteIsDroppedAndGivesItsNumberBack)
{
    setCompany({{"F_NextNr04", 7}, {"F_FormatNr04", "00000"}});
    QString shownNr;
    ModalScript script{inEditor([&](TF_LSEdit* ed) {
        shownNr = ed->header()->fieldByName(QStringLiteral("R_Nr"))->asString();
        ed->close();
    })};
    EXPECT_EQ(EditLieferschein(QString(), 0, false, 0, 0), 0);
    EXPECT_EQ(shownNr, QStringLiteral("00007"));
    EXPECT_EQ(rows(QStringLiteral("LSkopf.DB")), 0);
    EXPECT_EQ(companyValue(QStringLiteral("F_NextNr04")).toInt(), 7);
}

// Opening by number edits the stored note, and both commands that would change its identity are
// refused with a message.
TEST_F(LieferscheinEdit, ExistingNoteKeepsItsNumberAndObject)
{
    const int id = noteWithArticleLine(2);
    ASSERT_GT(id, 0);
    const QString nr = value("LSkopf.DB", "R_ID", id, "R_Nr").toString();
    QString title;
    ModalScript script{inEditor([&](TF_LSEdit* ed) {
        title = ed->windowTitle();
        ed->rnrCommand();
        // The refusal comes before any picker opens, which is why the script has no pick step.
        EXPECT_FALSE(ed->chooseObject());
        ed->close();
    })};
    // For an existing note the call returns that note's id, even though nothing was changed.
    EXPECT_EQ(EditLieferschein(nr, 7, false, 0, 0), id);
    EXPECT_EQ(title, QStringLiteral("Lieferschein bearbeiten"));
    const QStringList texts = boxes->texts();
    EXPECT_TRUE(
        texts.contains(QStringLiteral("Die LS-Nummer kann nur bei neuen Lieferscheinen verändert werden!")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Sie können die Objektzuordnung nicht mehr ändern!")));
    EXPECT_EQ(value("LSkopf.DB", "R_ID", id, "R_Nr").toString(), nr);
}

TEST_F(LieferscheinEdit, PastedLineIsANewDeliveryNeitherBilledNorTakenFromTheOriginalsBooking)
{
    const int id = noteWithArticleLine(2);
    ASSERT_GT(id, 0);
    // The stock starts at 20, so a line of two leaves 18.
    ASSERT_DOUBLE_EQ(stockA5(), 18.0);
    // An invoice billed one of the two.
    {
        Table l(MandantDataPath, QStringLiteral("LSsatz.DB"));
        l.open();
        ASSERT_TRUE(l.locate(QStringLiteral("S_Ref"), id));
        l.edit();
        // Gives the original a billed quantity of 1, so a paste that carried it over would show 1
        // where 0 is expected.
        l.fieldByName(QStringLiteral("S_MengeGeliefert"))->setAsFloat(1);
        l.post();
    }
    const QString nr = value("LSkopf.DB", "R_ID", id, "R_Nr").toString();
    ModalScript script{inEditor([](TF_LSEdit* ed) {
        ed->lines()->first();
        // copyLine works on the current line, so the table is moved to the first one beforehand.
        ed->copyLine();
        ed->pasteLine();
        ed->close();
    })};
    EXPECT_EQ(EditLieferschein(nr, 7, false, 0, 0), id);
    Table l(MandantDataPath, QStringLiteral("LSsatz.DB"));
    l.setIndexName(QStringLiteral("S_IRef"));
    l.open();
    // The range on S_IRef narrows the table to this note's lines; recordCount then counts only
    // those, and last reaches the pasted one.
    l.setRange({id}, {id});
    ASSERT_EQ(l.recordCount(), 2) << boxes->texts().join(QStringLiteral(" | ")).toStdString();
    l.last();
    EXPECT_DOUBLE_EQ(l.fieldByName(QStringLiteral("S_Menge"))->asFloat(), 2.0);
    EXPECT_DOUBLE_EQ(l.fieldByName(QStringLiteral("S_MengeGeliefert"))->asFloat(), 0.0);
    EXPECT_EQ(l.fieldByName(QStringLiteral("S_SrcNr"))->asString(), QStringLiteral("A5"));
    // The copy delivered two more.
    EXPECT_DOUBLE_EQ(stockA5(), 16.0);
}

// The quote in L'8 would end a quoted search value early. The second note, L9, makes opening the
// wrong record visible as a different id.
TEST_F(LieferscheinEdit, NumberWithAQuoteOpensItsOwnNote)
{
    addRow(
        QStringLiteral("LSkopf.DB"), {{"R_ID", 8}, {"R_Nr", "L'8"}, {"R_ObjektNr", 7}, {"R_PrintFormNo", 0}});
    addRow(QStringLiteral("LSkopf.DB"), {{"R_ID", 9}, {"R_Nr", "L9"}, {"R_ObjektNr", 7}});
    int shown = 0;
    ModalScript script{inEditor([&](TF_LSEdit* ed) {
        shown = ed->header()->fieldByName(QStringLiteral("R_ID"))->asInteger();
        ed->close();
    })};
    EXPECT_EQ(EditLieferschein(QStringLiteral("L'8"), 7, false, 0, 0), 8);
    EXPECT_EQ(shown, 8);
}

// Order 30 has 5 ordered and 2 delivered, so 3 are open; order 31 has 4 of 4 delivered and nothing
// to give. Only the open rest may reach the note.
TEST_F(LieferscheinEdit, OrderTakeOverDeliversWhatIsOpenAndCountsItOnTheOrder)
{
    const struct {
        int id;
        double menge, geliefert;
    } orders[] = {{30, 5.0, 2.0}, {31, 4.0, 4.0}};
    for (const auto& o : orders) {
        addRow(QStringLiteral("Auftkopf.DB"),
            {{"R_ID", o.id}, {"R_Nr", QStringLiteral("A%1").arg(o.id)}, {"R_ObjektNr", 7}});
        // The line id is derived from the order: 30 * 10 + 1 = 301, the value looked up in S_RefID
        // below.
        addRow(QStringLiteral("Auftsatz.DB"),
            {{"S_ID", o.id * 10 + 1}, {"S_Ref", o.id}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4},
                {"S_Menge", o.menge}, {"S_MengeGeliefert", o.geliefert}, {"S_EPreis", 10.0}, {"S_MwstKz", 1},
                {"S_Kurztext", "Fenster"}});
    }
    // Neither expected result is -1, so a call that never happened cannot pass as 0 or 1 lines
    // taken.
    int takenDone = -1;
    int takenOpen = -1;
    ModalScript script{inEditor([&](TF_LSEdit* ed) {
        // The finished order comes first, so the check also shows that an empty result leaves the
        // editor able to take over the next order.
        takenDone = ed->takeOverDocument(1, QStringLiteral("A31"));
        takenOpen = ed->takeOverDocument(1, QStringLiteral("A30"));
        ed->close();
    })};
    const int id = EditLieferschein(QString(), 7, false, 0, 0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(takenDone, 0);
    EXPECT_EQ(takenOpen, 1) << boxes->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes->texts().contains(QStringLiteral("Es wurden keine gültigen Datensätze gefunden!")));
    Table l(MandantDataPath, QStringLiteral("LSsatz.DB"));
    l.open();
    ASSERT_TRUE(l.locate(QStringLiteral("S_RefID"), 301));
    EXPECT_EQ(l.fieldByName(QStringLiteral("S_Ref"))->asInteger(), id);
    // 5 ordered less 2 delivered leaves 3, and 3 at 10.0 gives the net 30.0 checked below.
    EXPECT_DOUBLE_EQ(l.fieldByName(QStringLiteral("S_Menge"))->asFloat(), 3.0);
    EXPECT_EQ(l.fieldByName(QStringLiteral("S_Quelle"))->asInteger(), 2);
    EXPECT_EQ(l.fieldByName(QStringLiteral("S_QuellNr"))->asString(), QStringLiteral("A30"));
    EXPECT_NEAR(value("LSkopf.DB", "R_ID", id, "R_Netto").toDouble(), 30.0, 0.005);
    // The order now counts its whole quantity as delivered.
    EXPECT_DOUBLE_EQ(value("Auftsatz.DB", "S_ID", 301, "S_MengeGeliefert").toDouble(), 5.0);
}

TEST_F(LieferscheinEdit, LineDeletedOnlyAfterTheQuestionGivesItsStockBack)
{
    const int id = noteWithArticleLine(5);
    ASSERT_GT(id, 0);
    ASSERT_DOUBLE_EQ(stockA5(), 15.0);
    const QString nr = value("LSkopf.DB", "R_ID", id, "R_Nr").toString();
    int left = -1;
    ModalScript script{inEditor([&](TF_LSEdit* ed) {
        ed->lines()->first();
        // Calls the grid's key handler directly, so the result does not depend on which widget has
        // the focus.
        const auto ctrlDel = [ed] {
            int key = Qt::Key_Delete;
            ed->Grid->onKeyDown(key, Qt::ControlModifier);
        };
        ctrlDel(); // no
        // Counted between the two key presses, because after closing it could no longer be told
        // which answer removed the line.
        left = ed->lines()->recordCount();
        ctrlDel(); // yes
        ed->close();
    })};
    // Queued before the editor opens, since the call below blocks until it closes. The order
    // matters: the first Ctrl+Del gets No, the second Yes.
    boxes->enqueue({MessageAnswer::No, MessageAnswer::Yes});
    EXPECT_EQ(EditLieferschein(nr, 7, false, 0, 0), id);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(rows(QStringLiteral("LSsatz.DB")), 0);
    // The five taken by the line come back: 15 rises to 20 again.
    EXPECT_DOUBLE_EQ(stockA5(), 20.0);
    EXPECT_NEAR(value("LSkopf.DB", "R_ID", id, "R_Netto").toDouble(), 0.0, 0.005);
}

// A line's text typed into its bar and ended with the green check, then "Mge" 2, Tab and F10: the note stores
// the quantity as typed, with no box.
TEST_F(LieferscheinEdit, AQuantityTypedAfterTheLineTextIsStoredAsTyped)
{
    InstallRtfCodec();
    const int id = noteWithArticleLine(1.0);
    ASSERT_GT(id, 0);
    const QString nr = value("LSkopf.DB", "R_ID", id, "R_Nr").toString();
    // Hides the fixture's member of the same name, so the check for no messages looks at this
    // script alone.
    ScopedMessageScript boxes;
    // The first letter typed on the text cell brings up the text bar, which is the second modal
    // window and so gets the second step.
    ModalScript script{inEditor([](TF_LSEdit* ed) {
                           QApplication::setActiveWindow(ed);
                           GoToColumn(ed->Grid, QStringLiteral("S_Kurztext"));
                           QTest::keyClicks(ed->Grid, QStringLiteral("G"));
                       }),
        [](QWidget* bar) {
            ASSERT_EQ(bar->objectName(), QStringLiteral("F_DbRtf"));
            TypeFocused(QStringLiteral("lasreinigung Eingang"));
            // Looked up before the close button is clicked, while the bar still stands under its
            // parent.
            auto* ed = qobject_cast<TF_LSEdit*>(bar->parentWidget()->window());
            bar->findChild<QToolButton*>(QStringLiteral("btnClose"))->click();
            // Queued, so the keys for the quantity are sent only after this step has returned and
            // the bar has had its click. The editor is made active first because the typed keys go
            // to the focused widget.
            QMetaObject::invokeMethod(
                ed,
                [ed] {
                    QApplication::setActiveWindow(ed);
                    GoToColumn(ed->Grid, QStringLiteral("S_Menge"));
                    TypeFocused(QStringLiteral("2"));
                    // Tab leaves the quantity cell before F10 is pressed, as a user would do it.
                    PressFocused(Qt::Key_Tab);
                    PressFocused(Qt::Key_F10);
                    ed->close();
                },
                Qt::QueuedConnection);
        }};
    EXPECT_EQ(EditLieferschein(nr, 0, false, 0, 0), id);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(u'|').toStdString();
    Table lines(MandantDataPath, QStringLiteral("LSsatz.DB"));
    lines.open();
    ASSERT_TRUE(lines.locate(QStringLiteral("S_Ref"), id));
    // The line started with 1.0, so 2.0 can only come from the typed key.
    EXPECT_DOUBLE_EQ(lines.fieldByName(QStringLiteral("S_Menge"))->asFloat(), 2.0);
    // The last word was typed in the bar, so finding it shows that the bar's text reached the line
    // and survived the later change of quantity.
    EXPECT_TRUE(lines.fieldByName(QStringLiteral("S_Text"))->asString().contains(QStringLiteral("Eingang")));
}
