// Small document services: document kinds, temporary table names, the billing-plan date, tour
// matching, look-ups, the supplier-article picker, the manual and cell drawing.
#include "DocFixture.h"
#include "core/base/FileError.h"
#include "core/data/ScratchTables.h"
#include "core/documents/DataTool.h"
#include "core/documents/DocumentUiHooks.h"
#include "core/documents/DsTools.h"
#include "core/startup/Globals.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

// Exercises small helpers around documents, some as pure functions and the rest against tables
// that the fixture provides. A database test adds just the rows it needs, calls the helper and
// reads the result back from its return value, the table or the recorded message boxes. Answers to
// message boxes are queued before the call that asks for them. The selection grid and the program
// launcher are replaced by lambdas that capture local variables by reference, so each of these
// tests removes its lambda again before it ends.
TEST(DocTools, DocumentKinds)
{
    struct Case {
        int kind;
        const char* title;
        const char* database;
        const char* kopf;
        const char* satz;
    };
    // Adding 16 to a kind switches the database to AblageDB; 16 + 5 is the credit note kept there.
    // Kind 6 gives the same title and tables as kind 2. The spelling of the table names, including
    // the mixed letter case, is part of the expectation because the strings are compared exactly.
    const Case cases[] = {
        {0, "Angebot auswählen", "TuloDB", "Angkopf.DB", "AngSatz.DB"},
        {2, "Rechnung auswählen", "TuloDB", "Rechkopf.DB", "Rechsatz.db"},
        {4, "OP-Rechnung auswählen", "TuloDB", "OpKopf.DB", "OPSatz.db"},
        {7, "Rechnungsvorlage auswählen", "TuloDB", "Rgvkopf.db", "Rgvsatz.db"},
        {6, "Rechnung auswählen", "TuloDB", "Rechkopf.DB", "Rechsatz.db"},
        {16 + 5, "Gutschrift auswählen", "AblageDB", "GSkopf.DB", "GSSatz.DB"},
        {16 + 3, "Lieferschein auswählen", "AblageDB", "LSkopf.DB", "LSsatz.DB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The titles contain umlauts and must be decoded as UTF-8; the table names below are plain
        // ASCII, for which Latin-1 is enough.
        EXPECT_EQ(DocKindSelectTitle(c.kind), QString::fromUtf8(c.title));
        EXPECT_EQ(DocKindDatabase(c.kind), QString::fromLatin1(c.database));
        EXPECT_EQ(DocKindKopfTable(c.kind), QString::fromLatin1(c.kopf));
        EXPECT_EQ(DocKindSatzTable(c.kind), QString::fromLatin1(c.satz));
    }
}

TEST(DocTools, AtSigns)
{
    // One at sign becomes two blanks, so the text grows by a character for it.
    EXPECT_EQ(AtSignsToBlanks(QStringLiteral("a@b")), QStringLiteral("a  b"));
    EXPECT_EQ(AtSignsToBlanks(QStringLiteral("ohne")), QStringLiteral("ohne"));
}

TEST(DocTools, TourMatching)
{
    // The number must occur among the digits of the third argument, and the code in the last
    // argument must match the second. 0 means both fit, -1 that the number is not listed (3 in
    // "24") and -2 that the code does not match ("C" in "AB").
    EXPECT_EQ(MatchTourTaetig(3, QStringLiteral("AB"), QStringLiteral("135"), QStringLiteral("B")), 0);
    EXPECT_EQ(MatchTourTaetig(3, QStringLiteral("AB"), QStringLiteral("135"), QStringLiteral("C")), -2);
    EXPECT_EQ(MatchTourTaetig(3, QStringLiteral("AB"), QStringLiteral("24"), QStringLiteral("B")), -1);
    // An empty digit list or "*" puts no limit on the number, so 7 fits both times.
    EXPECT_EQ(MatchTourTaetig(7, QStringLiteral("AB"), QStringLiteral(""), QStringLiteral("A")), 0);
    EXPECT_EQ(MatchTourTaetig(7, QStringLiteral("AB"), QStringLiteral("*"), QStringLiteral("A")), 0);
    // An empty code on the right matches, and so does a blank or "*" on the left, whatever the
    // code is.
    EXPECT_TRUE(MatchServiceCode(QStringLiteral("AB"), QString()));
    EXPECT_TRUE(MatchServiceCode(QStringLiteral(" "), QStringLiteral("X")));
    EXPECT_TRUE(MatchServiceCode(QStringLiteral("*"), QStringLiteral("X")));
    // Both letters occur in "AB", but not in this order: the code is looked for as a whole, not
    // letter by letter.
    EXPECT_FALSE(MatchServiceCode(QStringLiteral("AB"), QStringLiteral("BA")));
}

TEST(DocTools, CellFrames)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read and before the next painter
        // starts, since a paint device takes only one active painter at a time.
        QPainter p(&image);
        p.setBrush(QColor(0x20, 0x20, 0xFF));
        DrawGridCellFrame(p, QRect(0, 0, 10, 10));
    }
    // With this blue brush the frame is yellow. It is two pixels wide: (0,0) and (1,1) are
    // painted, while (2,2) keeps the black of the fill.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));
    {
        QPainter p(&image);
        p.setBrush(Qt::white);
        DrawGridCellFrame(p, QRect(0, 0, 10, 10));
        DrawGridCellRaised(p, QRect(2, 2, 6, 6));
    }
    // The same frame turns dark blue on a white brush, so its colour depends on the brush that is
    // set.
    EXPECT_EQ(image.pixelColor(9, 9), QColor(0, 0, 0x80));
    EXPECT_EQ(image.pixelColor(4, 3), QColor(Qt::white));
    // A rectangle at 2 with width 6 ends at pixel 7, so this point lies on the right edge, which
    // is the shaded side.
    EXPECT_EQ(image.pixelColor(7, 5), QColor(0x80, 0x80, 0x80));
}

