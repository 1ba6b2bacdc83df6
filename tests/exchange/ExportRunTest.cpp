/*
 * Checks the formatting of single values first and then whole export runs, whose output is
 * compared byte for byte. The runs go through exportKunden(), which writes a definition, exports
 * the customers from the data module's table to Kunden.out and hands back the finished run. A run
 * reports through succeeded(), status() and count(), and tells the user in one message box; the
 * tests compare these with the file on disk. Questions about paths outside the import/export
 * folder are answered from a queue that must be filled before the run starts.
 */
#include "exchange/exports/ExportRun.h"

#include "ExchangeFixture.h"
#include "exchange/FormatWidth.h"
#include "exchange/exports/ExportFormat.h"
#include "support/FaultyDisk.h"

#include <QDate>
#include <QDir>

#include <optional>

// The places after the last separator set the decimals, and a format without one rounds to a whole
// number: "0000" turns 1234.56 into 1235 without padding. A single separator, comma or point,
// gives a decimal point. Only a format with both gives grouped output, always in the German form,
// so "#,##0.00" also yields 1.234,56. An empty format means two decimals.
TEST(ExportFormat, NumbersByTheirFormat)
{
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"0,00", 1234.56, "1234.56"},
        {"0.00", 1234.56, "1234.56"},
        {"#.##0,00", 1234.56, "1.234,56"},
        {"#,##0.00", 1234.56, "1.234,56"},
        {"0000", 1234.56, "1235"},
        {"", 1234.5, "1234.50"},
        {"000000,00@", 1234.56, "1234.56"}, // the "@" is no digit place
        {"#.##0,00", -1234567.891, "-1.234.567,89"},
        {"0,000", 2.0005, "2.001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpFormatFloat(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.text))
            << c.format;
}

// For strings, L5 pads on the right and R5 on the left, while a format without a number counts by
// its length: "xxx" cuts "Abcdef" to "Abc". A boolean takes the text before the slash for true and
// after it for false, but "JN/" has an empty half and falls back to "true". The slash in
// "dd/mm/yyyy" comes out as the date separator, a point. A memo gives no text at all.
TEST(ExportFormat, OtherTypesByTheirFormat)
{
    const struct {
        TFieldType type;
        QVariant value;
        const char* format;
        const char* text;
    } cases[] = {
        {ftString, QStringLiteral("Abc"), "L5", "Abc  "},
        {ftString, QStringLiteral("Abc"), "R5", "  Abc"},
        {ftString, QStringLiteral("Abcdef"), "xxx", "Abc"},
        {ftString, QStringLiteral("Abcdef"), "LLL", "Abc"},
        {ftString, QStringLiteral("Abcdef"), "", "Abcdef"},
        {ftInteger, 42, "00000", "00042"},
        {ftInteger, 42, "#####", "42"}, // a blank fill is trimmed again
        {ftSmallint, 7, "", "7"},
        {ftBoolean, true, "J/N", "J"},
        {ftBoolean, false, "Ja/Nein", "Nein"},
        {ftBoolean, true, "JN/", "true"},
        {ftDate, QDate(2003, 12, 31), "", "311203"},
        {ftDate, QDate(2003, 12, 31), "yymmdd", "031231"},
        {ftDate, QDate(2003, 12, 31), "dd/mm/yyyy", "31.12.2003"},
        {ftDateTime, QDateTime(QDate(2003, 12, 31), QTime(14, 5)), "hh:nn", "14:05"},
        {ftMemo, QStringLiteral("Notiz"), "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpFormatValue(c.type, c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.text))
            << c.format;
}

class ExportRunTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        // The first customer has a value in every field the definitions use. The second lacks the
        // second name, town, limit, date, payment type and account, so that the same entries also
        // meet empty fields.
        ExchangeFixture::SetUp();
        addKunde({{"K_ID", 1}, {"K_Nr", 1}, {"K_Name1", QString::fromUtf8("Müller")}, {"K_Name2", "GmbH"},
            {"K_Plz", "50667"}, {"K_Ort", QString::fromUtf8("Köln")}, {"K_Kreditmax", 1234.5},
            {"K_UmsLetztDat", QDate(2003, 12, 31)}, {"K_Zahlart", 10}, {"K_Mahnsperre", true},
            {"K_FibuKonto", 10000.0}});
        addKunde(
            {{"K_ID", 2}, {"K_Nr", 2}, {"K_Name1", "Schulz"}, {"K_Plz", "1234"}, {"K_Mahnsperre", false}});
    }

    static void addKunde(const QVariantMap& values) { addRow("Kunden.DB", values); }

    // Returns the run after it has ended. Kunden.out is only the default output, which an SFILE
    // line in the definition replaces; an empty filter exports both customers.
    ExportRun exportKunden(const QByteArray& definition, const QString& filter = {})
    {
        writeBytes(imex("Kunden.exp"), definition);
        ExportRun run(*dm().TabKunden, imex("Kunden.exp"), imex("Kunden.out"), filter);
        run.run();
        return run;
    }
};

