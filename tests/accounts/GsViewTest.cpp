/*
 * Drives the archive window for credit notes over tables in the archive folder MandantAblgPath.
 * The fixture puts two notes straight into the archive, marks one of them and gives the customer a
 * known turnover. A test changes rights or rows first and then calls view(), which builds, opens
 * and shows the window. The button handlers are called directly and take their answers from the
 * queue in boxes, so an answer has to be queued before the call that asks.
 */
#include "CreditNoteFixture.h"
#include "accounts/docframe/ArchivView.h"
#include "core/documents/BuchungFlags.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbMemo.h"

#include <QLabel>
#include <QPushButton>

#include <utility>

namespace
{

// The archive of credit notes holds GS-A (marked) and GS-B, both booked before they were moved.
class GsViewTest : public CreditNoteFixture
{
protected:
    // GS-A gets the mark and GS-B stays without it, which is where the 1 in the delete question
    // comes from. The turnover of 1000.00 is a start value against which a reversed booking would
    // show.
    void SetUp() override
    {
        CreditNoteFixture::SetUp();
        addCreditNote(MandantAblgPath, 40, "GS-A", "RG-1", 10.0, BuchungGebucht | BuchungRAListe);
        addCreditNote(MandantAblgPath, 41, "GS-B", "RG-1", 20.0, BuchungGebucht | BuchungRAListe);
        Table h(MandantAblgPath, QStringLiteral("GSkopf.DB"));
        h.open();
        h.locate(QStringLiteral("R_ID"), 40);
        h.edit();
        h.fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(true);
        h.fieldByName(QStringLiteral("R_PrintFormNo"))->setAsInteger(0);
        h.post();
        setKunde("K_UmsGesamt", 1000.0);
    }

    // The window goes first, while the data its tables were opened on is still in place; the base
    // fixture is torn down after it.
    void TearDown() override
    {
        view_.reset();
        CreditNoteFixture::TearDown();
    }

    // Builds a new window on each call and destroys the previous one, so a reference from an
    // earlier call must not be used after a second one.
    TF_ArchivView& view()
    {
        view_ = std::make_unique<TF_ArchivView>(ArchivKind::Gutschriften);
        view_->openTables();
        view_->show();
        return *view_;
    }

    std::unique_ptr<TF_ArchivView> view_;
};

} // namespace

TEST_F(GsViewTest, OpensFromTheMenuOnlyWithItsRight)
{
    CurrentUser.rights[kGsAblageRight] = 0;
    ASSERT_TRUE(HasMenuAction(QStringLiteral("Gutschriften2Click")));
    MenuAction(QStringLiteral("Gutschriften2Click"))();
    EXPECT_EQ(boxes->count(), 1); // the notice about the missing right, no window
    EXPECT_TRUE(HasMenuAction(QStringLiteral("Gutschriften1Click")));
}

TEST_F(GsViewTest, ArchivedNotesAreReadOnlyWithoutChangeAndDeleteRights)
{
    // Viewing and printing are granted, changing and deleting are not, so both buttons have to be
    // hidden.
    CurrentUser.rights[kGsAblageRight] = RightView | RightPrint;
    TF_ArchivView& w = view();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Gutschriften [Ablage]"));
    EXPECT_FALSE(w.btnLoeschen->isVisibleTo(&w));
    EXPECT_FALSE(w.btnAendern->isVisibleTo(&w));
    // The handlers are called although their buttons are hidden: they must refuse by themselves,
    // without a box and without touching a row.
    w.btnLoeschenClick();
    w.btnAendernClick();
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_TRUE(note("GS-A", "R_ID", MandantAblgPath).isValid());
    // Two lines belong to each note, so 4 means that both notes are complete; after GS-A is
    // deleted in the next test 2 remain.
    EXPECT_EQ(rowsOf(MandantAblgPath, QStringLiteral("GSSatz.DB")), 4);
}

TEST_F(GsViewTest, DeletingArchivedNotesBooksNothingBack)
{
    TF_ArchivView& w = view();
    boxes->enqueue(MessageAnswer::Yes);
    w.btnLoeschenClick();
    EXPECT_EQ(boxes->requests().front().text,
        QStringLiteral("Es sind 1 Einträge markiert.\rMöchten Sie diese Gutschrift(en) wirklich löschen?"));
    EXPECT_FALSE(note("GS-A", "R_ID", MandantAblgPath).isValid());
    EXPECT_TRUE(note("GS-B", "R_ID", MandantAblgPath).isValid());
    EXPECT_EQ(rowsOf(MandantAblgPath, QStringLiteral("GSSatz.DB")), 2);
    // Still the 1000.00 from SetUp, and the open item keeps its amount as well: removing an
    // archived note must not reverse what it booked.
    EXPECT_NEAR(kunde("K_UmsGesamt").toDouble(), 1000.0, 0.001);
    EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 119.0, 0.001);
}

TEST_F(GsViewTest, PrintQuestionStatesTheCountTwice)
{
    // GS-B is marked in addition to GS-A, so both numbers in the question below have to be 2.
    Table h(MandantAblgPath, QStringLiteral("GSkopf.DB"));
    h.open();
    h.locate(QStringLiteral("R_ID"), 41);
    h.edit();
    h.fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(true);
    h.post();
    TF_ArchivView& w = view();
    boxes->enqueue(MessageAnswer::No);
    w.btnDruckClick();
    EXPECT_EQ(boxes->requests().front().text,
        QStringLiteral("Es sind 2 Einträge markiert.\rSie haben 2 Gutschrift(en) gewählt.\rMöchten Sie diese "
                       "Gutschrift(en) wirklich drucken?"));
    EXPECT_TRUE(printed.isEmpty());
}

// Under the lines: the line text captioned "Positionstext" and the header's remarks
// ("Bemerkungen"), following the current note.
TEST_F(GsViewTest, TheLinesShowTheirTextAndTheNotesRemarks)
{
    // Each note gets a different remark, so the checks below can tell which note the window is
    // showing.
    for (const auto& [id, memo] : {std::pair{40, "Gutschrift wegen Reklamation"}, std::pair{41, "Kulanz"}}) {
        Table h(MandantAblgPath, QStringLiteral("GSkopf.DB"));
        h.open();
        ASSERT_TRUE(h.locate(QStringLiteral("R_ID"), id));
        h.edit();
        h.fieldByName(QStringLiteral("R_Memo"))->setAsString(QString::fromUtf8(memo));
        h.post();
    }
    TF_ArchivView& w = view();
    ASSERT_NE(w.MemoRemarks, nullptr);
    EXPECT_TRUE(w.MemoRemarks->isReadOnly());
    QStringList captions;
    for (const QLabel* label : w.PagePositionen->findChildren<QLabel*>())
        captions << label->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("Positionstext")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Bemerkungen")));
    // This is the window's own header table. Moving its current row has to be enough to change the
    // memo, with no refresh call in between.
    Table* h = w.headers();
    ASSERT_TRUE(h->locate(QStringLiteral("R_ID"), 40));
    EXPECT_EQ(w.MemoRemarks->toPlainText(), QStringLiteral("Gutschrift wegen Reklamation"));
    ASSERT_TRUE(h->locate(QStringLiteral("R_ID"), 41));
    EXPECT_EQ(w.MemoRemarks->toPlainText(), QStringLiteral("Kulanz"));
}
