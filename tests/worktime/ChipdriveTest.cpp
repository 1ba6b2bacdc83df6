/*
 * Runs the chip-card import for March 2008 on a folder of text files and compares the records,
 * month sums, costs, message boxes and log lines that result. SetUp writes sound files for
 * persons, bands, day targets, holidays and absences, and bookings for chip 43 alone; a test adds
 * those of chip 42 with writeBookings42 and may spoil or remove a file before it calls runImport.
 * The band, tariff, day-type and settings helpers are also called directly, without an import.
 */
#include "WorkTimeFixture.h"
#include "worktime/chipcard/ChipdriveFiles.h"
#include "worktime/chipcard/ChipdriveImport.h"
#include "worktime/entry/ZeiterfAppend.h"

#include <algorithm>

// The chip-card import on files made as the outside system writes them.

namespace
{

// Bands of day type 0: 00:00 tariff 1, 06:00 tariff 0, 20:00 tariff 1.
const QVector<ChipBand> kWeekdayBands{{0, 0, 360, 1}, {0, 360, 1200, 0}, {0, 1200, 1440, 1}};

// Fills 22 fields with "x" and sets just two: index 2 is the chip number, index 20 the employee it
// belongs to.
QByteArray PersonLine(int chipNr, int personalNr)
{
    QStringList fields(22, QStringLiteral("x"));
    fields[2] = QString::number(chipNr);
    fields[20] = QString::number(personalNr);
    return fields.join(QLatin1Char(',')).toLatin1() + "\r\n";
}

// A booking line: day, start, object (0: none written), duration.
QByteArray BookingLine(int day, const char* start, int objekt, const char* duration)
{
    // Object 0 leaves the field empty but keeps its commas. BookingLine(3, "06:00", 2, "03:00")
    // gives "03 06:00,1,K,Kommen,Gehen,(2),03:00,Ende".
    const QByteArray object = objekt == 0 ? QByteArray() : "(" + QByteArray::number(objekt) + ")";
    return QByteArray::number(day).rightJustified(2, '0') + " " + start + ",1,K,Kommen,Gehen," + object + ","
        + duration + ",Ende\r\n";
}

} // namespace

// Holds the input folder and the log of one test. The log is not emptied between two runs of the
// import, so after a second run it holds the lines of both.
class ChipdriveTest : public WorkTimeFixture
{
protected:
    void SetUp() override
    {
        WorkTimeFixture::SetUp();
        folder = home.file(QStringLiteral("chip"));
        QDir().mkpath(folder);
        // Chips 42 and 43 belong to employees 7 and 8. Chip 44 names employee 99, and the last
        // line is too short to have a field 20; neither leads to a record in the expected lists.
        writeFile(path("Personen.txt"),
            PersonLine(42, 7) + PersonLine(43, 8) + PersonLine(44, 99) + "kurz,1,2\r\n");
        // The first line is kWeekdayBands in file form: a start time with its tariff, each band
        // ending where the next one starts and the last at midnight.
        writeFile(path("RateStd.txt"), "00 00:00 01,06:00 00,20:00 01,\r\n01 00:00 03\r\n");
        // The chip number is right-aligned to four places, as in the file names below. The 8.00
        // hours expected for the sick Tuesday come from this line.
        writeFile(path("Tagzeit.txt"),
            "  42" + QByteArray(29, ',') + "08:00 08:00 08:00 08:00 06:00 00:00 00:00\r\n");
        // Names 21.03. and 24.03.2008; the tests book on neither day.
        writeFile(path("Feiertag.txt"), "2008 03.21 03.24 00.00\r\n");
        // Employee 7: sick all of Tuesday 04.03.; employee 8 without codes.
        writeFile(path("Url_krnk/  42_UK.txt"), "2008 02 a,a\r\n2008 03 a,a,a,k,a\r\n");
        writeFile(path("Url_krnk/  43_UK.txt"), "2008 03 a\r\n");
        // Leads to "05.03.2008 8 1 1 2.00 30.00 0" in the expected lists, which shows that
        // employee 8 is imported whatever happens to employee 7.
        writeFile(path("Export/  43_0803_Mrz.txt"), BookingLine(5, "07:00", 1, "02:00"));
    }