using DocToolsDb = DocFixture;

TEST_F(DocToolsDb, TempTableNamesBelongToTheSession)
{
    // The session number is part of each temporary name, so a session has to be running before a
    // name is requested. For session 7 the first name would be Tmppr007_000.db.
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("Erika"));
    ASSERT_GT(SessionRegistry::instance().sessionNumber(), 0);
    const QString prefix = QStringLiteral("Tmppr%1_")
                               .arg(SessionRegistry::instance().sessionNumber(), 3, 10, QLatin1Char('0'));
    EXPECT_EQ(GetTempTableName(QStringLiteral(".db")), prefix + QStringLiteral("000.db"));
    for (const char* name : {"000", "001"})
        CreateUmsatzListTable(QStringLiteral("TuloDB"), prefix + QLatin1String(name) + QStringLiteral(".db"));
    // The counter goes by the tables that exist, not by the names handed out: 001 was never
    // requested, but it is skipped because the table is there.
    EXPECT_EQ(GetTempTableName(QStringLiteral(".db")), prefix + QStringLiteral("002.db"));

    // The result table of the turnover lists.
    Table t(QStringLiteral("TuloDB"), prefix + QStringLiteral("000.db"));
    EXPECT_EQ(t.fieldDefs().size(), 20);
    EXPECT_EQ(t.indexDefs().size(), 3);
    t.open();
    // There is no expectation here; the test fails if choosing the index throws.
    t.setIndexName(QStringLiteral("I_KdObjSaDat"));
}