TEST_F(ExportRunTest, WritesEveryEntryKindByteForByte)
{
    // Entries 5 to 10 nest two conditions, closed by two ENDIF. For customer 1, K_Name2 has a
    // value, so "GmbH" is written; K_Nr is not empty, so IFNUL skips "nie". Entry 16 adds
    // K_Zahlart as days: 31.12.2003 + 10 gives 10.01.2004. Entry 17, with '+', gives an empty
    // text. Entry 19 appears in neither row, because IFVAL on this date field skips its block even
    // when a date is set.
    const QByteArray definition = "SEPAR=;\r\n"
                                  "1:K_Nr=Nummer>000000\r\n"
                                  "2:k_name1=Name>L10\r\n"
                                  "3:CONST=Land>DE\r\n"
                                  "4:VAR=K_Plz|K_Ort>L5|\r\n"
                                  "5:IFVAL=K_Name2>\r\n"
                                  "6:K_Name2=Zusatz>\r\n"
                                  "7:IFNUL=K_Nr>\r\n"
                                  "8:CONST=Nie>nie\r\n"
                                  "9:ENDIF=x>\r\n"
                                  "10:ENDIF=x>\r\n"
                                  "11:IFNUL=K_Name2>\r\n"
                                  "12:CONST=Ohne>-\r\n"
                                  "13:ENDIF=x>\r\n"
                                  "14:K_Kreditmax=Limit>#.##0,00\r\n"
                                  "15:K_UmsLetztDat=Datum>\r\n"
                                  "16:EXPR=K_UmsLetztDat#K_Zahlart>dd.mm.yyyy\r\n"
                                  "17:EXPR=K_Nr+K_Zahlart>\r\n"
                                  "18:IFVAL=K_UmsLetztDat>\r\n"
                                  "19:CONST=Datum>nie\r\n"
                                  "20:ENDIF=x>\r\n"
                                  "21:K_Mahnsperre=Sperre>J/N\r\n"
                                  "22:CTRL=&CRLF>&CRLF\r\n"
                                  "23:K_FibuKonto=Konto>0000\r\n"
                                  "24:Unbekannt=Nichts>x\r\n";
    // The header names every entry but CTRL, conditions and the unknown field included, each
    // followed by a separator. In the rows, conditions and the unknown field leave nothing, not
    // even a separator, and constants stand without quotes. Customer 2 skips "Zusatz" and gets "-"
    // from entry 12 instead; its missing date and days make entry 16 start from day zero,
    // 30.12.1899. CTRL breaks the line, so each customer takes two lines.
    const ExportRun run = exportKunden(definition);
    EXPECT_TRUE(run.succeeded());
    EXPECT_EQ(run.count(), 2);
    EXPECT_EQ(boxes->texts(), QStringList{"Es wurden 2 Datensätze übergeben."});
    // Code page 1252: \xfc = ü, \xf6 = ö.
    const QByteArray expected
        = "\"Nummer\";\"Name\";\"Land\";\"K_Plz|K_Ort\";\"K_Name2\";\"Zusatz\";\"K_Nr\";\"Nie\";\"x\";\"x\";"
          "\"K_Name2\";\"Ohne\";\"x\";\"Limit\";\"Datum\";\"K_UmsLetztDat#K_Zahlart\";\"K_Nr+K_Zahlart\";"
          "\"K_UmsLetztDat\";\"Datum\";\"x\";\"Sperre\";\"Konto\";\"Nichts\";\r\n"
          "\"000001\";\"M\xfcller    "
          "\";DE;\"50667K\xf6ln\";\"GmbH\";\"1.234,50\";\"311203\";\"10.01.2004\";\"\";"
          "\"J\"\r\n\"10000\"\r\n"
          "\"000002\";\"Schulz    \";DE;\"1234 \";-;\"\";\"\";\"30.12.1899\";\"\";\"N\"\r\n\"\"\r\n";
    EXPECT_EQ(readBytes(imex("Kunden.out")), expected);
}

