/*
 * Runs the delete, new-row and scroll rules of the open-item tables by acting on the data module's
 * tables and then reading the stored rows back. Receivables and payables are built alike: lines
 * point to their header by id (S_Ref to R_ID), payments by number (OZ_RgNo to R_Nr). The fixture
 * replaces the progress list with a recorder, and the scroll tests install window hooks of their
 * own. These hooks are global, so they must be in place before the table action they are to
 * observe.
 */
#include "BookingFixture.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "core/rules/MasterRulesHooks.h"
#include "platform/db/values/Errors.h"

#include <QStringList>

namespace
{

// The open-item tables with the progress list and the windows' hooks recorded.
class OpenItemRulesTest : public BookingFixture
{
protected:
    void SetUp() override
    {
        BookingFixture::SetUp();
        // Packs caption, line and position into one string, so a single list comparison checks the
        // texts, the position and the order of opening and closing.
        MasterRulesUi().OpenMessList = [this](const QString& caption, const QString& line, int x, int y) {
            progress << QStringLiteral("%1|%2|%3,%4").arg(caption, line).arg(x).arg(y);
        };
        // Message lines are swallowed, so progress holds nothing but the opening and the closing.
        MasterRulesUi().AddMessLine = [](const QString&) {};
        MasterRulesUi().CloseMessList = [this] { progress << QStringLiteral("closed"); };
    }
    void TearDown() override
    {
        // The tests' hooks capture local variables by reference, which are gone once the test body
        // ends; the hooks must not outlive them.
        OpenItemUi() = OpenItemUiHooks{};
        BookingFixture::TearDown();
    }

    // An open item (receivable or payable) with lines and payments.
    static void addItem(const QString& head, const QString& lines, const QString& payments, int id,
        const QString& nr, int lineCount, int paymentCount)
    {
        // One counter serves lines and payments and runs on across tests, so their ids do not
        // repeat; the first one given is 101.
        static int nextId = 100;
        addRow(head, {{"R_ID", id}, {"R_Nr", nr}});
        for (int i = 0; i < lineCount; ++i)
            addRow(lines, {{"S_ID", ++nextId}, {"S_Ref", id}});
        for (int i = 0; i < paymentCount; ++i)
            addRow(payments, {{"OZ_ID", ++nextId}, {"OZ_RgNo", nr}, {"OZ_Betrag", 10.0 * (i + 1)}});
    }

    QStringList progress;
};

struct DeleteCase {
    const char* name;
    const char* head;
    const char* lines;
    const char* payments;
    int paymentCount;
};

TEST_F(OpenItemRulesTest, DeletingAnItemTakesItsPaymentsAndLines)
{
    const DeleteCase cases[] = {
        {"receivable with three payments", "OpKopf.DB", "OPSatz.db", "OPZahl.db", 3},
        {"receivable without payments", "OpKopf.DB", "OPSatz.db", "OPZahl.db", 0},
        {"payable with two payments", "OERkopf.DB", "OERsatz.db", "ERZahl.db", 2},
    };
    int id = 0;
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        progress.clear();
        const QString head = QString::fromLatin1(c.head);
        const QString lines = QString::fromLatin1(c.lines);
        const QString payments = QString::fromLatin1(c.payments);
        // The cases share one database, so each takes fresh ids: 10, 20 and 30 are deleted, while
        // the neighbours 11, 21 and 31 must keep their one line and one payment.
        id += 10;
        addItem(head, lines, payments, id, QStringLiteral("RG-%1").arg(id), 2, c.paymentCount);
        addItem(head, lines, payments, id + 1, QStringLiteral("RG-%1").arg(id + 1), 1, 1); // stays
        Table* header = head == QLatin1String("OpKopf.DB") ? dm().TabOposten : dm().TabOErKopf;
        // deleteRecord removes the current row, so the table has to stand on the item first.
        showRow(header, QStringLiteral("R_ID"), id);
        header->deleteRecord();

        EXPECT_EQ(rowsWith(head, QStringLiteral("R_ID"), id), 0);
        EXPECT_EQ(rowsWith(lines, QStringLiteral("S_Ref"), id), 0);
        EXPECT_EQ(rowsWith(payments, QStringLiteral("OZ_RgNo"), QStringLiteral("RG-%1").arg(id)), 0);
        EXPECT_EQ(rowsWith(lines, QStringLiteral("S_Ref"), id + 1), 1);
        EXPECT_EQ(rowsWith(payments, QStringLiteral("OZ_RgNo"), QStringLiteral("RG-%1").arg(id + 1)), 1);
        // The progress list appears only when there are payments to delete; lines alone do not
        // open it.
        if (c.paymentCount > 0)
            EXPECT_EQ(progress,
                QStringList(
                    {QStringLiteral("Datenbank-Manager|Lösche Einträge|200,200"), QStringLiteral("closed")}));
        else
            EXPECT_TRUE(progress.isEmpty());
    }
}