TEST_F(DocToolsDb, NextPlanDate)
{
    // Calendar 50 with creation dates 15.01 and 15.07, calendar 51 with only 29.02.
    addRow("IvDefH", {{"I_ID", 50}, {"I_DefNo", 50}});
    addRow("IvDefH", {{"I_ID", 51}, {"I_DefNo", 51}});
    // Only day and month of these dates matter. The year 2002 never shows up in the results, and
    // 29.02 merely needs a leap year to be stored.
    addRow("IvDef", {{"ID", 500}, {"Def", 50}, {"Nr", 1}, {"CreateDate", QDate(2002, 1, 15)}});
    addRow("IvDef", {{"ID", 501}, {"Def", 50}, {"Nr", 2}, {"CreateDate", QDate(2002, 7, 15)}});
    addRow("IvDef", {{"ID", 502}, {"Def", 51}, {"Nr", 1}, {"CreateDate", QDate(2004, 2, 29)}});
    Table header(QStringLiteral("TuloDB"), QStringLiteral("Rgvkopf"));
    header.open();
    header.append();
    header.fieldByName("R_ID")->setAsInteger(1);
    header.post();

    struct Case {
        int calendar;
        QDate base;
        QDate expected;
    };
    // The next creation date after the base is taken, running over into the next year when none is
    // left: from 20.08.2024 calendar 50 goes on to 15.01.2025. For calendar 51 the base 01.03.2025
    // leads to 2026, which has no 29 February, so the 28th is used.
    const Case cases[] = {
        {50, QDate(2024, 3, 20), QDate(2024, 7, 15)}, {50, QDate(2024, 8, 20), QDate(2025, 1, 15)},
        {51, QDate(2025, 3, 1), QDate(2026, 2, 28)},
        {0, QDate(2024, 3, 20), QDate()}, // no calendar: no plan date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calendar);
        header.edit();
        header.fieldByName("R_Intervall")->setAsInteger(c.calendar);
        header.fieldByName("R_DatumErstell")->setAsDate(c.base);
        // A known old date is set first, so that neither a value left from the previous case nor
        // an untouched field can pass for a result. It also shows that calendar 0 clears the
        // field.
        header.fieldByName("R_PlanDatum")->setAsDate(QDate(2001, 1, 1));
        CalcNextPlanDatum(header);
        // The function only fills the field of the record being edited; posting is left to the
        // caller.
        EXPECT_EQ(header.state(), dsEdit);
        EXPECT_EQ(header.fieldByName("R_PlanDatum")->asDate(), c.expected);
        header.post();
    }

    // A calendar that does not exist leaves the date; a base date before 2000 counts as today.
    header.edit();
    header.fieldByName("R_Intervall")->setAsInteger(77);
    header.fieldByName("R_PlanDatum")->setAsDate(QDate(2001, 1, 1));
    CalcNextPlanDatum(header);
    EXPECT_EQ(header.fieldByName("R_PlanDatum")->asDate(), QDate(2001, 1, 1));
    header.fieldByName("R_Intervall")->setAsInteger(50);
    // Taken literally, this base would give 15.07.1999. The expected date is later than today, and
    // 366 days is a generous limit that holds on whatever day the test runs.
    header.fieldByName("R_DatumErstell")->setAsDate(QDate(1999, 5, 1));
    CalcNextPlanDatum(header);
    const QDate plan = header.fieldByName("R_PlanDatum")->asDate();
    EXPECT_GT(plan, QDate::currentDate());
    EXPECT_LE(plan, QDate::currentDate().addDays(366));
    // Drops the edits of this last part, as nothing after it needs them.
    header.cancel();
}