    QString path(const char* name) const { return QDir(folder).filePath(QString::fromLatin1(name)); }

    void writeBookings42(const QByteArray& lines) { writeFile(path("Export/  42_0803_Mrz.txt"), lines); }

    // Days in ascending order, with three special lines among them: one that is no booking, one
    // without an object, which takes object 2 from the booking before, and one with the unknown
    // object 99, which is recorded as object 0.
    QByteArray sortedBookings() const
    {
        return BookingLine(3, "06:00", 2, "03:00") + "Kopfzeile ohne Buchung\r\n"
            + BookingLine(3, "18:00", 0, "04:00") + BookingLine(4, "07:00", 99, "01:00");
    }

    // True does not mean that every person was imported: a faulty file of one person still gives
    // true, while faulty bands give false.
    bool runImport(const TarifRefList& tarife = {})
    {
        ChipdriveImport import(dm(), folder, tarife, [this](const QString& line) { log << line; });
        return import.run(2008, 3);
    }

    // Sorts as text, not by date: "03.04.2008" comes before "05.03.2008". Both sides of a
    // comparison have to go through it.
    static QStringList sorted(QStringList list)
    {
        std::sort(list.begin(), list.end());
        return list;
    }

    // What the cost journal holds, and the month's cost sum over all objects and cost types.
    static double journalSum()
    {
        Table t(kTuloDB, QStringLiteral("Kosten.db"));
        t.open();
        double sum = 0;
        for (t.first(); !t.eof(); t.next())
            sum += RowValue::Float(t, "K_Betrag");
        return sum;
    }
    static double monthCostSum()
    {
        Table t(kTuloDB, QStringLiteral("KostSumH.db"));
        t.open();
        // The two -1 select the row that sums over all cost types and objects. Without such a row
        // the sum counts as 0.
        return t.locate(QStringLiteral("K_Jahr;K_Monat;K_Kostart;K_ObjektID"), {2008, 3, -1, -1})
            ? RowValue::Float(t, "K_Zugang")
            : 0.0;
    }

    QString folder;
    QStringList log;
};

TEST_F(ChipdriveTest, BookingsAreSplitOverTheBands)
{
    struct Case {
        int start;
        int duration;
        QVector<std::pair<int, int>> shares; // tariff, minutes
    };
    // Times are minutes since midnight. In the second case 1080 + 240 ends at 1320; tariff 0 ends
    // at 1200, so each tariff gets 120 minutes. In the third, 1320 + 240 = 1560 passes 1440, and
    // the 120 minutes after midnight stay with the last band instead of starting again at the
    // first.
    const Case cases[] = {
        {360, 180, {{0, 180}}}, // 06:00-09:00 in one band
        {1080, 240, {{0, 120}, {1, 120}}}, // 18:00-22:00 over two
        {1320, 240, {{1, 240}}}, // 22:00-02:00 stays in the day's last band
        {300, 960, {{1, 60}, {0, 840}, {1, 60}}}, // 05:00-21:00 over three
    };
    for (const Case& c : cases) {
        QVector<std::pair<int, int>> shares;
        for (const ChipShare& s : SplitBooking(kWeekdayBands, 0, c.start, c.duration))
            shares.append({s.tarifNr, s.minutes});
        EXPECT_EQ(shares, c.shares) << c.start;
    }
    // Without bands of the day type the whole time goes to tariff 0.
    const QVector<ChipShare> none = SplitBooking(kWeekdayBands, 2, 360, 90);
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].tarifNr, 0);
    EXPECT_EQ(none[0].minutes, 90);
}

