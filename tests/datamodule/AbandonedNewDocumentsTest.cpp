// New invoices whose editor lost its session: the next opening of the database drops those still as
// the editor left them, and keeps what was worked on since or what another workstation holds.
#include "core/data/AbandonedNewDocuments.h"

#include "DataModuleFixture.h"
#include "support/TwoSessions.h"

#include <functional>

// Plays the editor and the next opening: leave stores an invoice and notes it as abandoned, a test
// may then change or lock it, and drop returns how many were removed. Each helper opens its own
// table, so it looks at what is stored and not at a cursor's older copy.
class AbandonedNewDocumentsTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        // Set for the length of one test to a temporary folder of its own; TearDown removes it, so
        // later tests do not inherit the path of a deleted folder.
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
    }

    void TearDown() override
    {
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    // The editor stored invoice `id` and left it when its session was lost.
    static void leave(int id)
    {
        // The number is an asterisk and the id in six digits, *000001 for id 1.
        addRow(QStringLiteral("Rechkopf.DB"),
            {{"R_ID", id}, {"R_Nr", QStringLiteral("*%1").arg(id, 6, 10, QLatin1Char('0'))},
                {"R_RgState", 2}});
        Table header(MandantDataPath, QStringLiteral("Rechkopf.DB"));
        header.open();
        ASSERT_TRUE(header.locate(QStringLiteral("R_ID"), id));
        // The note is taken from the header's current row, so the locate above has to succeed
        // first.
        NoteAbandonedNewDocument(header, QStringLiteral("Rechsatz.db"));
    }

    static bool stored(int id)
    {
        Table header(MandantDataPath, QStringLiteral("Rechkopf.DB"));
        header.open();
        return header.locate(QStringLiteral("R_ID"), id);
    }

    // Locks go by the table's row id, not by R_ID; -1 means that the invoice is not stored.
    static qint64 rowOf(int id)
    {
        Table header(MandantDataPath, QStringLiteral("Rechkopf.DB"));
        header.open();
        return header.locate(QStringLiteral("R_ID"), id) ? header.rowId() : -1;
    }

    static int drop() { return DropAbandonedNewDocuments(MandantDataPath); }

    TempDir windir;
};

TEST_F(AbandonedNewDocumentsTest, AnInvoiceAsLeftGoesAndOneWorkedOnSinceStays)
{
    const struct {
        const char* since;
        std::function<void(int id)> work;
        bool goes;
    } cases[] = {
        {"nothing", [](int) {}, true},
        {"a line stored",
            [](int id) {
                // S_Ref ties the line to the invoice; the header row itself is not written here,
                // so a stored line alone must be enough to keep it.
                addRow(QStringLiteral("Rechsatz.db"), {{"S_ID", id * 10}, {"S_Ref", id}, {"S_Menge", 1.0}});
            },
            false},
        {"a description typed and stored",
            [](int id) {
                Table header(MandantDataPath, QStringLiteral("Rechkopf.DB"));
                header.open();
                ASSERT_TRUE(header.locate(QStringLiteral("R_ID"), id));
                // Here the header is changed and no line exists, the opposite of the case above.
                header.edit();
                header.fieldByName(QStringLiteral("R_Beschreibung"))->setAsString(QStringLiteral("Glas"));
                header.post();
            },
            false},
    };
    // Each case gets an invoice of its own, as the ones kept earlier stay in the table. Their
    // notes are gone, so they do not add to the count of a later drop.
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.since);
        ++id;
        leave(id);
        c.work(id);
        EXPECT_EQ(drop(), c.goes ? 1 : 0);
        EXPECT_EQ(stored(id), !c.goes);
        // Decided once: the note is gone either way.
        EXPECT_EQ(drop(), 0);
        EXPECT_EQ(stored(id), !c.goes);
    }
}

TEST_F(AbandonedNewDocumentsTest, AnInvoiceAnotherWorkstationHoldsStaysUntilTheNextOpening)
{
    // A lock, unlike work on the invoice, only puts the decision off: the drop under the lock
    // removes nothing but keeps the note, and the one after the unlock removes the invoice.
    leave(1);
    {
        TwoSessions sessions(NetdirPath);
        // The other session locks the very row that the drop would delete.
        sessions.otherLocks.lockRecord(MandantDataPath, QStringLiteral("Rechkopf"), rowOf(1));
        EXPECT_EQ(drop(), 0);
        EXPECT_TRUE(stored(1));
        // Another client's database is not this one's.
        EXPECT_EQ(DropAbandonedNewDocuments(TemplateDataPath), 0);
        sessions.otherLocks.unlockRecord(MandantDataPath, QStringLiteral("Rechkopf"), rowOf(1));
        EXPECT_EQ(drop(), 1);
    }
    EXPECT_FALSE(stored(1));
}
