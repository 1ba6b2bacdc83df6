/*
 * Brings working hours into the time records in three ways and checks what the tables hold
 * afterwards: from the tours and visits of a day, from Zeiterf.dat for a month, and from
 * Zewtag.dat for weekdays in a range of dates. Message boxes steer the runs, so a test queues its
 * answers before the call that asks. The last two tests form a pair: one starts a second process,
 * in which the other serves commands, and has it write a record while a question is open.
 */
#include "WorkTimeFixture.h"
#include "core/data/CommonDB.h"
#include "platform/db/values/DisplayFormat.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/messages/MessageBackend.h"
#include "support/PeerProcess.h"
#include "support/PeerServe.h"
#include "worktime/entry/ZeiterfAppend.h"
#include "worktime/imports/DayListTakeOver.h"
#include "worktime/imports/ZeitImportFiles.h"

#include <functional>
#include <memory>

// The take-over of the day lists, also against another workstation, and the imports of
// Zeiterf.dat and Zewtag.dat.

namespace
{

// Carries "<net folder>|<data folder>" to the second process. Whether it is set also tells the two
// processes apart.
constexpr const char* kTakeOverPeerEnv = "VERIMO_TAKEOVER_PEER";

// Answers every box with yes and runs `atBox` while it is shown.
class YesAtBox : public MessageBackend
{
public:
    explicit YesAtBox(std::function<void()> atBox)
        : atBox_(std::move(atBox))
    {
    }
    // The function runs before the answer is returned, so whatever it changes is in place when the
    // caller goes on with yes.
    MessageAnswer show(const MessageRequest& request) override
    {
        texts << request.text;
        if (atBox_)
            atBox_();
        return MessageAnswer::Yes;
    }
    QStringList texts;

private:
    std::function<void()> atBox_;
};

} // namespace

class ImportsTest : public WorkTimeFixture
{
protected:
    QString file(const QString& name) const { return home.file(name); }

    // Tour 5 of employee 7 on Monday 03.03.2008 with objects 06:00-08:00, 09:00-10:30 and one
    // without times; tour 6 of another employee with object 3.
    void addDayList()
    {
        // A tour is tied to its day by number, TO_Nr to A_TourNr, and the day's tour to its visits
        // by A_TourID: 50 for tour 5, 60 for tour 6.
        addRow(QStringLiteral("Touren.DB"), {{"TO_ID", 1}, {"TO_Nr", 5}, {"TO_Person", 7}});
        addRow(QStringLiteral("Touren.DB"), {{"TO_ID", 2}, {"TO_Nr", 6}, {"TO_Person", 8}});
        addRow(
            QStringLiteral("TglTour.DB"), {{"A_TourID", 50}, {"A_Date", QDate(2008, 3, 3)}, {"A_TourNr", 5}});
        addRow(
            QStringLiteral("TglTour.DB"), {{"A_TourID", 60}, {"A_Date", QDate(2008, 3, 3)}, {"A_TourNr", 6}});
        addRow(QStringLiteral("TglObj.DB"),
            {{"A_TOID", 1}, {"A_TourID", 50}, {"A_ObjektNr", 1}, {"A_VonUhr", QTime(6, 0)},
                {"A_BisUhr", QTime(8, 0)}});
        addRow(QStringLiteral("TglObj.DB"),
            {{"A_TOID", 2}, {"A_TourID", 50}, {"A_ObjektNr", 2}, {"A_VonUhr", QTime(9, 0)},
                {"A_BisUhr", QTime(10, 30)}});
        addRow(QStringLiteral("TglObj.DB"), {{"A_TOID", 3}, {"A_TourID", 50}, {"A_ObjektNr", 3}});
        addRow(QStringLiteral("TglObj.DB"),
            {{"A_TOID", 4}, {"A_TourID", 60}, {"A_ObjektNr", 3}, {"A_VonUhr", QTime(6, 0)},
                {"A_BisUhr", QTime(7, 0)}});
    }
};

