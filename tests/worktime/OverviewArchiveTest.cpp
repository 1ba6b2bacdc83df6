#include "WorkTimeFixture.h"
#include "core/base/InterruptionPoint.h"
#include "core/data/ArchiveMoveJournal.h"
#include "core/data/CommonDB.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "worktime/archive/ZeiterfArchiveMove.h"
#include "worktime/entry/ZeiterfAppend.h"
#include "worktime/overview/ZeitOverview.h"

#include <QList>

#include <cstring>
#include <stdexcept>
#include <utility>

// The monthly overviews per object and per employee and the move into the archive.

class OverviewArchiveTest : public WorkTimeFixture
{
protected:
    // A stored row without the record rules (empty rate, kinds outside 1..8).
    static void addRecord(const QString& db, int id, const QDate& date, int pers, int obj, int kind,
        double hours, const QVariant& rate, int kostId = 0)
    {
        Table t(db, QStringLiteral("Zeiterf.DB"));
        t.open();
        t.append();
        RowValue::SetInt(t, "Z_ID", id);
        RowValue::SetDate(t, "Z_Datum", date);
        RowValue::SetInt(t, "Z_PersNr", pers);
        RowValue::SetInt(t, "Z_ObjNr", obj);
        RowValue::SetInt(t, "Z_Art", kind);
        RowValue::SetFloat(t, "Z_Stunden", hours);
        if (rate.isValid())
            RowValue::SetFloat(t, "Z_EkPreis", rate.toDouble());
        RowValue::SetInt(t, "Z_KostID", kostId);
        t.post();
    }

    // Records of employee 7 at object 1 (rate 40.00) through the record rules, which book their cost
    // rows, and a cost row an incoming-invoice line booked in April: not the working time's.
    void addBookedRecords(const QList<std::pair<QDate, double>>& days)
    {
        auto c = cursor();
        for (const auto& [date, hours] : days) {
            ZeitRecord r;
            r.date = date;
            r.personalNr = 7;
            r.hours = hours;
            r.rate = 40;
            r.objektNr = 1;
            AppendZeitRecord(c->table, r);
        }
        c.reset();
        addRow(QStringLiteral("Kosten.db"),
            {{"K_ID", 500}, {"K_Datum", QDate(2008, 4, 15)}, {"K_Betrag", 99.0}, {"K_ERID", 3},
                {"K_KostArt", 10}});
    }

    static double scratchValue(const QString& scratch, int key, const QString& field)
    {
        Table t(kTuloDB, scratch);
        t.open();
        if (!t.locate(QStringLiteral("ZS_ObjektNo"), key))
            return std::nan("");
        return RowValue::Float(t, field);
    }
};

TEST_F(OverviewArchiveTest, PanelAndListCountEmptyRatesAndUnknownKindsDifferently)
{
    addRecord(kTuloDB, 1, QDate(2008, 3, 3), 7, 1, 1, 3, QVariant()); // no rate
    addRecord(kTuloDB, 2, QDate(2008, 3, 4), 8, 1, 9, 2, 10.0); // kind 9
    addRecord(kTuloDB, 3, QDate(2008, 3, 5), 7, 1, 2, 0, 10.0); // no hours
    addRecord(kTuloDB, 4, QDate(2008, 4, 1), 7, 1, 1, 5, 10.0); // April
    addRecord(kTuloDB, 5, QDate(2008, 3, 31), 7, 2, 1, 1.5, 20.0);

    const ZeitSums shown = ComputeShownTotals(ZeitOverviewEntity::Objekte, 1, 2008, 3, kTuloDB);
    EXPECT_EQ(shown.std[1], 5.0); // 3 hours and kind 9 as normal time
    EXPECT_EQ(cents(shown.ek[1]), 2300); // 3 x 1.00 + 2 x 10.00
    EXPECT_EQ(shown.std[0], 5.0);

    ZeitsumOScratch scratch;
    EXPECT_EQ(BuildZeitOverviewList(ZeitOverviewEntity::Objekte, scratch.name(), 2008, 3, kTuloDB), 3);
    // Every object has a row, object 3 without hours too.
    EXPECT_EQ(scratchValue(scratch.name(), 1, "ZS_StdNormal"), 3.0);
    EXPECT_EQ(cents(scratchValue(scratch.name(), 1, "ZS_EkNormal")), 0);
    EXPECT_EQ(scratchValue(scratch.name(), 1, "ZS_StdGesamt"), 5.0);
    EXPECT_EQ(cents(scratchValue(scratch.name(), 1, "ZS_EkGesamt")), 2000);
    EXPECT_EQ(cents(scratchValue(scratch.name(), 2, "ZS_EkNormal")), 3000);
    EXPECT_EQ(scratchValue(scratch.name(), 3, "ZS_StdGesamt"), 0.0);

    EXPECT_EQ(BuildZeitOverviewList(ZeitOverviewEntity::Personal, scratch.name(), 2008, 3, kTuloDB), 2);
    EXPECT_EQ(scratchValue(scratch.name(), 7, "ZS_StdGesamt"), 4.5);
    EXPECT_EQ(scratchValue(scratch.name(), 8, "ZS_StdGesamt"), 2.0);
}

