/*
 * Tests the general export on two levels: the formatting of single values, and whole runs that
 * read a definition from ExpKopf.DB and its lines from ExpSatz.DB and write the customers to a
 * text file. The fixture supplies two customers and helpers that add a definition and then the
 * lines tied to its id. A run is judged by its return value, by the exact bytes of the output and
 * by the texts of the message boxes. A question box needs its answer queued before the run that
 * asks it. The last test runs no export but reorders lines through a table cursor.
 */
#include "ExchangeFixture.h"
#include "core/startup/ProgramFolder.h"
#include "exchange/DataFilePolicy.h"
#include "exchange/general/GeneralExportFormat.h"
#include "exchange/general/GeneralExportRules.h"
#include "exchange/general/GeneralExportRun.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "support/FaultyDisk.h"

#include <QDate>
#include <QDir>

TEST(GeneralExportFormat, Numbers)
{
    // A lone separator in the format is used as it stands, so "0.00" keeps the point, but a format
    // with both separators gives 1.234,56 whichever way round they are. The format's length is
    // also a minimum width: "000000,00" has nine characters and 1234,56 has seven, so two blanks
    // go in front. A trailing "@" drops that padding. Without a format the result has two
    // decimals, a comma and no grouping.
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"0,00", 1234.56, "1234,56"},
        {"0.00", 1234.56, "1234.56"},
        {"#.##0,00", 1234.56, "1.234,56"},
        {"#,##0.00", 1234.56, "1.234,56"},
        {"0000", 1234.56, "1235"},
        {"000000,00", 1234.56, "  1234,56"},
        {"000000,00@", 1234.56, "1234,56"},
        {"", 3.5, "3,50"},
        {"", 1234.5, "1234,50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeneralFormatFloat(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.text))
            << c.format;
}