TEST_F(DocToolsDb, SmallLookUpsAndWrites)
{
    // The flag starts as true, so the 0 passed below leaves a visible change.
    addRow("TermObj", {{"T_ID", 1}, {"T_Taglist", true}});
    SetTerminTagliste(1, 0, 5, QDate(2024, 2, 2));
    SetTerminTagliste(99, 1, 1, QDate(2024, 2, 2)); // missing: nothing
    {
        Table t(QStringLiteral("TuloDB"), QStringLiteral("TermObj"));
        t.open();
        EXPECT_EQ(t.fieldByName("T_TourNr")->asInteger(), 5);
        EXPECT_EQ(t.fieldByName("T_Date")->asDate(), QDate(2024, 2, 2));
        EXPECT_FALSE(t.fieldByName("T_Taglist")->asBoolean());
        // The call for the missing appointment 99 must not have added a row.
        EXPECT_EQ(t.recordCount(), 1);
    }

    EXPECT_EQ(GetZahlIntervPattern(1), QStringLiteral("*000000000000000000000000000000"));
    EXPECT_EQ(GetZahlIntervPattern(999), QString());

    addRow("Artikel", {{"A_ID", 1}, {"A_ObjID", 0}, {"A_ArtNo", "000100"}, {"A_Preis1", 5.0}});
    addRow("Artikel", {{"A_ID", 2}, {"A_ObjID", 7}, {"A_ArtNo", "000100"}, {"A_Preis1", 5.0}});
    // An article is identified by number and object together. 000100 exists for objects 0 and 7;
    // object 8 does not fall back to the general list under 0, and the number 100 is not padded
    // with zeros.
    EXPECT_TRUE(ArtikelExists(QStringLiteral("000100"), 7));
    EXPECT_FALSE(ArtikelExists(QStringLiteral("000100"), 8));
    EXPECT_FALSE(ArtikelExists(QStringLiteral("100"), 0));
    // Article 1 has object 0 and so belongs to the general list, which this call must leave alone.
    // Article 2 belongs to object 7 and gets the new price.
    SetObjektArtikelPreis(1, 9.5);
    SetObjektArtikelPreis(2, 9.5);
    {
        Table t(QStringLiteral("TuloDB"), QStringLiteral("Artikel"));
        t.open();
        EXPECT_DOUBLE_EQ(t.lookup("A_ID", {1}, "A_Preis1").toDouble(), 5.0) << "general list unchanged";
        EXPECT_DOUBLE_EQ(t.lookup("A_ID", {2}, "A_Preis1").toDouble(), 9.5);
    }

    addRow("ObjTaet", {{"TS_ID", 33}, {"TS_Objekt", 7}, {"TS_Taetigkeit", 4}});
    EXPECT_EQ(GetObjTaetigID(7, 4), 33);
    // No row for this pair is reported as 0, not as an error.
    EXPECT_EQ(GetObjTaetigID(7, 5), 0);
}

