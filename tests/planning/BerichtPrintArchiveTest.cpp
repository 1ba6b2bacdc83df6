/*
 * Follows control reports from booking to the archive's purge. book() writes lines and heads into
 * the working tables, SetAllBerichtMarks marks the heads, and PrintMarkedBerichte and
 * RemoveMarkedBerichte work on marked heads, the latter moving them with their lines from kTuloDB
 * to kAblageDB. A successful print takes the mark away, so a test marks again before the next
 * step. The printed result is read through the base fixture's outputs, allText() and the onOutput
 * hook, which runs while a report is being put out. The last test breaks the move off at named
 * points and checks that its journal brings both databases back into step.
 */
#include "BerichtFixture.h"
#include "core/base/InterruptionPoint.h"
#include "core/data/ArchiveMoveJournal.h"
#include "planning/reports/BerichtArchive.h"
#include "planning/reports/BerichtBooking.h"
#include "planning/reports/BerichtMarks.h"
#include "planning/reports/BerichtPrint.h"
#include "platform/rtf/RtfCodec.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/planning/KberichtReports.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "support/HookRestore.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

// Control reports printed from the working tables, moved into the archive (twice), printed from
// there and purged up to a date.

namespace
{

// Needed for its initialiser, which runs once at program start; the value itself is not read.
const bool kBerichtHooksRestored = RestoreAfterEachTest(ReportEntries());

} // namespace

class BerichtPrintArchiveTest : public BerichtFixture
{
protected:
    void SetUp() override
    {
        BerichtFixture::SetUp();
        InstallRtfCodec();
        RegisterKberichtReports();
        addObjekt(1, "LINDENHOF", 2, 1, 1);
        // addObjekt gives object 1 the customer number 500 + 1 = 501, so this row is its customer.
        addRow(QStringLiteral("Kunden.DB"), {{"K_ID", 501}, {"K_Nr", 501}, {"K_Name1", "Kunde Lindenhof"}});
        // The form row and the layout written below belong together through the number 27001.
        addRow(QStringLiteral("QrFrmDef.DB"),
            {{"QF_ID", 27001}, {"Q_FormType", 27000}, {"Q_SelectGroup", 27000}, {"Q_Protect", false},
                {"Q_Filename", "ORM27001.QFD"}, {"Q_Comment", "gezählt"}});
        writeLayout(*CreateTQRKbericht2(), 27001);
        addRow(QStringLiteral("BerText.db"),
            {{"ID", 1}, {"E_Head", "Vorspann der Berichte"}, {"E_Foot", "Nachspann"}});
    }

    // Executions of object 1 booked as the take-over does.
    static void book(int taetigNr, const QDate& day, int state, const QDate& printDate)
    {
        // Books directly, without day lists. The caller gives the print date instead of having it
        // worked out from the interval, so a test can put an execution into whichever report it
        // needs.
        BerichtExecution e;
        e.objektNr = 1;
        e.taetigNr = taetigNr;
        // Counted mode: a second booking of the same service for the same print date raises the
        // existing line instead of adding one.
        e.modus = 2;
        e.state = state;
        e.tourDate = day;
        e.printDate = printDate;
        e.kunde = 501;
        e.zusatzText = QStringLiteral("Leistung %1").arg(taetigNr);
        e.kontrollText = QStringLiteral("Treppenhaus %1 gereinigt").arg(taetigNr);
        BerichtBooking booking;
        booking.book(e);
    }

    const QDate june_ = QDate(2026, 6, 1);
};