TEST_F(ImportsTest, DailyHoursAreSpreadOverTheVisits)
{
    addDayList();
    struct Case {
        double perDay;
        QList<double> hours;
    };
    // The visits have 2.0, 1.5 and 0 hours by their times. Of 8 hours 4.5 are left over, and each
    // visit gets a third, 1.5. With 3 hours nothing is left over, and the visits keep their own
    // times even though these add up to 3.5.
    const Case cases[] = {{8, {3.5, 3.0, 1.5}}, {3, {2.0, 1.5, 0.0}}};
    for (const Case& c : cases) {
        // Collected anew for each case, because SpreadDailyHours changes the list it is given.
        QVector<ObjektZeit> visits = CollectDayListObjects(7, QDate(2008, 3, 3));
        ASSERT_EQ(visits.size(), 3);
        SpreadDailyHours(visits, c.perDay);
        QList<double> hours;
        for (const ObjektZeit& v : visits)
            hours << v.hours;
        EXPECT_EQ(hours, c.hours) << c.perDay;
    }
}

TEST_F(ImportsTest, TakeOverWritesKindOneRecordsAndAsksBeforeReplacing)
{
    addDayList();
    addRow(QStringLiteral("TourPers.DB"), {{"TP_ID", 1}, {"TP_TourNr", 6}, {"TP_Pnr", 7}});
    auto c = cursor();
    // The day has no records yet, so the call writes without a question. Object 3 appears once,
    // with the hour of tour 6; the visit without times adds no record.
    ASSERT_EQ(TakeOverDayList(c->table, 7, 3, QDate(2008, 3, 3), false), TakeOverOutcome::Written);
    // Tour 6 counts through its additional staff: four visits, 3 hours minus 3.5 leaves nothing.
    EXPECT_EQ(records(),
        (QStringList{"03.03.2008 7 1 1 2.00 40.00 0", "03.03.2008 7 2 1 1.50 40.00 0",
            "03.03.2008 7 3 1 1.00 40.00 0"}));
    const QStringList before = records();
    boxes->enqueue(MessageAnswer::No);
    // 8 hours a day would spread differently from the 3 before, so unchanged records show that
    // nothing was written after the No.
    EXPECT_EQ(TakeOverDayList(c->table, 7, 8, QDate(2008, 3, 3), false), TakeOverOutcome::Declined);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Möchten Sie vorhandene Datensätze löschen?"));
    EXPECT_EQ(records(), before);
    // All-mode replaces them without a question.
    boxes->clear();
    EXPECT_EQ(TakeOverDayList(c->table, 7, 3, QDate(2008, 3, 3), true), TakeOverOutcome::Written);
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_EQ(records(), before);
    // Still three: the cost rows of the replaced records are gone with them.
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 3);
    // A day without tours: an error in single mode only.
    EXPECT_EQ(TakeOverDayList(c->table, 7, 8, QDate(2008, 3, 4), false), TakeOverOutcome::NothingFound);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Keine Einträge gefunden!"));
}

TEST_F(ImportsTest, LinesReadAsTheFileLaysThemDown)
{
    struct Case {
        const char* line;
        QChar separator;
        int key, pers, obj, kind;
        double hours, amount;
        const char* text;
    };
    // A number that cannot be read becomes 0, while -1 marks hours or an amount without the ";"
    // that closes it. Blanks are dropped even inside a number, so "1 2,5" is 12.5. The text is the
    // rest of the line and may itself contain ";".
    const Case cases[] = {
        {"3;7;1;2;8;200;Fenster; innen", ',', 3, 7, 1, 2, 8, 200, "Fenster; innen"},
        {" 3 ; 7 ;0;1; 8,5 ;1 2,5;", ',', 3, 7, 0, 1, 8.5, 12.5, ""},
        {"3;7;0;1;8.5;100;", '.', 3, 7, 0, 1, 8.5, 100, ""},
        {"3;7;0;1;8;", ',', 3, 7, 0, 1, 8, -1, ""}, // ends after the hours
        {"3;7;0;1;8", ',', 3, 7, 0, 1, -1, -1, ""}, // the hours without their ";"
        {"x;7;0;1;acht;;", ',', 0, 7, 0, 1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const ZeitImportLine l = ParseZeitImportLine(QString::fromUtf8(c.line), c.separator);
        EXPECT_EQ((QList<double>{double(l.key), double(l.personalNr), double(l.objektNr), double(l.kind),
                      l.hours, l.amount}),
            (QList<double>{double(c.key), double(c.pers), double(c.obj), double(c.kind), c.hours, c.amount}))
            << c.line;
        EXPECT_EQ(l.text, QString::fromUtf8(c.text)) << c.line;
    }
}

TEST_F(ImportsTest, ZeiterfDatWritesTheMonthsRecords)
{
    // After the line with year and month come day, employee, object, kind, hours, amount and text.
    // The amount is for all the hours: 90 for 4,5 hours gives a rate of 20.00. The empty line is
    // passed over.
    writeFile(file("Zeiterf.dat"),
        "2008/3\r\n14;7;1;2;8;200;Fenster\r\n\r\n15;8;0;1;0;99;leer\r\n16;8;0;6;4,5;90;\r\n");
    const ZeitImportResult result = ImportZeiterfDat(dm(), file("Zeiterf.dat"), false);
    EXPECT_TRUE(result.committed);
    // 200 / 8 hours = 25.00 an hour; the line of 0 hours writes nothing.
    EXPECT_EQ(records(), (QStringList{"14.03.2008 7 1 2 8.00 25.00 20", "16.03.2008 8 0 6 4.50 20.00 0"}));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Der Datenimport ist beendet."));
    EXPECT_EQ(monthValue(8, 2008, 3, "ZS_StdUrlaub"), 4.5);
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 2);
}