TEST_F(DocToolsDb, IntervalsAndCostSetting)
{
    TLuIntervall intervals;
    // Starts at a value that loading cannot produce, so a count that was not written would be
    // noticed.
    int count = -1;
    LoadAusfIntervalle(intervals, count);
    // Stops here if the list is shorter, because the lines below index into it.
    ASSERT_EQ(count, 19);
    EXPECT_EQ(intervals[0].id, 1);
    EXPECT_EQ(intervals[7].id, 8);
    EXPECT_EQ(intervals[7].weeks, -1) << "once a month";
    Table table(QStringLiteral("TuloDB"), QStringLiteral("AusfIV"));
    table.open();
    table.emptyTable();
    // Loading into the filled list again has to replace its contents: with the table emptied, the
    // 19 old entries must be gone and not merely the count be 0.
    LoadAusfIntervalle(intervals, count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(intervals.isEmpty());

    setCompany({{"F_KostenausZeiterfass", false}});
    EXPECT_FALSE(LoadKostenAusZeiterfFlag());
    // The setting is returned and also stored in the global variable.
    EXPECT_FALSE(KostenAusZeiterf);
    // An invalid QVariant leaves the field null, and a setting that was never made counts as
    // switched on.
    setCompany({{"F_KostenausZeiterfass", QVariant()}});
    EXPECT_TRUE(LoadKostenAusZeiterfFlag());
}

TEST_F(DocToolsDb, QuestionBeforeControlReports)
{
    // The answers are used up in order: No for the first question, Yes for the second. The return
    // value simply follows the answer, whether working times exist or not.
    boxes->enqueue({MessageAnswer::No, MessageAnswer::Yes});
    EXPECT_FALSE(AskCreateBerichte());
    EXPECT_EQ(boxes->last().text,
        QStringLiteral("Jetzt Berichte erstellen?\rEs wurden noch keine Arbeitszeitdaten erfasst!"));
    addRow("Zeiterf", {{"Z_ID", 1}, {"Z_Datum", QDate(2024, 3, 4)}});
    // Added last but with the earlier date, so the text can name 04.03.2024 only if the latest
    // date is searched for and not the last row.
    addRow("Zeiterf", {{"Z_ID", 2}, {"Z_Datum", QDate(2024, 2, 1)}});
    EXPECT_TRUE(AskCreateBerichte());
    EXPECT_EQ(boxes->last().text,
        QStringLiteral(
            "Jetzt Berichte erstellen?\rArbeitszeitdaten sind erfasst bis einschließlich 04.03.2024."));
}

TEST_F(DocToolsDb, SupplierArticlePicker)
{
    QStringList shown;
    int startRow = -1;
    // Stands in for the selection window: it records what it is offered and accepts the
    // preselected row by returning that row's second column, the article number. The expectations
    // inside run on each call of the hook.
    DocumentUi().SelectFromGrid = [&](const QStringList& list, const QString& title, int, int start,
                                      int column, int width, int height, int) {
        shown = list;
        startRow = start;
        EXPECT_EQ(title, QStringLiteral("Lieferanten-Artikel auswählen"));
        EXPECT_EQ(column, 1);
        EXPECT_EQ(width, 600);
        EXPECT_EQ(height, 400);
        return list.value(start).section(QLatin1Char(';'), 1, 1);
    };
    // Supplier 3 has no articles yet, so a message appears that needs an answer, and the result is
    // an empty string.
    boxes->enqueue(MessageAnswer::Ok);
    EXPECT_EQ(PickLiefArt(QString(), 3, 0, 0, 600, 400), QString());
    EXPECT_EQ(boxes->last().text, QStringLiteral("Es wurden keine Lieferantenartikel gefunden!"));

    addRow("Liefart",
        {{"A_ID", 1}, {"A_LieferantID", 3}, {"A_LiefArtNo", "L-1"}, {"A_ArtNo", "000001"},
            {"A_Bezeich1", "Besen"}, {"A_EkPreis", 2.5}});
    addRow("Liefart",
        {{"A_ID", 2}, {"A_LieferantID", 3}, {"A_LiefArtNo", "L-2"}, {"A_ArtNo", "000002"},
            {"A_Bezeich1", "Kabel"}});
    // "Abfall" contains the search text too, but belongs to supplier 4 and must not appear in the
    // list.
    addRow("Liefart", {{"A_ID", 3}, {"A_LieferantID", 4}, {"A_LiefArtNo", "X"}, {"A_Bezeich1", "Abfall"}});
    // The search text only moves the starting row. "ab" is found inside "Kabel", the second
    // article, so the picker starts at row 2 and returns 000002.
    EXPECT_EQ(PickLiefArt(QStringLiteral("ab"), 3, 0, 0, 600, 400), QStringLiteral("000002"));
    EXPECT_EQ(startRow, 2);
    // Two articles give three rows, as row 0 comes before the first article. The price is written
    // with a decimal comma.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("L-1;000001;Besen;2,50")));
    // Nothing contains "zz", so the selection starts at the first article instead of coming back
    // empty.
    EXPECT_EQ(PickLiefArt(QStringLiteral("zz"), 3, 0, 0, 600, 400), QStringLiteral("000001"));
    // The lambda refers to local variables and must not stay installed after the test returns.
    DocumentUi().SelectFromGrid.reset();
}

TEST_F(DocToolsDb, RichTextThroughTheClipboard)
{
    const QByteArray rtf = "{\\rtf1\\ansi Sehr geehrte Damen und Herren,\\par}";
    const QString source = home.file(QStringLiteral("Kopf.rtf"));
    const QString target = home.file(QStringLiteral("Kopie.rtf"));
    {
        // The block closes the file, so that the whole text is on disk before it is read for the
        // clipboard.
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtf);
    }
    EXPECT_TRUE(RtfFileToClipboard(source, nullptr, true));
    EXPECT_TRUE(ClipboardToRtfFile(target, nullptr));
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The bytes have to come back unchanged, which rules out the text being interpreted and
    // written anew on the way.
    EXPECT_EQ(copy.readAll(), rtf);
    // A source file that does not exist raises an exception and does not merely return false.
    EXPECT_THROW(RtfFileToClipboard(home.file(QStringLiteral("fehlt.rtf")), nullptr, false), EFileError);
}