TEST_F(OverviewArchiveTest, EverySessionHasItsOwnTotalsTable)
{
    QString dropped;
    {
        ZeitsumOScratch first;
        ZeitsumOScratch second;
        EXPECT_NE(first.name(), second.name());
        EXPECT_NE(first.name().compare(QStringLiteral("ZeitsumO.DB"), Qt::CaseInsensitive), 0);
        StoreShownTotals(first.name(), 1, 2008, 3, ZeitSums{});
        StoreShownTotals(second.name(), 2, 2008, 3, ZeitSums{});
        EXPECT_EQ(rowCount(first.name()), 1);
        EXPECT_TRUE(std::isnan(scratchValue(first.name(), 2, "ZS_StdGesamt")));
        dropped = first.name();
    }
    EXPECT_FALSE(Session::instance().database(kTuloDB)->tableExists(dropped));
}

TEST_F(OverviewArchiveTest, ProposedCutoffIsTheEndOfTheMonthBeforeLast)
{
    EXPECT_EQ(ProposedZeiterfCutoff(QDate(2008, 6, 15)), QDate(2008, 4, 30));
    EXPECT_EQ(ProposedZeiterfCutoff(QDate(2008, 4, 30)), QDate(2008, 2, 29));
    EXPECT_EQ(ProposedZeiterfCutoff(QDate(2008, 1, 31)), QDate(2007, 11, 30));
}

TEST_F(OverviewArchiveTest, MoveTakesTheRecordsAndOnlyTheirCostRows)
{
    addBookedRecords({{QDate(2008, 4, 30), 2.0}, {QDate(2008, 5, 1), 2.0}});
    Table sums(kTuloDB, QStringLiteral("KostSumH.db"));
    sums.open();
    const int sumRows = sums.recordCount();
    // An archive that already holds ids up to 40.
    addRecord(QStringLiteral("AblageDB"), 40, QDate(2007, 1, 2), 8, 0, 1, 1, 10.0);

    const ZeiterfArchiveResult result = MoveZeiterfToArchive(QDate(2008, 4, 30));
    EXPECT_EQ(result.moved, 1);
    EXPECT_EQ(result.costRowsDeleted, 1);
    EXPECT_EQ(records(), (QStringList{"01.05.2008 7 1 1 2.00 40.00 0"}));
    EXPECT_EQ(records(QStringLiteral("AblageDB")),
        (QStringList{"02.01.2007 8 0 1 1.00 10.00 0", "30.04.2008 7 1 1 2.00 40.00 0"}));
    EXPECT_EQ(
        rowCountIn(QStringLiteral("AblageDB"), QStringLiteral("Zeiterf.DB"), QStringLiteral("Z_ID=41")), 1);
    // The incoming invoice's row and the record of May keep their cost rows; sums and totals stay.
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 2);
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db"), QStringLiteral("K_ID=500")), 1);
    sums.refresh();
    EXPECT_EQ(sums.recordCount(), sumRows);
    EXPECT_EQ(monthValue(7, 2008, 4, "ZS_StdGesamt"), 2.0);
}

namespace
{

// Thrown at an interruption point: like the end of the program it passes every handler of the move.
struct ZeiterfMoveKilled {
};

} // namespace