TEST_F(ExportRunTest, FilterDelimiterAndHeaderSwitchOfOneRun)
{
    const QByteArray definition = "NOHEADER=TRUE\r\nDELIM=\r\nSEPAR=|\r\n1:K_Nr=Nr>\r\n2:K_Name1=Name>\r\n";
    // Only customer 1 has an account, so the filter leaves one row.
    exportKunden(definition, "K_FibuKonto>0");
    EXPECT_EQ(readBytes(imex("Kunden.out")), QByteArray("1|M\xfcller\r\n"));
    // The customer window's table keeps its own rows.
    EXPECT_FALSE(dm().TabKunden->isFiltered());

    // The next definition has its header again.
    exportKunden("1:K_Nr=Nr>\r\n", "K_Nr=2");
    // Quotes are back as well, so neither the switches nor the filter of the first run carry over
    // to the second.
    EXPECT_EQ(readBytes(imex("Kunden.out")), QByteArray("\"Nr\";\r\n\"2\"\r\n"));
}

TEST_F(ExportRunTest, AFilterTheParserRefusesFailsTheRun)
{
    // The filter is a condition, not a statement: text after the ';' makes the parser reject it as
    // a whole. The row count below shows that nothing of it was carried out.
    const ExportRun run = exportKunden("1:K_Nr=Nr>\r\n", "K_Nr=1; DROP TABLE Kunden");
    EXPECT_FALSE(run.succeeded());
    EXPECT_EQ(run.status(), "fehlgeschlagen");
    EXPECT_EQ(rowCount("Kunden.DB"), 2);
}

TEST_F(ExportRunTest, AnOutputThatCannotBeWrittenIsAFailure)
{
    writeBytes(imex("Kunden.exp"), "1:K_Nr=Nr>\r\n");
    ExportRun run(*dm().TabKunden, imex("Kunden.exp"), home.file("fehlt/ordner/x.txt"), {});
    run.run();
    EXPECT_FALSE(run.succeeded());
    EXPECT_EQ(run.count(), 0);
    // One box: the file the worker named, why it was refused, and the count.
    EXPECT_EQ(boxes->texts(),
        QStringList{"Kann Datei " + home.file("fehlt/ordner/x.txt")
            + " nicht erzeugen!\rDie Datei ist nicht erreichbar.\r\rEs wurden 0 Datensätze übergeben."});
}

TEST_F(ExportRunTest, AWriteThatFailsIsAFailure)
{
    // The drive has no room: the lines fail when they reach it, and the earlier export stays.
    writeBytes(imex("Kunden.out"), "fr\xfchere Zeile\r\n");
    // The result is needed after the block that limits the drive, hence the optional, which is
    // filled inside and read outside.
    std::optional<ExportRun> run;
    {
        const ScopedFileSizeLimit full(0);
        run.emplace(exportKunden("1:K_Nr=Nr>\r\n"));
    }
    EXPECT_FALSE(run->succeeded());
    EXPECT_EQ(run->status(), "fehlgeschlagen");
    EXPECT_EQ(run->count(), 0);
    EXPECT_EQ(boxes->texts(),
        QStringList{"Kann nicht in Datei " + imex("Kunden.out")
            + " schreiben!\rAuf dem Laufwerk ist kein Platz mehr frei.\r\rEs wurden 0 Datensätze "
              "übergeben."});
    // The earlier export is not truncated or replaced by a run that could not write its lines.
    EXPECT_EQ(readBytes(imex("Kunden.out")), QByteArray("fr\xfchere Zeile\r\n"));
}

TEST_F(ExportRunTest, AnOutputPathOutsideTheFolderNeedsTheUsersYes)
{
    const QString outside = home.file("ziel.txt");
    // Queued before the run, because the question comes up while the run is working.
    boxes->enqueue(MessageAnswer::No);
    const ExportRun refused = exportKunden("SFILE=" + outside.toUtf8() + "\r\n1:K_Nr=Nr>\r\n");
    EXPECT_FALSE(refused.succeeded());
    EXPECT_FALSE(QFile::exists(outside));
}