TEST_F(DocToolsDb, ManualPages)
{
    // Empty files are enough, since the launcher is replaced and nobody reads the pages. The names
    // are appended directly to ProgramFolder, which therefore has to end with a separator.
    for (const char* file : {"Handbuch/Html/kunden.html", "Handbuch/Index.html", "Handbuch/FirstSteps.pdf"}) {
        QDir().mkpath(QFileInfo(ProgramFolder + QLatin1String(file)).absolutePath());
        QFile f(ProgramFolder + QLatin1String(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList opened;
    const ShellOpenHandler previous
        = SetShellOpenHandler([&](const QString& path, const QString& parameters) {
              // Path and parameters are joined by a bar: pages are opened without parameters and
              // end with it, while the PDF is followed by -g24.
              opened << path + QLatin1Char('|') + parameters;
              return true;
          });
    ShowHelpPage(QStringLiteral("kunden.html"));
    ShowHelpIndex();
    OpenManualPdf(QStringLiteral("FirstSteps.pdf"));
    // This name leads out of the manual folder and must not reach the launcher; the expected list
    // has three entries for four calls.
    ShowHelpPage(QStringLiteral("../../secret.txt"));
    SetShellOpenHandler(previous);
    EXPECT_EQ(opened,
        (QStringList{ProgramFolder + QStringLiteral("Handbuch/Html/kunden.html|"),
            ProgramFolder + QStringLiteral("Handbuch/Index.html|"),
            ProgramFolder + QStringLiteral("Handbuch/FirstSteps.pdf|-g24")}));
}

// A page the manual lacks is named with the folder it is looked for in; one written in another
// letter case is found; a desktop without a program for it is reported too.
TEST_F(DocToolsDb, ManualFilesThatAreMissingAreNamed)
{
    QDir().mkpath(ProgramFolder + QStringLiteral("Handbuch/Html"));
    // This is the one manual file that exists here, so the index and the PDF are bound to be
    // missing.
    QFile page(ProgramFolder + QStringLiteral("Handbuch/Html/Dauerrechnungen.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    QStringList opened;
    bool openerWorks = true;
    // The handler reads openerWorks at the time of the call, so changing the variable later makes
    // the same handler report failure.
    const ShellOpenHandler previous = SetShellOpenHandler([&](const QString& path, const QString&) {
        opened << path;
        return openerWorks;
    });
    ShowHelpPage(QStringLiteral("dauerrechnungen.html"));
    ShowHelpIndex();
    OpenManualPdf(QStringLiteral("Handbuchv2x.pdf"));
    openerWorks = false;
    ShowHelpPage(QStringLiteral("Dauerrechnungen.html"));
    SetShellOpenHandler(previous);
    // Missing files are reported with the absolute path of the Handbuch folder, whereas the
    // message about a missing program shows the path as it was built from ProgramFolder.
    const QString folder = QDir(ProgramFolder + QStringLiteral("Handbuch")).absolutePath();
    // Two calls get as far as the launcher, both with the name as it is on disk: the one in lower
    // case and the one the launcher refuses. The missing files are noticed before that.
    EXPECT_EQ(opened, QStringList(2, ProgramFolder + QStringLiteral("Handbuch/Html/Dauerrechnungen.html")));
    // The messages appear in the order of the calls. The first page opened without trouble and
    // leaves no message.
    EXPECT_EQ(boxes->texts(),
        (QStringList{QStringLiteral("Die Datei „Index.html“ fehlt.\nSie wird im Ordner\n") + folder
                + QStringLiteral("\ngesucht."),
            QStringLiteral("Die Datei „Handbuchv2x.pdf“ fehlt.\nSie wird im Ordner\n") + folder
                + QStringLiteral("\ngesucht."),
            QStringLiteral("Die Datei\n") + ProgramFolder
                + QStringLiteral(
                    "Handbuch/Html/Dauerrechnungen.html\nkann nicht angezeigt werden: Es ist kein "
                    "Programm dafür eingerichtet.")}));
}
