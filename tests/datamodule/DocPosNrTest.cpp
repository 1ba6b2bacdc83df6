// Position numbers of document lines: the four-level form, inserting between neighbours,
// normalising and renumbering a document's lines.
#include "DocFixture.h"
#include "core/documents/PosNr.h"

#include <QList>

#include <gtest/gtest.h>

namespace
{

// Checks position numbers held as integers with two decimal digits per level, so that 1010300
// stands for 1.01.03. The plain tests run the conversions and the search between neighbours on
// bare integers and texts. The fixture tests put lines into RechSatz, move one open cursor and
// hand it to the insert, normalise and renumber functions. Results are read back through a second
// table object, so reading does not disturb the cursor or its range. The Insert key is state that
// outlives a test, so teardown sets it back to 0.
struct NumberCase {
    int stored;
    int normal;
    int trimmed;
    const char* text;
};

} // namespace

TEST(DocPosNr, FormsOfANumber)
{
    // Trimming drops trailing zero pairs and normalising appends them while the result stays
    // within eight digits: 101 becomes 10100, then 1010000, and a further pair would be too long.
    // A main position below 10 therefore ends with seven digits, one from 10 up with eight. Zero
    // is special: it normalises to main position 1 but trims and prints as 0.
    const NumberCase cases[] = {
        {0, 1000000, 0, "0"},
        {1, 1000000, 1, "1"},
        {2, 2000000, 2, "2"},
        {100, 1000000, 1, "1"},
        {101, 1010000, 101, "1.01"},
        {1000, 10000000, 10, "10"},
        {10103, 1010300, 10103, "1.01.03"},
        {1205, 12050000, 1205, "12.05"},
        {1010300, 1010300, 10103, "1.01.03"},
        {3000500, 3000500, 30005, "3.00.05"},
        {12000000, 12000000, 12, "12"},
        {99999999, 99999999, 99999999, "99.99.99.99"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(NormalizePosNr(c.stored), c.normal);
        EXPECT_EQ(TrimPosNr(c.stored), c.trimmed);
        EXPECT_EQ(PosNrToText(c.stored), QString::fromLatin1(c.text));
    }
}

TEST(DocPosNr, TypedTexts)
{
    EXPECT_EQ(TextToPosNr(QStringLiteral("1.01.03")), 10103);
    EXPECT_EQ(TextToPosNr(QStringLiteral("12")), 12);
    EXPECT_EQ(TextToPosNr(QStringLiteral("abc")), 0);
    // Pairs are counted from the right once the dots are gone, so the typed dots do not decide the
    // levels: 1.0100 gives 10100, which trims to 101 or 1.01, while 1.010 gives 1010 and reads as
    // 10.10.
    EXPECT_EQ(NormalizePosNrText(QStringLiteral("1.0100")), QStringLiteral("1.01"));
    EXPECT_EQ(NormalizePosNrText(QStringLiteral("1.010")), QStringLiteral("10.10"));
    EXPECT_EQ(PosNrDisplayText(QStringLiteral("x")), QStringLiteral("0"));
    EXPECT_EQ(RemovePosNrDots(QStringLiteral("1.02.03")), QStringLiteral("10203"));
    // The block end fills the last pair with 99, whether the start is the head of the block (1200)
    // or lies inside it (1234).
    EXPECT_EQ(PosNrBlockEnd(1200), 1299);
    EXPECT_EQ(PosNrBlockEnd(1234), 1299);
    EXPECT_EQ(PosNrBlockEnd(0), 99);
}

TEST(DocPosNr, NumberBetweenNeighbours)
{
    struct Case {
        int previous;
        int next;
        int expected;
    };
    // The result is the next number on the highest level that still fits below the upper
    // neighbour; otherwise a level is added. After 1.99 the second level is used up, so the main
    // position advances to 2, but 99 has no successor and continues as 99.01. -1 means that no
    // number fits.
    const Case cases[] = {
        {PosNrNoPrevious, PosNrLast, 1000000}, // empty document: 1
        {PosNrNoPrevious, 1000000, -1}, // before a first line 1
        {PosNrNoPrevious, 2000000, 1000000}, // before a first line 2
        {1000000, 2000000, 1010000}, // 1 .. 2 -> 1.01
        {1010000, PosNrLast, 1020000}, // after 1.01 -> 1.02
        {1990000, PosNrLast, 2000000}, // after 1.99 -> 2
        {1010000, 1020000, 1010100}, // 1.01 .. 1.02 -> 1.01.01
        {1010101, 1010102, -1}, // four levels full
        {99000000, PosNrLast, 99010000}, // after main position 99 -> 99.01
        {3020000, PosNrLast, 3030000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.previous << " .. " << c.next);
        EXPECT_EQ(PosNrBetween(c.previous, c.next), c.expected);
    }
}

class DocPosNrTable : public DocFixture
{
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        lines = std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("RechSatz"));
        lines->setIndexName(QStringLiteral("S_IRef"));
        lines->open();
    }
    void TearDown() override
    {
        // The table object must be gone before the base fixture takes down what it was opened on.
        lines.reset();
        SetPosNrInsertKey(0);
        DocFixture::TearDown();
    }

    void addLine(int id, int posNr, int posArt = 0, int ref = 1)
    {
        addRowTo(QStringLiteral("TuloDB"), QStringLiteral("RechSatz"),
            {{"S_ID", id}, {"S_Ref", ref}, {"S_PosNr", posNr}, {"S_PosArt", posArt}});
        // The row is written past this cursor, so the open table has to refresh before the code
        // under test can see it.
        lines->refresh();
    }

    // Returns the numbers in the order of S_IRef, which sorts a document's lines by position and
    // not by S_ID. Expected lists are therefore in ascending order, whatever order the lines were
    // added in.
    QList<int> positions(int ref = 1)
    {
        QList<int> result;
        Table t(QStringLiteral("TuloDB"), QStringLiteral("RechSatz"));
        t.setIndexName(QStringLiteral("S_IRef"));
        t.open();
        t.setRange({ref}, {ref});
        for (t.first(); !t.eof(); t.next())
            result << t.fieldByName("S_PosNr")->asInteger();
        return result;
    }

    std::unique_ptr<Table> lines;
};