TEST_F(ImportsTest, ZeiterfDatWithAWrongMonthImportsNothing)
{
    // Month 0 and month 13 lie just outside the valid range; the other two have a year of 0 and no
    // digits at all.
    for (const char* header : {"2008/0", "2008/13", "0000/3", "abcd/x"}) {
        boxes->clear();
        writeFile(file("Zeiterf.dat"), QByteArray(header) + "\r\n14;7;1;2;8;200;Fenster\r\n");
        EXPECT_FALSE(ImportZeiterfDat(dm(), file("Zeiterf.dat"), false).ran) << header;
        EXPECT_EQ(boxes->last().text,
            QStringLiteral("Fehlerhafte Zeitangabe (Jahr/Monat): [%1]").arg(QString::fromLatin1(header)));
        EXPECT_EQ(rowCount(QStringLiteral("Zeiterf.DB")), 0);
    }
}

TEST_F(ImportsTest, StoppingAtABadLineKeepsEverythingAsItWas)
{
    // The record lies in the month to be imported, so it is among those the run deletes and has to
    // bring back.
    auto c = cursor();
    ZeitRecord kept;
    kept.date = QDate(2008, 3, 1);
    kept.personalNr = 8;
    kept.hours = 1;
    kept.rate = 30;
    AppendZeitRecord(c->table, kept);
    // Released before the import starts, as the import works on the same table.
    c.reset();
    // The third line ends after the hours; the user stops there.
    writeFile(file("Zeiterf.dat"), "2008/3\r\n14;7;1;2;8;200;Fenster\r\n15;7;1;1;2;80;\r\n16;7;0;1;8;\r\n");
    // The question is whether to stop, so Yes ends the run and No would go on with the next line.
    boxes->enqueue(MessageAnswer::Yes);
    const ZeitImportResult result = ImportZeiterfDat(dm(), file("Zeiterf.dat"), true);
    EXPECT_FALSE(result.committed);
    const QStringList texts = boxes->texts();
    EXPECT_TRUE(
        texts.contains(QStringLiteral("Zeile 4: Ungültiges Datenformat (Betrag)\rVerarbeitung abbrechen?")))
        << texts.join(QLatin1Char('|')).toStdString();
    // The deletion of the month and the two lines before are undone.
    EXPECT_EQ(records(), (QStringList{"01.03.2008 8 0 1 1.00 30.00 0"}));
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 1);
    // The month row is undone as well: employee 7 had none before the run, and must have none
    // after it.
    EXPECT_TRUE(std::isnan(monthValue(7, 2008, 3, "ZS_StdGesamt")));
}