TEST_F(ChipdriveTest, TariffKindsAndDayTypes)
{
    // An entry in the list decides the kind, here 4 for tariff 1. With an empty list the built-in
    // kinds apply: tariff 1 gives 2, tariff 4 gives 7, and tariff 5 falls back to 1.
    const TarifRefList mapped{{1, QStringLiteral("Nacht"), 4}};
    EXPECT_EQ(ChipTarifKind(mapped, 1), 4);
    EXPECT_EQ((QList<int>{ChipTarifKind({}, 0), ChipTarifKind({}, 1), ChipTarifKind({}, 2),
                  ChipTarifKind({}, 3), ChipTarifKind({}, 4), ChipTarifKind({}, 5)}),
        (QList<int>{1, 2, 3, 4, 7, 1}));
    // The dates are a Monday, a Saturday and a Sunday. With the flag set, Saturday becomes 3,
    // while Sunday has a type of its own, 4.
    EXPECT_EQ(ChipDayType(QDate(2008, 3, 3), false), 0);
    EXPECT_EQ(ChipDayType(QDate(2008, 3, 8), false), 1);
    EXPECT_EQ(ChipDayType(QDate(2008, 3, 9), false), 2);
    EXPECT_EQ(ChipDayType(QDate(2008, 3, 8), true), 3);
    EXPECT_EQ(ChipDayType(QDate(2008, 3, 9), true), 4);
    // Chip numbers are padded with blanks to four places, so 42 gets two and 1234 none. The
    // booking file adds year and month as two digits each, 0803.
    EXPECT_TRUE(
        ChipdriveBookingFile(folder, 42, 2008, 3).endsWith(QStringLiteral("Export/  42_0803_Mrz.txt")));
    EXPECT_TRUE(ChipdriveAbsenceFile(folder, 1234).endsWith(QStringLiteral("Url_krnk/1234_UK.txt")));
}

TEST_F(ChipdriveTest, MonthIsImportedPersonByPerson)
{
    writeBookings42(sortedBookings());
    ASSERT_TRUE(runImport());
    // Each text reads date, employee, object, kind, hours, rate and cost type.
    const QStringList expected{
        "03.03.2008 7 2 1 3.00 40.00 0", // 06:00-09:00, tariff 0
        "03.03.2008 7 2 1 2.00 40.00 0", // 18:00-20:00, the object of the line before
        "03.03.2008 7 2 2 2.00 50.00 20", // 20:00-22:00, tariff 1 is kind 2
        "04.03.2008 7 0 1 1.00 40.00 0", // object 99 is unknown
        "04.03.2008 7 0 5 8.00 40.00 0", // sick on a clocked day: the day's target
        "05.03.2008 8 1 1 2.00 30.00 0",
    };
    EXPECT_EQ(records(), expected);
    EXPECT_EQ(log.value(0), ChipdriveImport::HeadLine());
    EXPECT_TRUE(log.contains(QStringLiteral("03.03.2008    7      2 03:00 Normalstunden")))
        << log.join('\n').toStdString();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Der Datenimport ist beendet."));
    // 3 + 2 + 2 + 1 + 8 hours: sick time is part of the total.
    EXPECT_EQ(monthValue(7, 2008, 3, "ZS_StdGesamt"), 16.0);
    EXPECT_EQ(monthValue(7, 2008, 3, "ZS_StdKrank"), 8.0);

    EXPECT_EQ(cents(monthCostSum()), cents(journalSum()));
    // Two empty tables would also have equal sums; this rules that out.
    EXPECT_GT(journalSum(), 0.0);

    // Again: the booked days are cleared first, so nothing doubles, in the records or the costs.
    const double costs = journalSum();
    ASSERT_TRUE(runImport());
    EXPECT_EQ(records(), expected);
    EXPECT_EQ(cents(journalSum()), cents(costs));
    EXPECT_EQ(cents(monthCostSum()), cents(costs));
}