TEST_F(DocPosNrTable, InsertContextFromTheGrid)
{
    PreparePosNrInsert(*lines);
    EXPECT_EQ(NextFreePosNr(), 1000000) << "first line of an empty document";

    addLine(1, 1000000);
    addLine(2, 2000000);
    // Appending goes after the last line whatever line is current.
    SetPosNrInsertKey(0);
    lines->first();
    PreparePosNrInsert(*lines);
    EXPECT_EQ(NextFreePosNr(), 3000000);
    EXPECT_EQ(lines->fieldByName("S_ID")->asInteger(), 1) << "cursor back where it was";

    // The Insert key puts the line before the current one.
    SetPosNrInsertKey(PosNrInsertKey);
    lines->last();
    // The current line is 2 and its predecessor is 1, so the free number lies between 1000000 and
    // 2000000: 1.01.
    PreparePosNrInsert(*lines);
    EXPECT_EQ(NextFreePosNr(), 1010000);
    lines->first();
    PreparePosNrInsert(*lines);
    EXPECT_EQ(NextFreePosNr(), -1) << "nothing before main position 1";
}

TEST_F(DocPosNrTable, InsertBeforeAFirstLineTwo)
{
    addLine(1, 2000000);
    SetPosNrInsertKey(PosNrInsertKey);
    lines->first();
    PreparePosNrInsert(*lines);
    EXPECT_EQ(NextFreePosNr(), 1000000);
}

TEST_F(DocPosNrTable, NormalizeAllAndLastMainPosition)
{
    EXPECT_EQ(LastMainPosNr(*lines), 0);
    addLine(1, 2);
    addLine(2, 101);
    addLine(3, 1500000);
    NormalizeAllPosNr(*lines);
    // By S_ID the normalised values are 2000000, 1010000 and 1500000; the index returns them
    // sorted.
    EXPECT_EQ(positions(), (QList<int>{1010000, 1500000, 2000000}));
    addLine(4, 3020000);
    EXPECT_EQ(LastMainPosNr(*lines), 3000000);
}

TEST_F(DocPosNrTable, TypedValueIsStoredInNormalForm)
{
    lines->fieldByName("S_PosNr")->onChange = NormalizePosNrField;
    lines->append();
    lines->fieldByName("S_ID")->setAsInteger(1);
    lines->fieldByName("S_Ref")->setAsInteger(1);
    lines->fieldByName("S_PosNr")->setAsInteger(101);
    // The handler has already rewritten the value on assignment, before the record is posted.
    EXPECT_EQ(lines->fieldByName("S_PosNr")->asInteger(), 1010000);
    lines->post();
}

TEST_F(DocPosNrTable, RenumberAllWithATextLine)
{
    addLine(1, 1000000);
    addLine(2, 1500000, 3); // text line
    addLine(3, 2000000);
    addLine(4, 7000000);
    addLine(10, 5000000, 0, 2); // another document
    // Renumbering works on the lines the cursor can reach, so the range is what keeps document 2
    // out of it.
    lines->setRange({1}, {1});
    RenumberPositions(0, 1, *lines);
    // The text line takes the number of the line after it and does not use it up: both get
    // 2000000, and the last line follows with 3000000.
    EXPECT_EQ(positions(), (QList<int>{1000000, 2000000, 2000000, 3000000}));
    EXPECT_EQ(positions(2), (QList<int>{5000000}));
}

TEST_F(DocPosNrTable, RenumberFromHereStaysInTheBlock)
{
    addLine(1, 1000000);
    addLine(2, 1030000);
    addLine(3, 1050000);
    addLine(4, 1070000);
    addLine(5, 2000000);
    lines->setRange({1}, {1});
    lines->locate("S_ID", 2);
    // The arguments are in trimmed form, 103 for 1.03. Starting from the located line, 1.03 stays,
    // 1.05 and 1.07 close up to 1.04 and 1.05, and main position 2 lies outside the block and
    // keeps its number.
    RenumberPositions(103, 103, *lines);
    EXPECT_EQ(positions(), (QList<int>{1000000, 1030000, 1040000, 1050000, 2000000}));
}

TEST_F(DocPosNrTable, RenumberAllBeyondMainPosition99KeepsTheOrder)
{
    // The formula runs through 2 to 99, then 1, then 2, 3 and 4 again, so the starting numbers are
    // out of step with the IDs and three of them occur twice.
    for (int i = 1; i <= 102; ++i)
        addLine(i, NormalizePosNr(i % 99 + 1));
    lines->setRange({1}, {1});
    RenumberPositions(0, 1, *lines);
    const QList<int> numbers = positions();
    ASSERT_EQ(numbers.size(), 102);
    for (int i = 1; i < numbers.size(); ++i)
        EXPECT_LT(numbers[i - 1], numbers[i]) << i;
    // Index 98 is the 99th line and takes the last main position. The remaining three lines go on
    // one level down, as 99.01 to 99.03.
    EXPECT_EQ(numbers[98], 99000000);
    EXPECT_EQ(numbers[99], 99010000);
    EXPECT_EQ(numbers[101], 99030000);
}