TEST_F(ExportRunTest, AFormatWiderThanTheBoundIsRefusedWithItsLine)
{
    // One character more than the bound. The bound itself is still allowed, as the case with L and
    // MaxFormatWidth shows.
    const QByteArray wideZeros(MaxFormatWidth + 1, '0');
    const struct {
        QByteArray entry;
        bool refused;
    } cases[] = {
        {"K_Name1=Name>L2147483647", true}, {"K_Name1=Name>R4097", true}, {"K_Nr=Nr>" + wideZeros, true},
        {"VAR=K_Plz|K_Ort>L5|L99999", true}, {"EXPR=K_UmsLetztDat#K_Zahlart>" + wideZeros, true},
        {"K_Name1=Name>L" + QByteArray::number(MaxFormatWidth), false},
        {"CONST=Text>" + wideZeros, false}, // a constant is its own text, no width
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.left(40).toStdString());
        // Without this, the output of an accepted case would still lie there and the check that a
        // refused run creates no file would be meaningless.
        QFile::remove(imex("Kunden.out"));
        boxes->clear();
        // The entry under test is the third line of the file but carries the number 2. The message
        // therefore says "Zeile 3" and then quotes the line beginning with "2:".
        const ExportRun run = exportKunden("SEPAR=;\r\n1:K_Nr=Nr>\r\n2:" + c.entry + "\r\n");
        EXPECT_EQ(run.succeeded(), !c.refused);
        if (c.refused) {
            ASSERT_EQ(boxes->texts().size(), 1);
            // Only the beginning is compared, since the quoted entry can be thousands of
            // characters long.
            EXPECT_TRUE(boxes->texts().first().startsWith("Die Definitionsdatei " + imex("Kunden.exp")
                + "\renthält in Zeile 3 ein Format, das breiter als 4096 Zeichen ist:\r2:"))
                << boxes->texts().first().left(200).toStdString();
            EXPECT_FALSE(QFile::exists(imex("Kunden.out")));
        } else {
            EXPECT_EQ(boxes->texts(), QStringList{"Es wurden 2 Datensätze übergeben."});
        }
    }
}

TEST_F(ExportRunTest, LinksOutOfTheFolderNeedTheUsersYes)
{
    // The question names the path with its links resolved. The folder is made canonical here so
    // that the texts also agree where the temporary folder itself lies behind a link.
    const QString outside = QDir(home.path()).canonicalPath() + "/draussen";
    const struct {
        const char* what;
        const char* sfile; // in the import/export folder; empty: the run's default output file
        const char* link; // made in the import/export folder
        const char* target; // the link's target below outside
        const char* real; // where the output would go, below outside
    } cases[] = {
        {"dangling link", "raus.txt", "raus.txt", "/neu.txt", "/neu.txt"},
        {"link to an existing file", "raus.txt", "raus.txt", "/da.txt", "/da.txt"},
        {"link to a folder", "weg/x.txt", "weg", "", "/x.txt"},
        {"default output file", "", "Kunden.out", "/neu.txt", "/neu.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(outside).removeRecursively();
        QDir().mkpath(outside);
        writeBytes(outside + "/da.txt", "alt");
        // Takes away whatever still has this name, because QFile::link does not replace an
        // existing file.
        QFile::remove(imex(c.link));
        // The target need not exist: "/neu.txt" gives a dangling link, and the empty target links
        // to the outside folder itself, so that weg/x.txt ends up as x.txt in there.
        ASSERT_TRUE(QFile::link(outside + c.target, imex(c.link)));
        // With an empty sfile the definition has no SFILE line, and the run takes its default
        // Kunden.out, which is the link in that case.
        const QByteArray sfile = *c.sfile ? "SFILE=" + imex(c.sfile).toUtf8() + "\r\n" : QByteArray();
        const QString real = outside + c.real;
        // Empty where the target does not exist yet; the check of exists() below tells a missing
        // file from an empty one.
        const QByteArray before = readBytes(real);

        boxes->clear();
        boxes->enqueue(MessageAnswer::No);
        const ExportRun refused = exportKunden(sfile + "1:K_Nr=Nr>\r\n");
        EXPECT_FALSE(refused.succeeded());
        EXPECT_EQ(boxes->texts(),
            QStringList{"Die Definitionsdatei " + imex("Kunden.exp") + "\rschreibt in die Datei " + real
                + "\raußerhalb des Import/Export-Verzeichnisses.\rMöchten Sie in diese Datei schreiben?"});
        EXPECT_EQ(readBytes(real), before);
        // Only da.txt was there beforehand. In the other cases the refused run must not even have
        // created the target.
        EXPECT_EQ(QFile::exists(real), QByteArray(c.real) == "/da.txt");

        // The user's yes still lets the run write there.
        boxes->enqueue(MessageAnswer::Yes);
        EXPECT_TRUE(exportKunden(sfile + "1:K_Nr=Nr>\r\n").succeeded());
        // Read through the real path: the data went to the link's target, and in the case of
        // da.txt it replaced the old content "alt".
        EXPECT_EQ(readBytes(real), QByteArray("\"Nr\";\r\n\"1\"\r\n\"2\"\r\n"));
        QFile::remove(imex(c.link));
    }
}