TEST_F(ChipdriveTest, OnlyThePersonsBookedDaysAreCleared)
{
    writeBookings42(BookingLine(3, "06:00", 2, "03:00"));
    auto c = cursor();
    const auto keep = [&](const QDate& day, int pers, double hours) {
        ZeitRecord r;
        r.date = day;
        r.personalNr = pers;
        r.hours = hours;
        r.rate = 10;
        r.text = QStringLiteral("von Hand");
        AppendZeitRecord(c->table, r);
    };
    keep(QDate(2008, 3, 3), 7, 1); // a booked day of employee 7: replaced
    keep(QDate(2008, 3, 10), 7, 2); // a day without bookings: stays
    keep(QDate(2008, 4, 3), 7, 3); // another month: stays
    keep(QDate(2008, 3, 3), 8, 4); // employee 8 has no booking that day: stays
    // Gives up the cursor before the import works on the same table.
    c.reset();
    ASSERT_TRUE(runImport());
    // Sorted because the kept records were written before the import, so their place among the new
    // ones does not matter here.
    EXPECT_EQ(sorted(records()),
        sorted({"03.03.2008 7 2 1 3.00 40.00 0", "10.03.2008 7 0 1 2.00 10.00 0",
            "03.04.2008 7 0 1 3.00 10.00 0", "03.03.2008 8 0 1 4.00 10.00 0",
            "05.03.2008 8 1 1 2.00 30.00 0"}));
    // The month of employee 7 holds the kept day and the import; the cleared record's cost is gone.
    EXPECT_EQ(monthValue(7, 2008, 3, "ZS_StdGesamt"), 5.0);
    EXPECT_EQ(cents(monthCostSum()), cents(journalSum() - 30.0)); // April's 3 hours are in another month
}

TEST_F(ChipdriveTest, UnsortedFileGivesTheSameRecords)
{
    writeBookings42(sortedBookings());
    ASSERT_TRUE(runImport());
    const QStringList fromSorted = sorted(records());
    // Day 3 comes back after day 4: its first booking must not be cleared away.
    writeBookings42(BookingLine(3, "06:00", 2, "03:00") + BookingLine(4, "07:00", 99, "01:00")
        + BookingLine(3, "18:00", 2, "04:00"));
    // The 18:00 line names object 2 itself here, because it now follows the line of object 99 and
    // could not take 2 from the one before.
    ASSERT_TRUE(runImport());
    EXPECT_EQ(sorted(records()), fromSorted);
}

TEST_F(ChipdriveTest, FaultyPersonFilesLeaveThatPersonAsItWas)
{
    struct Case {
        const char* name;
        QByteArray absence;
        QByteArray bookings;
        QString message;
    };
    // In the first two cases the faulty line stands beside sound ones, which must not be booked
    // either. The line numbers in the messages count from 1.
    const Case cases[] = {
        {"Monat 13", "2008 13 a,a\r\n2008 03 a\r\n", sortedBookings(), "Zeile 1: ungültige Monatsangabe"},
        {"abgeschnittene Zeile", "2008 03 a\r\n",
            BookingLine(3, "06:00", 2, "03:00") + "04 07:00,1,K,Kommen,Gehen,(1),01\r\n",
            "Zeile 2: unvollständige Zeile"},
        {"Tag außerhalb des Monats", "2008 03 a\r\n", BookingLine(32, "06:00", 2, "03:00"),
            "Zeile 1: ungültiger Tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Table t(kTuloDB, QStringLiteral("Zeiterf.DB"));
            t.open();
            // Empties the table, so that the records of the case before do not show up in the
            // comparison.
            while (!t.isEmpty()) {
                t.first();
                t.deleteRecord();
            }
        }
        auto cur = cursor();
        ZeitRecord before;
        // The sound booking lines of the first two cases fall on this day. An import that cleared
        // the day before it had checked the files would lose the record.
        before.date = QDate(2008, 3, 3);
        before.personalNr = 7;
        before.hours = 5;
        before.rate = 40;
        AppendZeitRecord(cur->table, before);
        cur.reset();
        boxes->clear();
        writeFile(path("Url_krnk/  42_UK.txt"), c.absence);
        writeBookings42(c.bookings);
        ASSERT_TRUE(runImport());
        EXPECT_TRUE(boxes->texts().join('|').contains(c.message)) << boxes->texts().join('|').toStdString();
        // Employee 7 keeps his record of the 3rd; employee 8 is imported all the same.
        EXPECT_EQ(records(), (QStringList{"03.03.2008 7 0 1 5.00 40.00 0", "05.03.2008 8 1 1 2.00 30.00 0"}));
    }
}