TEST_F(BerichtPrintArchiveTest, MarkedReportPrintsDoneLinesArchivesAndReArchivesIntoOneHead)
{
    // Service 7 twice and service 9 once make two lines under one head, which is why the move
    // further down returns 2.
    book(7, QDate(2026, 5, 4), kBerStateDone, june_);
    book(7, QDate(2026, 5, 11), kBerStateDone, june_);
    book(9, QDate(2026, 5, 12), kBerStateSkipped, june_);
    SetAllBerichtMarks(kTuloDB, true);

    EXPECT_EQ(PrintMarkedBerichte(kTuloDB, true), 1);
    ASSERT_EQ(outputs, 1);
    const QString text = allText();
    EXPECT_TRUE(text.contains(QStringLiteral("Kontrollbericht")));
    EXPECT_TRUE(text.contains(QStringLiteral("LINDENHOF")));
    EXPECT_TRUE(text.contains(QStringLiteral("Vorspann der Berichte")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nachspann")));
    EXPECT_TRUE(text.contains(QStringLiteral("01.06.2026")));
    // This heading belongs to the counted form, so finding it shows that the object's mode 2 chose
    // that form.
    EXPECT_TRUE(text.contains(QStringLiteral("Anzahl")));
    EXPECT_TRUE(text.contains(QStringLiteral("Treppenhaus 7 gereinigt")));
    EXPECT_FALSE(text.contains(QStringLiteral("Treppenhaus 9")))
        << "skipped executions print only on request";
    EXPECT_EQ(value(kTuloDB, kBerKopf, QStringLiteral("B_ObjektNr=1"), "B_Gedruckt").toInt(), 1);
    EXPECT_EQ(CountSelectedBerKopf(kTuloDB), 0);

    // Printing has just cleared the mark. Without marking again the move would find no head to
    // take.
    SetAllBerichtMarks(kTuloDB, true);
    // The result counts moved lines, not reports: two lines went over with one head.
    EXPECT_EQ(RemoveMarkedBerichte(true), 2);
    EXPECT_EQ(count(kTuloDB, kBerKopf), 0);
    EXPECT_EQ(count(kTuloDB, kBerSatz), 0);
    EXPECT_EQ(count(kAblageDB, kBerSatz), 2);
    ASSERT_EQ(count(kAblageDB, kBerKopf), 1);

    // New lines for the same object and print date reach the archived report.
    book(11, QDate(2026, 5, 25), kBerStateDone, june_);
    SetAllBerichtMarks(kTuloDB, true);
    // Only the new line is moved. The archived head of 1 June takes it in: its positions go from 2
    // to 3 and its last tour day moves to 25 May, while the first stays 4 May.
    EXPECT_EQ(RemoveMarkedBerichte(true), 1);
    ASSERT_EQ(count(kAblageDB, kBerKopf), 1);
    EXPECT_EQ(count(kAblageDB, kBerSatz), 3);
    const QString head = QStringLiteral("B_ObjektNr=1");
    EXPECT_EQ(value(kAblageDB, kBerKopf, head, "B_Positionen").toInt(), 3);
    EXPECT_EQ(value(kAblageDB, kBerKopf, head, "B_TourFirst").toDate(), QDate(2026, 5, 4));
    EXPECT_EQ(value(kAblageDB, kBerKopf, head, "B_TourLast").toDate(), QDate(2026, 5, 25));

    // Printed from the archive: every line of the report, skipped ones too, is marked printed, and
    // the done lines print again the next time.
    SetAllBerichtMarks(kAblageDB, true);
    EXPECT_EQ(PrintMarkedBerichte(kAblageDB, true), 1);
    EXPECT_TRUE(allText().contains(QStringLiteral("Treppenhaus 11 gereinigt")));
    EXPECT_EQ(count(kAblageDB, kBerSatz, QStringLiteral("B_State=5")), 3);
    SetAllBerichtMarks(kAblageDB, true);
    EXPECT_EQ(PrintMarkedBerichte(kAblageDB, true), 1);
    EXPECT_TRUE(allText().contains(QStringLiteral("Treppenhaus 7 gereinigt")));
}

TEST_F(BerichtPrintArchiveTest, CustomerAsRecipientPrintsTheCustomersAddress)
{
    book(7, QDate(2026, 5, 4), kBerStateDone, june_);
    for (const bool customer : {false, true}) {
        Table o(kTuloDB, QStringLiteral("Objekte.DB"));
        o.open();
        o.locate(QStringLiteral("O_Nr"), 1);
        o.edit();
        o.fieldByName(QStringLiteral("O_UseKundenAdresseKb"))->setValue(customer);
        o.post();
        // Prints one report directly by object and print date, so no marks are involved and the
        // same report can be printed for both settings.
        PrintBerichtReport(kTuloDB, 1, june_, 1, false, PrintFormPath(27001));
        EXPECT_EQ(allText().contains(QStringLiteral("Kunde Lindenhof")), customer);
        // The object's address is recognised by "Name LINDENHOF" and not by the match code alone,
        // which may be printed with either address. Exactly one of the two names must appear in
        // each round.
        EXPECT_EQ(allText().contains(QStringLiteral("Name LINDENHOF")), !customer);
    }
}

TEST_F(BerichtPrintArchiveTest, ArchivePurgeRemovesLinesByTourDateAndHeadsByPrintDate)
{
    // A head of January 2026 whose period began in December 2025, and one of December 2025.
    book(7, QDate(2025, 12, 20), kBerStateDone, QDate(2026, 1, 1));
    // Same head as the line before, but with a tour day after the cut-off.
    book(8, QDate(2026, 1, 1), kBerStateDone, QDate(2026, 1, 1));
    book(7, QDate(2025, 11, 20), kBerStateDone, QDate(2025, 12, 1));
    SetAllBerichtMarks(kTuloDB, true);
    EXPECT_EQ(RemoveMarkedBerichte(true), 3);

    // Lines go by tour date: 20 December and 20 November fall, 1 January stays. Heads go by print
    // date: 1 December 2025 falls, 1 January 2026 stays. The result 2 counts the lines and leaves
    // out the head.
    EXPECT_EQ(DeleteAblageBerichteBis(QDate(2025, 12, 31)), 2);
    EXPECT_EQ(count(kAblageDB, kBerSatz), 1);
    EXPECT_EQ(value(kAblageDB, kBerSatz, QStringLiteral("B_ObjektNr=1"), "B_TaetigNr").toInt(), 8);
    ASSERT_EQ(count(kAblageDB, kBerKopf), 1);
    EXPECT_EQ(value(kAblageDB, kBerKopf, QStringLiteral("B_ObjektNr=1"), "B_DruckDatum").toDate(),
        QDate(2026, 1, 1));
    // The purge does not recount a head that stays: it still says 2 positions, although one of its
    // lines is gone.
    EXPECT_EQ(value(kAblageDB, kBerKopf, QStringLiteral("B_ObjektNr=1"), "B_Positionen").toInt(), 2);
}

TEST_F(BerichtPrintArchiveTest, HeadsOfVanishedObjectsStayMarkedAndInPlace)
{
    book(7, QDate(2026, 5, 4), kBerStateDone, june_);
    Table heads(kTuloDB, kBerKopf);
    heads.open();
    heads.first();
    heads.edit();
    // Turns the head over to an object number without a row in Objekte.DB; the line keeps object
    // 1.
    heads.fieldByName(QStringLiteral("B_ObjektNr"))->setValue(88);
    heads.post();
    SetAllBerichtMarks(kTuloDB, true);
    EXPECT_EQ(PrintMarkedBerichte(kTuloDB, true), 0);
    EXPECT_EQ(RemoveMarkedBerichte(true), 0);
    // The mark survives both runs, so the head is still selected for a later attempt.
    EXPECT_EQ(CountSelectedBerKopf(kTuloDB), 1);
    EXPECT_EQ(outputs, 0);
}

TEST_F(BerichtPrintArchiveTest, DeletingAnArchivedHeadTakesItsLinesOnly)
{
    book(7, QDate(2026, 5, 4), kBerStateDone, june_);
    book(8, QDate(2026, 5, 4), kBerStateDone, june_);
    // Same object and service as above but another print date, so this line belongs to a second
    // head.
    book(7, QDate(2026, 6, 4), kBerStateDone, QDate(2026, 7, 1));
    SetAllBerichtMarks(kTuloDB, true);
    ASSERT_EQ(RemoveMarkedBerichte(true), 3);
    const QVariant june = value(kAblageDB, kBerKopf, QStringLiteral("B_DruckDatum=01.06.2026"), "B_ID");
    // value() gives a null variant when no row matches, and toInt() would turn that into 0.
    // Stopping here keeps the delete from running with an ID that was never read.
    ASSERT_TRUE(june.isValid());
    DeleteAblageBericht(june.toInt());
    EXPECT_EQ(count(kAblageDB, kBerKopf), 1);
    EXPECT_EQ(count(kAblageDB, kBerSatz), 1);
    // The line left is the one of the July report, although object and service match a deleted
    // one.
    EXPECT_EQ(count(kAblageDB, kBerSatz, QStringLiteral("B_DruckTermin=01.07.2026")), 1);
}

TEST_F(BerichtPrintArchiveTest, EachFormRefusesOnlyItsOwnSecondPrint)
{
    book(7, QDate(2026, 5, 4), kBerStateDone, june_);
    const QString filter = BerichtLineFilter(1, june_);
    const TDateTime date = DateValueFromDate(june_);
    QStringList nested;
    // Called in the middle of the first form's output, the moment at which a second print of that
    // form has to be refused.
    onOutput = [&](Report& report) {
        // The nested second form also reaches this hook. Its title differs, so it returns here and
        // adds nothing to the list.
        if (report.title != QStringLiteral("Druck Kontrollbericht summarisch"))
            return;
        // Both figures are differences to this value: the first form adds nothing while it is
        // running, the second adds one output, which gives 01:0 and 02:1.
        const int before = outputs;
        PrintKbericht01Report(1, 1, filter, date, true, QString());
        nested << QStringLiteral("01:%1").arg(outputs - before);
        PrintKBericht02Report(1, 1, filter, date, true, QString());
        nested << QStringLiteral("02:%1").arg(outputs - before);
    };
    PrintKbericht01Report(1, 1, filter, date, true, QString());
    EXPECT_EQ(nested, (QStringList{QStringLiteral("01:0"), QStringLiteral("02:1")}));
    // An empty line filter's report still prints its frame.
    onOutput = {};
    // No line has object 99, so the body is empty while the texts and the column heading still
    // appear.
    PrintKBericht03Report(1, 1, QStringLiteral("B_ObjektNr=99"), date, false, QString());
    EXPECT_TRUE(allText().contains(QStringLiteral("Vorspann der Berichte")));
    EXPECT_TRUE(allText().contains(QStringLiteral("Ausf.-Datum")));
    EXPECT_FALSE(allText().contains(QStringLiteral("Treppenhaus")));
}

TEST_F(BerichtPrintArchiveTest, EachFormPrintsTheLinesWithItsOwnColumn)
{
    book(7, QDate(2026, 5, 4), kBerStateDone, june_);
    const QString filter = BerichtLineFilter(1, june_);
    const TDateTime date = DateValueFromDate(june_);
    using PrintFn = void (*)(int, int, const QString&, TDateTime, bool, const QString&);
    // The three print functions share one signature, so one loop can run them with the title and
    // column that tell them apart.
    struct Case {
        PrintFn print;
        const char* title;
        const char* column; // nullptr: none beside the text
    };
    const Case cases[] = {
        {PrintKbericht01Report, "Druck Kontrollbericht summarisch", nullptr},
        {PrintKBericht02Report, "Druck Kontrollbericht gezählt", "Anzahl"},
        {PrintKBericht03Report, "Druck Kontrollbericht ausführlich", "Ausf.-Datum"},
    };
    for (const Case& c : cases) {
        QString title;
        // The title is a property of the running report and is picked up in the hook, since the
        // print functions return nothing.
        onOutput = [&title](Report& report) { title = report.title; };
        c.print(1, 1, filter, date, false, QString());
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        const QString text = allText();
        EXPECT_TRUE(text.contains(QStringLiteral("Kontrollbericht"))) << c.title;
        EXPECT_TRUE(text.contains(QStringLiteral("LINDENHOF"))) << c.title;
        EXPECT_TRUE(text.contains(QStringLiteral("Treppenhaus 7 gereinigt"))) << c.title;
        // Both headings are looked up for each form, so a form fails for a missing column as well
        // as for one that belongs to another form. With nullptr neither may appear.
        for (const char* column : {"Anzahl", "Ausf.-Datum"})
            EXPECT_EQ(text.contains(QLatin1String(column)), c.column && QLatin1String(column) == c.column)
                << c.title << " " << column;
    }
    // allText() still holds the last case, the complete form; the tour day 4 May is its column's
    // value.
    EXPECT_TRUE(allText().contains(QStringLiteral("04.05.2026"))) << "the complete form dates each line";
}

// Every control report form prints a sender line longer than its place whole, and the same when
// it runs again from its preview.
TEST_F(BerichtPrintArchiveTest, EachFormPrintsALongSenderLineWholeAndTheSameWhenRunAgain)
{
    const QString sender
        = QStringLiteral("Hausmeisterei Größer & Söhne GmbH - Bürgerstraße 7 - 90402 Nürnberg");
    setCompanyTexts({{"F_AbsenderZeileRg", sender}});
    // Forty different services cannot be added up, so they give forty lines and the repeated run
    // has a long body to reproduce.
    for (int taetig = 1; taetig <= 40; ++taetig)
        book(taetig, QDate(2026, 5, 4), kBerStateDone, june_);
    const QString filter = BerichtLineFilter(1, june_);
    const TDateTime date = DateValueFromDate(june_);
    using PrintFn = void (*)(int, int, const QString&, TDateTime, bool, const QString&);
    for (const PrintFn print : {PrintKbericht01Report, PrintKBericht02Report, PrintKBericht03Report}) {
        QString title;
        bool whole = false;
        QStringList again;
        // Both checks need the live report object, so they are made in the hook and their results
        // kept for the expectations after the print.
        onOutput = [&](Report& r) {
            title = r.title;
            again = runAgain(r);
            whole = drawnWhole(r, sender);
        };
        print(1, 1, filter, date, true, QString());
        onOutput = nullptr;
        SCOPED_TRACE(title.toStdString());
        // simplified() turns line breaks and runs of blanks into single blanks, so a sender
        // wrapped over two lines is still found.
        EXPECT_TRUE(allText().simplified().contains(sender)) << allText().toStdString();
        EXPECT_TRUE(whole) << "drawn no wider than its place";
        // Joined with form feeds, the two runs must agree in their page breaks as well as in their
        // text.
        EXPECT_EQ(again.join('\f').toStdString(), pages.join('\f').toStdString());
    }
}

namespace
{

// Thrown at an interruption point: like the end of the program it passes every handler of the run.
struct BerichtRunKilled {
};

// Installs the interruption hook for its lifetime. The hook compares the names as text, because
// equal literals in different places need not share an address, and it keeps only the pointer, so
// the name must outlive the object.
struct BerichtKillAt {
    explicit BerichtKillAt(const char* point)
    {
        SetInterruptionHook([point](const char* reached) {
            if (std::strcmp(point, reached) == 0)
                throw BerichtRunKilled{};
        });
    }
    // An empty function takes the hook out again, so the run that finishes the move passes the
    // same point unharmed.
    ~BerichtKillAt() { SetInterruptionHook({}); }
};

} // namespace

// An archive run cut short before or after the archive committed is finished from its journal by
// the next start, or by the next run before it copies anything: every line is in exactly one of the
// two databases. June's report was archived before, so its archived head exists either way.
TEST_F(BerichtPrintArchiveTest, AnInterruptedArchiveRunIsFinishedFromItsJournal)
{
    // archived says where the interrupted move must end: false leaves its lines in the working
    // tables, true puts them in the archive. restart chooses who finishes it: a new data module,
    // or the next archive run.
    struct Case {
        const char* point;
        bool archived;
        bool restart;
    };
    const Case cases[] = {
        {"auslag-journal", false, true},
        {"auslag-archived", true, true},
        {"auslag-archived", true, false},
    };
    const QString journal = ArchiveMoveJournalPath(MandantDataPath, kBerichtMoveJournal);
    const QDate july(2026, 7, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.point) + (c.restart ? " restart" : " next run"));
        // The cases share one fixture, so each starts by emptying heads and lines in both
        // databases. A table that does not exist yet is passed over, since opening it would fail.
        for (const QString& db : {kTuloDB, kAblageDB})
            for (const QString& table : {kBerKopf, kBerSatz}) {
                Table t(db, table);
                if (!t.exists())
                    continue;
                t.open();
                t.emptyTable();
            }
        book(1, QDate(2026, 5, 4), kBerStateDone, june_);
        SetAllBerichtMarks(kTuloDB, true);
        // Service 1 is in the archive before the interrupted run, so that run has to merge into an
        // existing June head.
        ASSERT_EQ(RemoveMarkedBerichte(true), 1);
        book(2, QDate(2026, 5, 20), kBerStateDone, june_);
        book(3, QDate(2026, 6, 8), kBerStateDone, july);
        book(4, QDate(2026, 6, 9), kBerStateDone, july);
        SetAllBerichtMarks(kTuloDB, true);
        // Booked after the marking, so its head stays unmarked and must remain in the working
        // tables in each case.
        book(5, QDate(2026, 7, 6), kBerStateDone, QDate(2026, 8, 1)); // not marked
        {
            // The block ends the hook before the recovery starts.
            BerichtKillAt kill(c.point);
            EXPECT_THROW(RemoveMarkedBerichte(true), BerichtRunKilled);
        }
        EXPECT_TRUE(QFile::exists(journal));
        if (c.restart) {
            // Freeing and creating the data module stands for the program's next start, which
            // reads the journal.
            freeModule();
            createModule();
        } else {
            // The run first finishes the old move, then finds no marked head, since only August is
            // left. Lines brought home by the journal are not part of its result, hence 0.
            EXPECT_EQ(RemoveMarkedBerichte(true), 0);
        }
        EXPECT_FALSE(QFile::exists(journal));
        // Finishing the move asks and reports nothing.
        EXPECT_EQ(boxes->count(), 0);
        for (int taetig = 1; taetig <= 5; ++taetig) {
            const QString line = QStringLiteral("B_TaetigNr=%1").arg(taetig);
            // Service 1 is always archived and service 5 never; 2 to 4 follow the case.
            const bool archived = taetig == 1 || (c.archived && taetig < 5);
            EXPECT_EQ(count(kTuloDB, kBerSatz, line), archived ? 0 : 1) << taetig;
            EXPECT_EQ(count(kAblageDB, kBerSatz, line), archived ? 1 : 0) << taetig;
        }
        // Working heads: June, July and August if the move was dropped, August alone if it was
        // completed. The archive then has June, or June and July.
        EXPECT_EQ(count(kTuloDB, kBerKopf), c.archived ? 1 : 3);
        EXPECT_EQ(count(kAblageDB, kBerKopf), c.archived ? 2 : 1);
        const QString juneHead = QStringLiteral("B_DruckDatum=01.06.2026");
        // Completed, the June head counts service 1 and service 2 once each and ends on 20 May; a
        // line merged twice would show up as 3. Dropped, it is still as first archived, with 1
        // position and 4 May.
        EXPECT_EQ(value(kAblageDB, kBerKopf, juneHead, "B_Positionen").toInt(), c.archived ? 2 : 1);
        EXPECT_EQ(value(kAblageDB, kBerKopf, juneHead, "B_TourLast").toDate(),
            c.archived ? QDate(2026, 5, 20) : QDate(2026, 5, 4));
    }
}
