/*
 * Checks that SetOpostenFilter narrows the open-item table as each mode asks, and that
 * MatchOPFilter picks the same rows from a separately opened copy of the table. SetUp stores five
 * rows that differ in settled flag, object, customer, print date and match texts, and the expected
 * lists are built on those differences. Both sides work from the global OpFilterParams record, so
 * it is emptied before and after each test. The other two tests read that record directly: the
 * bounds of a month, and what it holds after a refused call.
 */
#include "BookingFixture.h"
#include "core/base/PackedDate.h"
#include "core/rules/DataModuleRulesOpenItems.h"

#include <QStringList>

#include <stdexcept>

namespace
{

class OpenItemFilterTest : public BookingFixture
{
protected:
    void SetUp() override
    {
        BookingFixture::SetUp();
        // The record is global and outlives a test, so it is emptied before the table opens; a
        // mode left over from elsewhere could otherwise hide rows.
        OpFilterParams = {};
        item("R1", false, 7, 12, d(15, 12, 2005), "Meier", "Haus A");
        item("R2", true, 8, 12, d(29, 2, 2004), "Obermeier", "Meierhof Süd");
        item("R3", QVariant(), 7, 13, QDate(), "MEIERHOF", "Lager");
        item("R4", false, 9, 14, d(1, 1, 2006), "Schulz", "Büro");
        item("R5", true, 9, 14, d(30, 11, 2005), "Müller", "Meier GmbH");
        dm().TabOposten->open();
    }
    void TearDown() override
    {
        OpFilterParams = {};
        BookingFixture::TearDown();
    }

    // A null erledigt leaves the settled flag missing, and an invalid date is stored as null; R3
    // uses both.
    static void item(const char* nr, const QVariant& erledigt, int objekt, int kunde, const QDate& druck,
        const char* kMatch, const char* oMatch)
    {
        // Keeps counting across the tests of one run, so R_ID values are not predictable and the
        // tests name rows by R_Nr.
        static int id = 0;
        addRow(QStringLiteral("OpKopf.DB"),
            {{"R_ID", ++id}, {"R_Nr", nr}, {"O_Erledigt", erledigt}, {"R_ObjektNr", objekt},
                {"R_KundenNr", kunde}, {"R_DatumDruck", druck.isValid() ? QVariant(druck) : QVariant()},
                {"R_KMatch", kMatch}, {"R_OMatch", oMatch}});
    }

    // Walks the data module's own table through its current filter and leaves it at the end. The
    // numbers come in table order, so the expected lists depend on that order too.
    QStringList shown()
    {
        QStringList nrs;
        Table* t = dm().TabOposten;
        for (t->first(); !t->eof(); t->next())
            nrs << t->fieldByName(QStringLiteral("R_Nr"))->asString();
        return nrs;
    }