TEST_F(OpenItemRulesTest, RefusedLineDeleteKeepsItemPaymentsAndLines)
{
    addItem(QStringLiteral("OpKopf.DB"), QStringLiteral("OPSatz.db"), QStringLiteral("OPZahl.db"), 1,
        QStringLiteral("RG-1"), 2, 2);
    // The item has two lines. The first delete passes and the second throws, so the refusal comes
    // when part of the work is already done.
    int deletes = 0;
    dm().TabOPSatz->beforeDelete = [&deletes](Table&) {
        if (++deletes == 2)
            throw EDatabaseError(QStringLiteral("Zeile gesperrt"), DbErrorCode::RecordLocked);
    };
    showRow(dm().TabOposten, QStringLiteral("R_ID"), 1);
    EXPECT_THROW(dm().TabOposten->deleteRecord(), EDatabaseError);

    // Both lines are still there, including the one whose delete had passed, so the whole delete
    // is undone as one unit.
    EXPECT_EQ(rowsWith(QStringLiteral("OpKopf.DB"), QStringLiteral("R_ID"), 1), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("OPSatz.db"), QStringLiteral("S_Ref"), 1), 2);
    EXPECT_EQ(rowsWith(QStringLiteral("OPZahl.db"), QStringLiteral("OZ_RgNo"), QStringLiteral("RG-1")), 2);
}

TEST_F(OpenItemRulesTest, NewRowsGetIdsAndLinesFollowTheirHeader)
{
    addRow(QStringLiteral("OpKopf.DB"), {{"R_ID", 41}, {"R_Nr", "X"}});
    // The position number shows as pairs of digits from the right, with the empty last level
    // dropped: 1010300 splits into 1, 01, 03 and 00 and reads 1.01.03.
    addRow(QStringLiteral("OPSatz.db"), {{"S_ID", 77}, {"S_Ref", 41}, {"S_PosNr", 1010300}});
    Table* head = dm().TabOposten;
    // Opening the header also opens its lines, and closing it closes them; the payables at the end
    // follow the same rule.
    head->open();
    EXPECT_TRUE(dm().TabOPSatz->isActive());
    showRow(head, QStringLiteral("R_ID"), 41);
    EXPECT_EQ(
        dm().TabOPSatz->fieldByName(QStringLiteral("S_PosNr"))->displayText(), QStringLiteral("1.01.03"));

    head->append();
    // The new id is one above the stored 41; the line below likewise gets 78 after 77.
    EXPECT_EQ(head->fieldByName(QStringLiteral("R_ID"))->asInteger(), 42);
    head->fieldByName(QStringLiteral("R_Nr"))->setAsString(QStringLiteral("Y"));
    head->post();
    dm().TabOPSatz->append();
    EXPECT_EQ(dm().TabOPSatz->fieldByName(QStringLiteral("S_ID"))->asInteger(), 78);
    dm().TabOPSatz->cancel();

    head->close();
    EXPECT_FALSE(dm().TabOPSatz->isActive());
    dm().TabOErKopf->open();
    EXPECT_TRUE(dm().TabOErSatz->isActive());
    dm().TabOErKopf->close();
    EXPECT_FALSE(dm().TabOErSatz->isActive());
}