TEST_F(ChipdriveTest, FaultyBandsImportNothing)
{
    writeBookings42(sortedBookings());
    // Tariff 0 starts at 06:00 and tariff 1 at 06:00 as well, which leaves the band of tariff 0 no
    // length.
    writeFile(path("RateStd.txt"), "00 00:00 01,06:00 00,06:00 01,\r\n");
    EXPECT_FALSE(runImport());
    EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("Zeile 1: Tarifzeit ohne Dauer")));
    writeFile(path("RateStd.txt"), "00 00:00 01,06:0\r\n");
    EXPECT_FALSE(runImport());
    EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("Zeile 1: unvollständige Tarifzeit")));
    // The bookings themselves are sound, so an empty table shows that the bands alone stop the
    // import, for employee 8 too.
    EXPECT_EQ(rowCount(QStringLiteral("Zeiterf.DB")), 0);
}

TEST_F(ChipdriveTest, WithoutBandsEverythingIsNormalTime)
{
    writeBookings42(sortedBookings());
    QFile::remove(path("RateStd.txt"));
    // Tariff 1 is mapped to kind 4, yet without bands no time reaches it: 18:00-22:00 becomes one
    // record of 4.00 hours of kind 1, where the bands would split it into 2.00 and 2.00.
    ASSERT_TRUE(runImport({{0, QStringLiteral("Normal"), 1}, {1, QStringLiteral("Nacht"), 4}}));
    EXPECT_EQ(boxes->texts().value(0),
        QStringLiteral(
            "Es wurde keine externe Tarifdatei!\rAlle Arbeitszeiten werden als Normalstunden gebucht."));
    EXPECT_EQ(records(),
        (QStringList{"03.03.2008 7 2 1 3.00 40.00 0", "03.03.2008 7 2 1 4.00 40.00 0",
            "04.03.2008 7 0 1 1.00 40.00 0", "04.03.2008 7 0 5 8.00 40.00 0",
            "05.03.2008 8 1 1 2.00 30.00 0"}));
}

TEST_F(ChipdriveTest, SettingsFileRoundTrips)
{
    const TarifRefList tarife{{0, QStringLiteral("Normal"), 1}, {12, QStringLiteral("Nacht 25 %"), 2}};
    const QString text = CdTarifText(QStringLiteral("/daten/chip/"), tarife);
    EXPECT_EQ(text, QStringLiteral("/daten/chip/\r\n00,01,Normal\r\n12,02,Nacht 25 %\r\n"));
    QString folderRead;
    TarifRefList read;
    // The text ends with a line break, so split leaves an empty last line; it must not become a
    // third tariff.
    ParseCdTarif(text.split(QStringLiteral("\r\n")), folderRead, read);
    EXPECT_EQ(folderRead, QStringLiteral("/daten/chip/"));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[1].tarifNr, 12);
    EXPECT_EQ(read[1].zeitart, 2);
    EXPECT_EQ(read[1].name, QStringLiteral("Nacht 25 %"));
    // "02" has no name and ends the list: "03 Danach" after it is not taken either. The kind is 1
    // for the tariff read here, since these lines carry none.
    const TarifRefList defs = ParseRateDef({"00 Normal", "01 Nacht", "02", "03 Danach"});
    ASSERT_EQ(defs.size(), 2);
    EXPECT_EQ(defs[1].name, QStringLiteral("Nacht"));
    EXPECT_EQ(defs[1].zeitart, 1);
}