    // The report side: its own copy of the table filtered by the same record.
    static QStringList matchedByReport()
    {
        QStringList nrs;
        // No filter is set on this copy, so MatchOPFilter alone decides about each row.
        Table t(MandantDataPath, QStringLiteral("OpKopf.DB"));
        t.open();
        for (t.first(); !t.eof(); t.next())
            if (MatchOPFilter(t))
                nrs << t.fieldByName(QStringLiteral("R_Nr"))->asString();
        return nrs;
    }
};

struct FilterCase {
    const char* name;
    int mode;
    int objekt;
    int kunde;
    int jahr;
    int monat;
    int column;
    const char* text;
    QStringList expected;
};

TEST_F(OpenItemFilterTest, EachModeShowsItsItemsInWindowAndReports)
{
    // December 2005 takes R1 (15 December) and the undated R3, but not R5 (30 November) or R4 (1
    // January). A search matches anywhere in the text and ignores case: column 0 looks in
    // R_KMatch, where MEIER finds Meier, Obermeier and MEIERHOF, and column 3 in R_OMatch.
    const FilterCase cases[] = {
        {"off", OPFilterAll, 0, 0, 0, 0, 0, "", {"R1", "R2", "R3", "R4", "R5"}},
        {"open (missing flag counts as open)", OPFilterOpen, 0, 0, 0, 0, 0, "", {"R1", "R3", "R4"}},
        {"settled", OPFilterSettled, 0, 0, 0, 0, 0, "", {"R2", "R5"}},
        {"one object", OPFilterObjekt, 7, 0, 0, 0, 0, "", {"R1", "R3"}},
        {"one customer", OPFilterKunde, 0, 14, 0, 0, 0, "", {"R4", "R5"}},
        {"December, items without print date too", OPFilterMonth, 0, 0, 2005, 12, 0, "", {"R1", "R3"}},
        {"leap February", OPFilterMonth, 0, 0, 2004, 2, 0, "", {"R2", "R3"}},
        {"customer short name", OPFilterSearch, 0, 0, 0, 0, 0, "MEIER", {"R1", "R2", "R3"}},
        {"object short name", OPFilterSearch, 0, 0, 0, 0, 3, "MEIER", {"R2", "R5"}},
        {"umlaut upper-cased", OPFilterSearch, 0, 0, 0, 0, 0, "MÜLL", {"R5"}},
        {"unknown mode", 42, 0, 0, 0, 0, 0, "", {"R1", "R2", "R3", "R4", "R5"}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetOpostenFilter(
            dm(), c.mode, c.objekt, c.kunde, c.jahr, c.monat, c.column, QString::fromUtf8(c.text));
        // The unknown mode 42 also counts as filtered, although it lets all five rows through.
        EXPECT_EQ(dm().TabOposten->isFiltered(), c.mode != OPFilterAll);
        EXPECT_EQ(shown(), c.expected);
        EXPECT_EQ(matchedByReport(), c.expected);
    }
}

TEST_F(OpenItemFilterTest, MonthGivesItsFirstAndLastDay)
{
    const struct {
        int jahr, monat;
        QDate start, end;
    } cases[] = {
        {2005, 12, d(1, 12, 2005), d(31, 12, 2005)},
        {2004, 2, d(1, 2, 2004), d(29, 2, 2004)},
        {2005, 2, d(1, 2, 2005), d(28, 2, 2005)},
    };
    for (const auto& c : cases) {
        SetOpostenFilter(dm(), OPFilterMonth, 0, 0, c.jahr, c.monat, 0, QString());
        EXPECT_EQ(DateFromDateValue(OpFilterParams.PeriodStart), c.start);
        EXPECT_EQ(DateFromDateValue(OpFilterParams.PeriodEnd), c.end);
    }
}

// The first call leaves a valid period and the text ALT behind. The second stores mode, numbers
// and year, then throws on the year before it reaches the period and the search, so those keep
// their old values. A caller that catches the exception therefore finds a mix of both calls.
TEST_F(OpenItemFilterTest, YearOutOfRangeStoresNumbersButLeavesPeriodAndTable)
{
    SetOpostenFilter(dm(), OPFilterMonth, 0, 0, 2005, 12, 0, QStringLiteral("ALT"));
    const TDateTime start = OpFilterParams.PeriodStart;
    EXPECT_THROW(
        SetOpostenFilter(dm(), OPFilterOpen, 5, 6, 70000, 3, 3, QStringLiteral("NEU")), std::out_of_range);
    EXPECT_EQ(OpFilterParams.OPFilterMode, OPFilterOpen);
    EXPECT_EQ(OpFilterParams.ObjektNr, 5);
    EXPECT_EQ(OpFilterParams.Jahr, 70000);
    EXPECT_EQ(OpFilterParams.PeriodStart, start);
    EXPECT_EQ(OpFilterParams.SearchText, QStringLiteral("ALT"));
    EXPECT_EQ(OpFilterParams.SearchColumn, 0);
    // The month is checked as well, and even for a mode that does not filter by month.
    EXPECT_THROW(SetOpostenFilter(dm(), OPFilterOpen, 0, 0, 2005, 256, 0, QString()), std::out_of_range);
}

} // namespace