TEST_F(ImportsTest, SkippedLinesLeaveTheOthers)
{
    // Each check in its order; No skips the line.
    writeFile(file("Zeiterf.dat"),
        "2008/2\r\n30;7;0;1;1;1;\r\n1;99;0;1;1;1;\r\n1;7;9;1;1;1;\r\n1;7;0;9;1;1;\r\n1;7;0;1;-1;1;\r\n"
        "1;7;0;1;1;-5;\r\n29;7;0;1;2;80;\r\n");
    boxes->enqueue({MessageAnswer::No, MessageAnswer::No, MessageAnswer::No, MessageAnswer::No,
        MessageAnswer::No, MessageAnswer::No});
    EXPECT_TRUE(ImportZeiterfDat(dm(), file("Zeiterf.dat"), false).committed);
    const QStringList texts = boxes->texts();
    const QStringList expected{"Zeile 2: Ungültiges Datenformat (Tag)",
        "Zeile 3: Ungültige Personalnummer: 99", "Zeile 4: Ungültiges Objekt: 9",
        "Zeile 5: Ungültige Zeitart: 9", "Zeile 6: Ungültiges Datenformat (Stunden)",
        "Zeile 7: Ungültiges Datenformat (Betrag)"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(texts.value(i), expected[i] + QStringLiteral("\rVerarbeitung abbrechen?"));
    EXPECT_EQ(records(), (QStringList{"29.02.2008 7 0 1 2.00 40.00 0"}));
}

TEST_F(ImportsTest, ZewtagDatWritesEveryMatchingWeekday)
{
    // The first field is the weekday, 1 for Monday and 6 for Saturday. The range runs from Monday
    // to Sunday, so each line matches one day. The rates are 120 / 3 = 40.00 and 60 / 2 = 30.00.
    writeFile(file("Zewtag.dat"), "1;7;2;1;3;120;Treppenhaus\r\n6;8;0;1;2;60;\r\n");
    const ZeitImportResult result
        = ImportZewtagDat(dm(), file("Zewtag.dat"), QDate(2008, 3, 3), QDate(2008, 3, 9), false);
    EXPECT_TRUE(result.committed);
    EXPECT_EQ(records(), (QStringList{"03.03.2008 7 2 1 3.00 40.00 0", "08.03.2008 8 0 1 2.00 30.00 0"}));
    boxes->clear();
    // A missing file ends the import before it runs, with a message of its own.
    EXPECT_FALSE(ImportZewtagDat(dm(), file("fehlt.dat"), QDate(2008, 3, 3), QDate(2008, 3, 9), false).ran);
    EXPECT_TRUE(boxes->last().text.startsWith(QStringLiteral("Die Arbeitszeit-Importdatei ")));
}

TEST_F(ImportsTest, AFileLinkedOutOfTheImportFolderIsNotRead)
{
    // Another workstation put links into the shared import/export folder.
    QDir().mkpath(file("draussen"));
    writeFile(file("draussen/Zeiterf.dat"), "2008/3\r\n14;7;1;2;8;200;Fenster\r\n");
    writeFile(file("draussen/Zewtag.dat"), "1;7;2;1;3;120;Treppenhaus\r\n");
    const QString zeiterf = QDir(MandantImexPath).filePath("Zeiterf.dat");
    const QString zewtag = QDir(MandantImexPath).filePath("Zewtag.dat");
    // The files linked to have sound contents, so it can only be the link that keeps them from
    // being read.
    ASSERT_TRUE(QFile::link(file("draussen/Zeiterf.dat"), zeiterf));
    ASSERT_TRUE(QFile::link(file("draussen/Zewtag.dat"), zewtag));

    EXPECT_FALSE(ImportZeiterfDat(dm(), zeiterf, false).ran);
    EXPECT_FALSE(ImportZewtagDat(dm(), zewtag, QDate(2008, 3, 3), QDate(2008, 3, 9), false).ran);
    // The list is compared whole: one message for each file, and no other box.
    EXPECT_EQ(boxes->texts(),
        (QStringList{"Die Datei " + zeiterf
                + "\rführt aus dem Import/Export-Verzeichnis hinaus und wird nicht "
                  "eingelesen.",
            "Die Datei " + zewtag
                + "\rführt aus dem Import/Export-Verzeichnis hinaus und wird nicht eingelesen."}));
    EXPECT_TRUE(records().isEmpty());

    // Real files in the folder are read as before.
    QFile::remove(zeiterf);
    writeFile(zeiterf, "2008/3\r\n14;7;1;2;8;200;Fenster\r\n");
    EXPECT_TRUE(ImportZeiterfDat(dm(), zeiterf, false).committed);
}

// The other workstation: "add <employee> <day>" writes one record of the day.
TEST(TakeOverPeer, Serve)
{
    const QString setup = qEnvironmentVariable(kTakeOverPeerEnv);
    // In a normal run of all tests nobody would send commands, so the test is skipped.
    if (setup.isEmpty())
        GTEST_SKIP() << "runs only as the second workstation of the take-over tests";
    // Everything after the first "|" is the data folder, so a further "|" in that path would do no
    // harm.
    Session::instance().addAlias(QStringLiteral("TuloDB"), setup.section(QLatin1Char('|'), 1));
    ServePeerCommands(
        setup.section(QLatin1Char('|'), 0, 0), QStringLiteral("anna"), [](const QStringList& a) {
            Table t(QStringLiteral("TuloDB"), QStringLiteral("Zeiterf.DB"));
            t.open();
            t.append();
            SetNextFreeID(t, QStringLiteral("Z_ID"));
            RowValue::SetInt(t, "Z_PersNr", a.value(1).toInt());
            RowValue::SetDate(t, "Z_Datum", QDate::fromString(a.value(2), Qt::ISODate));
            // The take-over writes kind 1, so kind 2 tells this record from its own. No rate is
            // set, which gives the 0.00 in the expected line.
            RowValue::SetInt(t, "Z_Art", 2);
            RowValue::SetFloat(t, "Z_Stunden", 1);
            t.post();
            // The asking side receives OK for this empty text.
            return QString();
        });
    Session::instance().closeAll();
}

TEST_F(ImportsTest, ARecordWrittenElsewhereWhileTheQuestionIsOpenStopsTheTakeOver)
{
    // Keeps the second process from starting a peer of its own.
    if (!qEnvironmentVariableIsEmpty(kTakeOverPeerEnv))
        GTEST_SKIP();
    addDayList();
    auto c = cursor();
    // Gives the day its first records; without them the second take-over would have nothing to ask
    // about.
    ASSERT_EQ(TakeOverDayList(c->table, 7, 3, QDate(2008, 3, 3), false), TakeOverOutcome::Written);
    const QStringList before = records();
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("ich"));
    PeerProcess peer(kTakeOverPeerEnv, NetdirPath + QLatin1Char('|') + MandantDataPath,
        QStringLiteral("TakeOverPeer.Serve"));
    // The peer has to be ready before the question opens, because the box sends it a command and
    // waits for the reply.
    ASSERT_EQ(peer.answer(), QStringLiteral("READY"));

    // While this workstation asks whether to replace the day, the other one adds to it.
    QString answer;
    // Hides the fixture's boxes for the rest of the test. The peer's reply is awaited inside the
    // box, so its record is written before the yes reaches the take-over.
    auto boxes = std::make_shared<YesAtBox>([&] { answer = peer.ask(QStringLiteral("add 7 2008-03-03")); });
    // The backend in use until now is kept, to be put back once the take-over has ended.
    const std::shared_ptr<MessageBackend> previous = InstallMessageBackend(boxes);
    try {
        // The yes was given for the records as they stood when the question came up. With one more
        // on the day, the take-over has to throw instead of deleting it unasked.
        TakeOverDayList(c->table, 7, 3, QDate(2008, 3, 3), false);
        ADD_FAILURE() << "taken over past the other workstation's record";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), kDayListTakeOverChangedText);
    }
    InstallMessageBackend(previous);
    // The question came once: the changed day ends the take-over and is not asked about again.
    EXPECT_EQ(boxes->texts, QStringList{QStringLiteral("Möchten Sie vorhandene Datensätze löschen?")});
    EXPECT_EQ(answer, QStringLiteral("OK"));
    // This workstation's records stay as they were, the other's beside them.
    QStringList expected = before;
    expected << QStringLiteral("03.03.2008 7 0 2 1.00 0.00 0");
    EXPECT_EQ(records(), expected);
}