TEST(GeneralExportFormat, OtherTypes)
{
    const QString q = QStringLiteral("\"");
    // Text is padded or cut to its width first and quoted afterwards, so the blanks of "L5" stand
    // inside the quotes and "R3" still keeps the first three characters. A null boolean reads like
    // false. A null date gives as many zeros as its all-letter format is long, which keeps columns
    // aligned. Slashes in a date format come out as points, rich text loses its markup with a
    // paragraph turned into a blank, and a graphic gives nothing, not even quotes.
    const struct {
        TFieldType type;
        QVariant value;
        const char* format;
        const char* text;
    } cases[] = {
        {ftString, QStringLiteral("Abc"), "L5", "\"Abc  \""},
        {ftMemo, QStringLiteral("Abcdef"), "R3", "\"Abc\""},
        {ftInteger, 42, "00000", "00042"},
        {ftInteger, 42, "#####", "   42"},
        {ftInteger, 42, "#####@", "42"},
        {ftBoolean, true, "", "J"},
        {ftBoolean, false, "ja/nein", "nein"},
        {ftBoolean, QVariant(), "", "N"},
        {ftDate, QDate(2003, 12, 31), "", "31.12.2003"},
        {ftDate, QDate(2003, 12, 31), "ddmmyy", "311203"},
        {ftDate, QDate(2003, 12, 31), "ddmmyyyy", "31122003"},
        {ftDate, QVariant(), "ddmmyy", "000000"},
        {ftDate, QVariant(), "ddmmyyyy", "00000000"},
        {ftDate, QDate(2003, 12, 31), "yyyy/mm/dd", "2003.12.31"},
        {ftTime, QTime(7, 5, 9), "", "07:05:09"},
        {ftDateTime, QDateTime(QDate(2003, 12, 31), QTime(7, 5)), "", "31.12.2003 07:05:00"},
        {ftFmtMemo, QStringLiteral("{\\rtf1\\ansi Erste Zeile\\par Zweite Zeile}"), "",
            "\"Erste Zeile Zweite Zeile\""},
        {ftGraphic, QByteArray("x"), "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            GeneralFormatValue(c.type, c.value, QString::fromUtf8(c.format), q), QString::fromUtf8(c.text))
            << c.format;
}

class GeneralExportTest : public ExchangeFixture
{
protected:
    // The two customers complement each other: the first has a credit limit and a lock but no
    // date, the second a date but neither of the others. One export therefore covers filled and
    // null values of the same columns.
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        addRow("Kunden.DB",
            {{"K_ID", 1}, {"K_Nr", 7}, {"K_Name1", QString::fromUtf8("Bäcker")}, {"K_Kreditmax", 1234.56},
                {"K_Mahnsperre", true}});
        addRow("Kunden.DB",
            {{"K_ID", 2}, {"K_Nr", 8}, {"K_Name1", "Ohne"}, {"K_UmsLetztDat", QDate(2003, 12, 31)}});
    }

    // The definition always writes to Kunden.TXT in the import/export folder; setOutput changes
    // that afterwards. With no separator given, the output is separated by semicolons.
    int addDefinition(const QString& filter, bool header, const QString& separ = {})
    {
        const int id = ++lastId_;
        addRow("ExpKopf.DB",
            {{"EK_ID", id}, {"EK_Bezeich", "Test"}, {"EK_Separ", separ}, {"EK_Delim", "\""},
                {"EK_ExpName", imex("Kunden.TXT")}, {"EK_Databasename", "TuloDB"},
                {"EK_Tablename", "Kunden.DB"}, {"EK_SourceFilter", filter}, {"EK_Headline", header}});
        return id;
    }

    // The position in the output row comes from `sort`, while the line's own id only counts up, so
    // lines may be added in any order.
    void addLine(int ref, int sort, const char* field, const char* format)
    {
        addRow("ExpSatz.DB",
            {{"ES_ID", ++lastLine_}, {"ES_Ref", ref}, {"ES_Sort", sort}, {"ES_FieldName", field},
                {"ES_Format", format}});
    }

    bool run(int id) { return RunGeneralExport("TuloDB", "ExpKopf.DB", "ExpSatz.DB", id); }

    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the
    // test that called it.
    static void setOutput(int id, const QString& path)
    {
        Table defs("TuloDB", "ExpKopf.DB");
        defs.open();
        ASSERT_TRUE(defs.locate("EK_ID", id));
        defs.edit();
        defs.fieldByName("EK_ExpName")->setAsString(path);
        defs.post();
    }

    // The test framework builds a new fixture object for each test, so both counters start again
    // and the first definition has id 1.
    int lastId_ = 0;
    int lastLine_ = 0;
};

TEST_F(GeneralExportTest, WritesTheLinesInTheirOrder)
{
    const int id = addDefinition({}, true);
    // The lines are added out of order on purpose, so that output in order of insertion would
    // fail.
    addLine(id, 3, "K_Kreditmax", "000000,00@");
    addLine(id, 1, "K_Nr", "000");
    addLine(id, 2, "K_Name1", "L8");
    addLine(id, 4, "K_UmsLetztDat", "ddmmyy");
    addLine(id, 5, "K_Mahnsperre", "");
    EXPECT_TRUE(run(id));
    EXPECT_EQ(
        boxes->texts(), QStringList{"Der Datenexport wurde ausgeführt.\rEs wurden 2 Datensätze exportiert"});
    // The file holds one byte per character, with \xe4 for the umlaut. The "c" after it is written
    // as \x63 because a plain "c" would be read as another digit of the hex escape. The name has
    // six characters, so "L8" adds two blanks. The missing limit, date and lock come out as 0,00,
    // 000000 and N.
    EXPECT_EQ(readBytes(imex("Kunden.TXT")),
        QByteArray("\"K_Nr\";\"K_Name1\";\"K_Kreditmax\";\"K_UmsLetztDat\";\"K_Mahnsperre\"\r\n"
                   "007;\"B\xe4\x63ker  \";1234,56;000000;J\r\n"
                   "008;\"Ohne    \";0,00;311203;N\r\n"));
}

TEST_F(GeneralExportTest, AFilterWithoutRowsWritesTheHeaderOnly)
{
    // The customers have the numbers 7 and 8, so this filter matches neither; an empty result
    // still counts as a successful run.
    const int id = addDefinition("K_Nr>100", true, "|");
    addLine(id, 1, "K_Nr", "");
    addLine(id, 2, "K_Name1", "");
    EXPECT_TRUE(run(id));
    EXPECT_EQ(readBytes(imex("Kunden.TXT")), QByteArray("\"K_Nr\"|\"K_Name1\"\r\n"));
    EXPECT_EQ(boxes->texts().last(), "Der Datenexport wurde ausgeführt.\rEs wurden 0 Datensätze exportiert");
}

TEST_F(GeneralExportTest, ADefinitionWithoutLinesWritesEmptyLines)
{
    EXPECT_TRUE(run(addDefinition({}, false)));
    // Each of the two customers still gives a line end, though there is no field to put before it.
    EXPECT_EQ(readBytes(imex("Kunden.TXT")), QByteArray("\r\n\r\n"));
}

TEST_F(GeneralExportTest, RefusedFilterAndMissingDefinition)
{
    EXPECT_FALSE(run(addDefinition("K_Nr=7 OR 1=1; DELETE FROM Kunden", false)));
    EXPECT_TRUE(boxes->texts().last().startsWith("Ungültiger Filter")) << boxes->texts().last().toStdString();
    // Both customers are still there, so nothing of the refused filter reached the table.
    EXPECT_EQ(rowCount("Kunden.DB"), 2);
    EXPECT_FALSE(run(99));
    EXPECT_EQ(boxes->texts().last(), "Tabelle nicht gefunden!");
}

TEST_F(GeneralExportTest, AFormatWiderThanTheBoundIsRefusedWithItsLine)
{
    const int id = addDefinition({}, false);
    addLine(id, 1, "K_Nr", "");
    // The number is the largest a signed 32-bit integer holds, far above the bound of 4096. The
    // message names the line, its field and its format, and no output file is left behind.
    addLine(id, 2, "K_Name1", "L2147483647");
    EXPECT_FALSE(run(id));
    EXPECT_EQ(boxes->texts(),
        QStringList{"Die Exportdefinition Test\renthält in Zeile 2 ein Format, das breiter als 4096 Zeichen "
                    "ist:\rK_Name1>L2147483647"});
    EXPECT_FALSE(QFile::exists(imex("Kunden.TXT")));
}

TEST_F(GeneralExportTest, AWriteThatFailsIsReportedAsAnError)
{
    const int id = addDefinition({}, true);
    addLine(id, 1, "K_Nr", "");
    writeBytes(imex("Kunden.TXT"), "fr\xfchere Zeile\r\n");
    QString written;
    {
        // The limit ends with this block, before the file is read back. The export is called
        // directly because run() does not pass on the argument that receives the written path.
        const ScopedFileSizeLimit full(0);
        EXPECT_FALSE(RunGeneralExport("TuloDB", "ExpKopf.DB", "ExpSatz.DB", id, &written));
    }
    // One box with the cause; the earlier export stays, and nothing is there to show.
    EXPECT_EQ(boxes->texts(),
        QStringList{"Es ist ein Fehler aufgetreten!\rAuf dem Laufwerk ist kein Platz mehr frei."});
    EXPECT_EQ(readBytes(imex("Kunden.TXT")), QByteArray("fr\xfchere Zeile\r\n"));
    EXPECT_EQ(written, QString());
}

TEST_F(GeneralExportTest, AnOutputThatCannotBeCreatedIsToldInOneBoxWithItsCause)
{
    const int id = addDefinition({}, true);
    addLine(id, 1, "K_Nr", "");
    // The folder "fehlt" is never created. It lies inside the import/export folder, so no question
    // about the place comes before the error.
    const QString path = imex("fehlt/Kunden.TXT");
    setOutput(id, path);
    EXPECT_FALSE(run(id));
    EXPECT_EQ(boxes->texts(),
        QStringList{"Kann Datei " + path
            + " nicht erzeugen!\rDie Datei ist nicht erreichbar.\r\rEs ist ein Fehler aufgetreten!"});
}

TEST_F(GeneralExportTest, AnOutputOutsideTheFolderIsWrittenAfterYesOrAChoiceInTheDialog)
{
    const TempDir windows;
    // The Windows folder is a global setting, so the old value is kept here and put back at the
    // end for the tests that follow.
    const QString savedWindows = WindowsFolder;
    SetWindowsFolder(windows.path() + "/");
    const int id = addDefinition({}, false);
    addLine(id, 1, "K_Nr", "");
    const QString outside = home.file("draussen.txt");
    setOutput(id, outside);

    boxes->enqueue(MessageAnswer::No);
    EXPECT_FALSE(run(id));
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_EQ(boxes->texts(),
        QStringList{"Die Exportdefinition Test\rschreibt in die Datei " + outside
            + "\raußerhalb des Import/Export-Verzeichnisses.\rMöchten Sie in diese Datei schreiben?"});

    // Chosen in the save dialog for this definition: no question, also in the next run.
    RememberChosenExportFile(Session::instance().database("TuloDB")->folder(), id, outside);
    // Emptying the list makes the count below cover this run alone: the one box is the closing
    // report.
    boxes->clear();
    EXPECT_TRUE(run(id));
    EXPECT_EQ(readBytes(outside), QByteArray("7\r\n8\r\n"));
    EXPECT_EQ(boxes->texts().size(), 1);
    // Another definition with the same path was not chosen.
    const int other = addDefinition({}, false);
    setOutput(other, outside);
    boxes->enqueue(MessageAnswer::No);
    EXPECT_FALSE(run(other));
    SetWindowsFolder(savedWindows);
}

TEST_F(GeneralExportTest, AnOutputLinkedOutOfTheFolderNeedsTheUsersYes)
{
    // The question shows the resolved target, so the expected path must be canonical too;
    // otherwise a temporary folder that is itself reached through a link would not match.
    const QString outside = QDir(home.path()).canonicalPath() + "/draussen";
    QDir().mkpath(outside);
    // The link has an allowed name inside the folder, but its target lies outside and does not
    // exist yet. The target decides, and after "No" it must not have been created.
    ASSERT_TRUE(QFile::link(outside + "/neu.txt", imex("Kunden.TXT")));
    const int id = addDefinition({}, false);
    addLine(id, 1, "K_Nr", "");
    boxes->enqueue(MessageAnswer::No);
    EXPECT_FALSE(run(id));
    EXPECT_EQ(boxes->texts(),
        QStringList{"Die Exportdefinition Test\rschreibt in die Datei " + outside
            + "/neu.txt\raußerhalb des Import/Export-Verzeichnisses.\rMöchten Sie in diese Datei "
              "schreiben?"});
    EXPECT_FALSE(QFile::exists(outside + "/neu.txt"));
}

TEST_F(GeneralExportTest, MovingLinesSwapsTheirNumbers)
{
    const int id = addDefinition({}, false);
    addLine(id, 1, "K_Nr", "");
    addLine(id, 2, "K_Name1", "");
    addLine(id, 3, "K_Ort", "");
    Table lines("TuloDB", "ExpSatz.DB");
    lines.setIndexName("I_Ref");
    lines.open();
    // Reading the order leaves the cursor behind the last line, so the test must place it again
    // before each move.
    const auto order = [&] {
        QStringList names;
        lines.refresh();
        for (lines.first(); !lines.eof(); lines.next())
            names << lines.fieldByName("ES_FieldName")->asString();
        return names;
    };
    lines.first();
    MoveGeneralExportLine(lines, true); // the first line stays
    EXPECT_EQ(order(), QStringList({"K_Nr", "K_Name1", "K_Ort"}));
    // K_Ort has number 3 and K_Name1 number 2; moving up swaps the two, and the cursor stays on
    // the moved line.
    lines.locate("ES_FieldName", "K_Ort");
    MoveGeneralExportLine(lines, true);
    EXPECT_EQ(lines.fieldByName("ES_FieldName")->asString(), "K_Ort");
    EXPECT_EQ(order(), QStringList({"K_Nr", "K_Ort", "K_Name1"}));
    lines.last();
    MoveGeneralExportLine(lines, false); // the last line stays
    EXPECT_EQ(order(), QStringList({"K_Nr", "K_Ort", "K_Name1"}));
}