// Moves into the archive that an interruption or a refused commit cuts short.
class ZeiterfMoveJournalTest : public OverviewArchiveTest
{
protected:
    // Records of 10.04., 30.04. and 01.05.2008 with their cost rows and the incoming invoice's,
    // in otherwise empty tables.
    void addMoveRecords()
    {
        for (const QString& db : {kTuloDB, QStringLiteral("AblageDB")})
            for (const QString& table : {QStringLiteral("Zeiterf.DB"), QStringLiteral("Kosten.db")}) {
                Table t(db, table);
                if (!t.exists())
                    continue;
                t.open();
                t.emptyTable();
            }
        addBookedRecords({{QDate(2008, 4, 10), 3.0}, {QDate(2008, 4, 30), 2.0}, {QDate(2008, 5, 1), 4.0}});
        ASSERT_EQ(rowCount(QStringLiteral("Kosten.db")), 4);
    }

    // Every record in one of the two databases; the moved ones without their cost rows.
    void expectMoved(bool archived)
    {
        const QStringList april{"10.04.2008 7 1 1 3.00 40.00 0", "30.04.2008 7 1 1 2.00 40.00 0"};
        const QStringList may{"01.05.2008 7 1 1 4.00 40.00 0"};
        EXPECT_EQ(records(), archived ? may : april + may);
        EXPECT_EQ(records(QStringLiteral("AblageDB")), archived ? april : QStringList());
        EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), archived ? 2 : 4);
        EXPECT_EQ(rowCount(QStringLiteral("Kosten.db"), QStringLiteral("K_ID=500")), 1);
    }

    const QDate cutoff_ = QDate(2008, 4, 30);
    static QString journal() { return ArchiveMoveJournalPath(MandantDataPath, kZeiterfMoveJournal); }
};

// Cut short before or after the archive committed, the move is finished from its journal by the
// next start.
TEST_F(ZeiterfMoveJournalTest, AnInterruptedMoveIsFinishedByTheNextStart)
{
    for (const auto& [point, archived] :
        {std::pair{"auslag-journal", false}, std::pair{"auslag-archived", true}}) {
        SCOPED_TRACE(point);
        addMoveRecords();
        SetInterruptionHook([point](const char* reached) {
            if (std::strcmp(point, reached) == 0)
                throw ZeiterfMoveKilled{};
        });
        EXPECT_THROW(MoveZeiterfToArchive(cutoff_), ZeiterfMoveKilled);
        SetInterruptionHook({});
        EXPECT_TRUE(QFile::exists(journal()));
        freeModule();
        createModule();
        EXPECT_FALSE(QFile::exists(journal()));
        EXPECT_EQ(boxes->count(), 0);
        expectMoved(archived);
    }
}

// The working commit refused after the archive's: the journal deletes the sources at once or,
// refused again, at the next start, which the user is told.
TEST_F(ZeiterfMoveJournalTest, AWorkingCommitRefusedAfterTheArchiveIsFinishedFromTheJournal)
{
    for (const bool refusedAgain : {false, true}) {
        SCOPED_TRACE(refusedAgain);
        addMoveRecords();
        bool committing = false;
        SetInterruptionHook([&](const char* reached) {
            const bool deleting = std::strcmp(reached, "auslag-delete") == 0;
            if (std::strcmp(reached, "auslag-committing") == 0 || (committing && refusedAgain && deleting)) {
                committing = true;
                throw std::runtime_error("Platte voll");
            }
        });
        if (refusedAgain) {
            try {
                MoveZeiterfToArchive(cutoff_);
                ADD_FAILURE() << "no error";
            } catch (const std::exception& e) {
                EXPECT_EQ(ExceptionText(e),
                    "Platte voll\rDie Auslagerung wird beim nächsten Programmstart abgeschlossen.");
            }
            SetInterruptionHook({});
            EXPECT_TRUE(QFile::exists(journal()));
            freeModule();
            createModule();
        } else {
            const ZeiterfArchiveResult result = MoveZeiterfToArchive(cutoff_);
            SetInterruptionHook({});
            EXPECT_EQ(result.moved, 2);
            EXPECT_EQ(result.costRowsDeleted, 2);
        }
        EXPECT_FALSE(QFile::exists(journal()));
        EXPECT_EQ(boxes->count(), 0);
        expectMoved(true);
    }
}