TEST_F(OpenItemRulesTest, ScrollingPayablesCorrectsDueDateOnlyWhileTheirWindowIsShown)
{
    // Created on 10 March with 14 days net, this item is due on 24 March; the stored 1 March is
    // wrong on purpose.
    addRow(QStringLiteral("OERkopf.DB"),
        {{"R_ID", 1}, {"R_Nr", "E1"}, {"R_DatumErstell", d(10, 3, 2006)}, {"R_ZahlBedNettoTage", 14},
            {"R_FaelligDatum", d(1, 3, 2006)}});
    // Has payment days but no creation date, so no due date can be worked out and the field must
    // stay null.
    addRow(QStringLiteral("OERkopf.DB"), {{"R_ID", 2}, {"R_Nr", "E2"}, {"R_ZahlBedNettoTage", 14}});
    bool shown = false;
    int positions = 0;
    // The hook reads the variable at each call, so the test can show the window later without
    // installing it again.
    OpenItemUi().OpERShown = [&shown] { return shown; };
    OpenItemUi().ShowOpERRecordPosition = [&positions] { ++positions; };
    Table* head = dm().TabOErKopf;
    head->open();

    showRow(head, QStringLiteral("R_ID"), 1);
    EXPECT_EQ(positions, 0);
    EXPECT_EQ(
        valueOf(QStringLiteral("OERkopf.DB"), QStringLiteral("R_ID"), {1}, QStringLiteral("R_FaelligDatum")),
        QVariant(d(1, 3, 2006)));

    shown = true;
    // Row 1 is already current, so the table goes to row 2 first; coming back is then a real
    // scroll that triggers the correction.
    showRow(head, QStringLiteral("R_ID"), 2);
    showRow(head, QStringLiteral("R_ID"), 1);
    // Only a lower bound, because showRow may move the table more than once on its way to a row.
    EXPECT_GE(positions, 2);
    // The correction is posted within the scroll; no edit may stay open behind the user's back.
    EXPECT_EQ(head->state(), dsBrowse);
    EXPECT_EQ(
        valueOf(QStringLiteral("OERkopf.DB"), QStringLiteral("R_ID"), {1}, QStringLiteral("R_FaelligDatum")),
        QVariant(d(24, 3, 2006)));
    EXPECT_TRUE(
        valueOf(QStringLiteral("OERkopf.DB"), QStringLiteral("R_ID"), {2}, QStringLiteral("R_FaelligDatum"))
            .isNull());

    // A row another program edits is left alone, and the scroll goes on.
    addRow(QStringLiteral("OERkopf.DB"), {{"R_ID", 3}, {"R_Nr", "E3"}, {"R_DatumErstell", d(1, 4, 2006)}});
    OtherSession bernd;
    // The lock is taken in another session's name on exactly the row with R_ID 3, so an edit by
    // the scroll rule meets a foreign lock.
    bernd.locks.lockRecord(MandantDataPath, QStringLiteral("OERkopf"),
        rowIdWhere(QStringLiteral("OERkopf.DB"), QStringLiteral("R_ID"), {3}));
    showRow(head, QStringLiteral("R_ID"), 3);
    EXPECT_EQ(head->state(), dsBrowse);
    EXPECT_TRUE(
        valueOf(QStringLiteral("OERkopf.DB"), QStringLiteral("R_ID"), {3}, QStringLiteral("R_FaelligDatum"))
            .isNull());
}

TEST_F(OpenItemRulesTest, ScrollingReceivablesShowsPositionAndBalancesWhileShown)
{
    addRow(QStringLiteral("OpKopf.DB"), {{"R_ID", 1}, {"R_Nr", "A"}});
    addRow(QStringLiteral("OpKopf.DB"), {{"R_ID", 2}, {"R_Nr", "B"}});
    QStringList calls;
    bool shown = false;
    OpenItemUi().OpostenShown = [&shown] { return shown; };
    OpenItemUi().ShowOpostenRecordPosition = [&calls] { calls << QStringLiteral("position"); };
    OpenItemUi().RefreshOpostenSalden = [&calls] { calls << QStringLiteral("salden"); };
    dm().TabOposten->open();
    // Opening and moving to B both happen while the window is hidden, so neither may call a hook.
    dm().TabOposten->next();
    EXPECT_TRUE(calls.isEmpty());
    shown = true;
    dm().TabOposten->prior();
    // One step back to A gives exactly one call of each hook, the position before the balances.
    EXPECT_EQ(calls, QStringList({QStringLiteral("position"), QStringLiteral("salden")}));
}

} // namespace
