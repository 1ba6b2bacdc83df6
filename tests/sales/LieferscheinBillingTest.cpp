// A delivery note that planning created for automatic billing is billed by the recurring run,
// which marks it billed; a billed note can no longer be deleted.
#include "RecurringRunFixture.h"
#include "core/data/Datamod1.h"
#include "core/startup/Hooks.h"
#include "sales/delivery/LSEdit.h"
#include "sales/delivery/LieferscheinRules.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

namespace
{

// Adds what one billing cycle needs to the recurring-run data: object 2, a template for it with
// R_AutoLS set, and a service priced 25.0 that becomes the note's only line.
class LieferscheinBilling : public RecurringRunFixture
{
protected:
    void SetUp() override
    {
        RecurringRunFixture::SetUp();
        // The variable belongs to the whole process, so TearDown has to unset it or later tests
        // would still see this fixture's directory.
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        addObjekt(2);
        addTemplate(7, 2, QStringLiteral("V7"), 0, {{"R_AutoLS", true}});
        addRow(QStringLiteral("Taetig.DB"),
            {{"T_ID", 3}, {"T_Nr", 30}, {"T_Match", "GLAS"}, {"T_BasisPreis", 25.0},
                {"T_BasisEinheit", "Std"}});
        createModule();
        RegisterLSEditHooks();
    }

    void TearDown() override
    {
        qunsetenv("VERIMO_WINDIR");
        RecurringRunFixture::TearDown();
    }

    TempDir windir;
};

} // namespace

TEST_F(LieferscheinBilling, RecurringRunBillsThePlannedNoteAndMarksItBilled)
{
    ModalScript script{[](QWidget* modal) {
        auto* ed = qobject_cast<TF_LSEdit*>(modal);
        ASSERT_NE(ed, nullptr);
        // Queued, so filling and closing run from the editor's own event loop after this script
        // step has returned.
        QMetaObject::invokeMethod(
            ed,
            [ed] {
                EXPECT_TRUE(ed->fillFromService(3));
                ed->close();
            },
            Qt::QueuedConnection);
    }};
    const int id = EditLieferschein(QString(), 2, true, LsSourceDayList, 55);
    ASSERT_GT(id, 0);

    ASSERT_EQ(runMonth(QDate(2024, 3, 1)).created, 1);
    Table head(MandantDataPath, QStringLiteral("Rechkopf.DB"));
    head.open();
    ASSERT_TRUE(head.locate(QStringLiteral("R_ANr"), QStringLiteral("V7")));
    // The one service line at 25.0 accounts for the whole net amount.
    EXPECT_NEAR(head.fieldByName("R_Netto")->asFloat(), 25.0, 0.001);
    Table notes(MandantDataPath, QStringLiteral("LSkopf.DB"));
    notes.open();
    ASSERT_TRUE(notes.locate(QStringLiteral("R_ID"), id));
    // The billed note points to its invoice twice: R_Buchung holds the invoice's R_ID and R_RechNr
    // its number.
    EXPECT_EQ(notes.fieldByName("R_Buchung")->asInteger(), head.fieldByName("R_ID")->asInteger());
    EXPECT_EQ(notes.fieldByName("R_RechNr")->asString(), head.fieldByName("R_Nr")->asString());

    // Billed: the note stays with its invoice.
    Table* h = dm().TabLSKopf;
    // DeleteLieferschein takes no argument, so the shared header table is put on the note before
    // the call.
    h->open();
    ASSERT_TRUE(h->locate(QStringLiteral("R_ID"), id));
    boxes->clear();
    EXPECT_FALSE(DeleteLieferschein());
    h->close();
    // One message and a false result, and the note's row is still found afterwards.
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->last().text.startsWith(QStringLiteral("Der Lieferschein ")));
    EXPECT_TRUE(notes.locate(QStringLiteral("R_ID"), id));
}
