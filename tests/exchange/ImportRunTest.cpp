#include "exchange/imports/ImportRun.h"

#include "ExchangeFixture.h"
#include "exchange/imports/ExecImport.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/ui/source/DataEditGuard.h"
#include "platform/ui/source/DbAction.h"
#include "support/DroppedSessions.h"
#include "support/FaultyDisk.h"
#include "support/ModalScript.h"
#include "support/RefusalCases.h"
#include "support/TwoSessions.h"
#include "support/WindowSystemInput.h"

#include <QDate>
#include <QDir>
#include <QLocale>

#include <optional>

namespace
{

const QByteArray kKundenImp = "DELIM=\"\r\n"
                              "SEPAR=;\r\n"
                              "7:K_Zahlart=Zahlart\r\n"
                              "1:K_Nr=Nr>1\r\n"
                              "2:K_Name1=Name\r\n"
                              "3:K_Ort=Ort\r\n"
                              "4:K_Kreditmax=Limit\r\n"
                              "5:K_UmsLetztDat=Seit\r\n"
                              "6:K_Mahnsperre=Sperre\r\n"
                              "8:K_Merkmal01=&Import\r\n";

// Code page 1252: \xfc = ü, \xf6 = ö, \xe4 = ä.
const QByteArray kKundenCsv = "\"Nr\";\"Name\";\"Ort\";\"Limit\";\"Seit\";\"Sperre\";\"Zahlart\"\r\n"
                              "1;\"M\xfcller; S\xf6hne\";\"K\xf6ln\";\"1.234,56\";311203;J;70000\r\n"
                              "2;\"Der \"\"Laden\"\"\";\"\";12,5;01.01.2004;nein;3\r\n"
                              ";\"Ohne Nummer\";\"X\";;;;\r\n"
                              "3;\"K\xe4the\"\r\n";

} // namespace

class ImportRunTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        writeBytes(imex("Kunden.imp"), kKundenImp);
        writeBytes(imex("Kunden.asc"), kKundenCsv);
        // Customer 2 exists; its town is not in the file and must stay.
        Table& k = *dm().TabKunden;
        k.append();
        k.fieldByName("K_Nr")->setAsInteger(2);
        k.fieldByName("K_Name1")->setAsString("Alt");
        k.fieldByName("K_Ort")->setAsString("Berlin");
        k.post();
    }

    ImportRun runImport(const QString& definition = QStringLiteral("Kunden.imp"))
    {
        ImportRun run(*dm().TabKunden, imex(definition), imex("Kunden.asc"), "K_Nr");
        run.run();
        return run;
    }

    static QVariant kunde(int nr, const char* field) { return valueOf("Kunden.DB", "K_Nr", nr, field); }
};

TEST_F(ImportRunTest, MergesQuotedCodePageRowsByTheIndexField)
{
    boxes->enqueue(MessageAnswer::Yes);
    const ImportRun run = runImport();
    EXPECT_EQ(run.status(), "ist beendet");
    EXPECT_EQ(run.merged(), 3); // the row without a number is neither added nor counted
    EXPECT_EQ(boxes->texts().first(),
        "Es wurden 4 Datensätze gefunden.\rSollen diese Sätze in Ihre Datenbank eingefügt werden?");

    EXPECT_EQ(kunde(1, "K_Name1").toString(), QString::fromUtf8("Müller; Söhne"));
    EXPECT_EQ(kunde(1, "K_Ort").toString(), QString::fromUtf8("Köln"));
    EXPECT_DOUBLE_EQ(kunde(1, "K_Kreditmax").toDouble(), 1234.56);
    EXPECT_EQ(kunde(1, "K_UmsLetztDat").toDate(), QDate(2003, 12, 31));
    EXPECT_TRUE(kunde(1, "K_Mahnsperre").toBool());
    EXPECT_EQ(kunde(1, "K_Zahlart").toInt(), 4464);
    EXPECT_EQ(kunde(1, "K_Merkmal01").toString(), "Import");

    EXPECT_EQ(kunde(2, "K_Name1").toString(), "Der \"Laden\""); // a doubled delimiter is one
    EXPECT_EQ(kunde(2, "K_Ort").toString(), "Berlin"); // an empty value overwrites nothing
    EXPECT_FALSE(kunde(2, "K_Mahnsperre").toBool());
    EXPECT_EQ(kunde(2, "K_UmsLetztDat").toDate(), QDate(2004, 1, 1));

    // A line shorter than the titles feeds only its columns.
    EXPECT_EQ(kunde(3, "K_Name1").toString(), QString::fromUtf8("Käthe"));
    EXPECT_TRUE(kunde(3, "K_Ort").isNull());
    EXPECT_EQ(rowCount("Kunden.DB"), 3);

    // The same file again finds every record.
    boxes->enqueue(MessageAnswer::Yes);
    runImport();
    EXPECT_EQ(rowCount("Kunden.DB"), 3);
    EXPECT_EQ(kunde(1, "K_Name1").toString(), QString::fromUtf8("Müller; Söhne"));
    EXPECT_FALSE(dm().GetImportMode());
}

// A file saved as UTF-8, as spreadsheet programs offer today, keeps its umlauts.
TEST_F(ImportRunTest, AFileSavedAsUtf8KeepsItsUmlauts)
{
    writeBytes(imex("Kunden.asc"),
        "Nr;Name;Ort\r\n5;\"M\xc3\xbcller; S\xc3\xb6hne GbR\";M\xc3\xbcnchen\r\n"
        "6;\"Schlo\xc3\x9f"
        "allee\";\r\n");
    boxes->enqueue(MessageAnswer::Yes);
    runImport();
    EXPECT_EQ(kunde(5, "K_Name1").toString(), QString::fromUtf8("Müller; Söhne GbR"));
    EXPECT_EQ(kunde(5, "K_Ort").toString(), QString::fromUtf8("München"));
    EXPECT_EQ(kunde(6, "K_Name1").toString(), QString::fromUtf8("Schloßallee"));
}

// Records none of whose numbers are stored yet are added without a search; a number the file
// names twice still updates the record its first line added.
TEST_F(ImportRunTest, ANumberTwiceInANewFileUpdatesTheRecordItsFirstLineAdded)
{
    writeBytes(imex("Kunden.asc"), "Nr;Name;Ort\r\n8;Acht;Bonn\r\n9;Neun;Trier\r\n8;Acht neu;\r\n");
    boxes->enqueue(MessageAnswer::Yes);
    const ImportRun run = runImport();
    EXPECT_EQ(run.merged(), 3);
    EXPECT_EQ(rowCount("Kunden.DB"), 3);
    EXPECT_EQ(kunde(8, "K_Name1").toString(), "Acht neu");
    EXPECT_EQ(kunde(8, "K_Ort").toString(), "Bonn");
    EXPECT_EQ(kunde(9, "K_Name1").toString(), "Neun");
}

TEST_F(ImportRunTest, NewAddressesKeepTheFilesNumbersAndTheWindowStillProposes)
{
    addRow("Adress.DB", {{"A_ID", 1}, {"A_Nr", 2}, {"A_Name1", "Alt"}});
    writeBytes(imex("Adress.imp"), "1:A_Nr=Nr\r\n2:A_Name1=Name\r\n");
    writeBytes(imex("Adress.asc"), "Nr;Name\r\n7;Sieben\r\n1;Eins\r\n2;Zwei\r\n");
    boxes->enqueue(MessageAnswer::Yes);
    {
        ModalScript script{CloseWhenDone};
        RunImport(dm().TabAdress, "Datenimport : Adressdaten", "Adress.imp", "A_Nr", "Adress.asc");
    }
    EXPECT_FALSE(dm().GetImportMode());
    EXPECT_EQ(rowCount("Adress.DB"), 3);
    EXPECT_EQ(valueOf("Adress.DB", "A_Nr", 7, "A_Name1").toString(), "Sieben");
    EXPECT_EQ(valueOf("Adress.DB", "A_Nr", 1, "A_Name1").toString(), "Eins");
    EXPECT_EQ(valueOf("Adress.DB", "A_Nr", 2, "A_Name1").toString(), "Zwei");
    EXPECT_NE(valueOf("Adress.DB", "A_Nr", 7, "A_ID"), valueOf("Adress.DB", "A_Nr", 1, "A_ID"));

    // In import mode a new address waits for the file's number; the window gets a proposal.
    Table& adress = *dm().TabAdress;
    adress.open();
    dm().SetImportMode(true);
    adress.append();
    EXPECT_TRUE(adress.fieldByName("A_Nr")->isNull());
    adress.cancel();
    dm().SetImportMode(false);
    adress.append();
    EXPECT_EQ(adress.fieldByName("A_Nr")->asInteger(), 3);
    adress.cancel();
}

TEST_F(ImportRunTest, ARowTheTableRefusesStopsTheLoadAndLeavesTheTargetAlone)
{
    // The payment kind is a small integer: 40000 does not fit.
    writeBytes(imex("Kunden.asc"), "Nr;Name;Zahlart\r\n5;Neu;1\r\n6;Zu gro\xdf;40000\r\n7;Danach;2\r\n");
    const ImportRun run = runImport();
    EXPECT_EQ(run.status(), "wurde abgebrochen");
    EXPECT_EQ(boxes->texts(), QStringList{"Der Datenimport wurde abgebrochen!"});
    EXPECT_TRUE(kunde(5, "K_Name1").isNull());
    EXPECT_EQ(rowCount("Kunden.DB"), 1);
}

// A row the target refuses gives no box of its own: the run goes on, and one box at its end says
// how many rows were left out, why, and which.
TEST_F(ImportRunTest, RowsTheTargetRefusesAreToldOnceAtTheEnd)
{
    // Customer number 0 is refused by the customer rules; the rows before and after it are not.
    writeBytes(imex("Kunden.asc"), "Nr;Name\r\n4;Vier\r\n0;Null\r\n8;Acht\r\n0;Auch null\r\n");
    boxes->enqueue(MessageAnswer::Yes);
    const ImportRun run = runImport();
    EXPECT_EQ(run.status(), "ist beendet");
    EXPECT_EQ(run.merged(), 2); // the refused records are not counted
    EXPECT_EQ(run.notTaken(), 2);
    ASSERT_EQ(boxes->texts().size(), 2);
    EXPECT_EQ(boxes->texts().at(1),
        "2 Datensätze wurden nicht übernommen:\r\rDie eingegebene Nummmer ist bereits vergeben! "
        "Doppel-Clicken Sie, um sich einen Nummern-Vorschlag anzeigen zu lassen.\r2 Sätze: 0, 0");
    EXPECT_EQ(kunde(4, "K_Name1").toString(), "Vier");
    EXPECT_EQ(kunde(8, "K_Name1").toString(), "Acht");
    EXPECT_EQ(rowCount("Kunden.DB"), 3);
}

// The address and object rules show a box for a number taken; an import gets the reason instead.
TEST_F(ImportRunTest, AddressesAndObjectsWithATakenNumberAreToldOnceAtTheEnd)
{
    addRow("Adress.DB", {{"A_ID", 1}, {"A_Nr", 7}, {"A_Name1", "Alt"}});
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 7}, {"O_Name1", "Alt"}});
    const struct {
        Table* table;
        const char* file;
        const char* definition;
        const char* name;
    } cases[] = {
        {dm().TabAdress, "Adress.DB", "1:A_Nr=Nr\r\n2:A_Name1=Name\r\n", "A_Name1"},
        {dm().TabObjekt, "Objekte.DB", "1:O_Nr=Nr\r\n2:O_Name1=Name\r\n", "O_Name1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Merged by name, so the numbers 7 come as new records beside the stored 7.
        writeBytes(imex("Test.imp"), c.definition);
        writeBytes(imex("Test.asc"), "Nr;Name\r\n7;Sieben\r\n8;Acht\r\n7;Noch eine Sieben\r\n");
        boxes->clear();
        boxes->enqueue(MessageAnswer::Yes);
        dm().SetImportMode(true);
        ImportRun run(*c.table, imex("Test.imp"), imex("Test.asc"), c.name);
        run.run();
        dm().SetImportMode(false);
        EXPECT_EQ(run.merged(), 1);
        EXPECT_EQ(run.notTaken(), 2);
        ASSERT_EQ(boxes->texts().size(), 2) << boxes->texts().join("|").toStdString();
        EXPECT_EQ(boxes->texts().at(1),
            "2 Datensätze wurden nicht übernommen:\r\rDie eingegebene Nummer ist bereits vergeben. Geben Sie "
            "bitte eine andere Nummer ein.\r2 Sätze: Sieben, Noch eine Sieben");
        EXPECT_EQ(rowCount(c.file), 2);
    }
}

// The records of a re-import are locked a few thousand at a time: one another workstation edits
// is refused with the engine's lock message and the others are updated; none stays locked.
TEST_F(ImportRunTest, ARecordAnotherWorkstationEditsIsRefusedWithTheLockMessage)
{
    writeBytes(imex("Kunden.asc"), "Nr;Name\r\n2;Neu\r\n");
    boxes->enqueue(MessageAnswer::Yes);
    runImport(); // customer 2 has its row, 4 comes new below
    writeBytes(imex("Kunden.asc"), "Nr;Name\r\n4;Vier\r\n");
    boxes->enqueue(MessageAnswer::Yes);
    runImport();
    TwoSessions sessions(NetdirPath);
    Table& k = *dm().TabKunden;
    ASSERT_TRUE(k.locate("K_Nr", 2));
    const qint64 held = k.rowId();
    ASSERT_TRUE(k.locate("K_Nr", 4));
    const qint64 free = k.rowId();
    sessions.otherLocks.lockRecord(MandantDataPath, QStringLiteral("Kunden"), held);

    writeBytes(imex("Kunden.asc"), "Nr;Name\r\n2;Zwei\r\n4;Vier neu\r\n");
    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    const ImportRun run = runImport();
    EXPECT_EQ(run.merged(), 1);
    ASSERT_EQ(boxes->texts().size(), 2);
    EXPECT_EQ(boxes->texts().at(1),
        "1 Datensatz wurde nicht übernommen:\r\rDatensatz ist gesperrt von anna.\r1 Satz: 2");
    EXPECT_EQ(kunde(2, "K_Name1").toString(), "Neu");
    EXPECT_EQ(kunde(4, "K_Name1").toString(), "Vier neu");
    sessions.otherLocks.unlockRecord(MandantDataPath, QStringLiteral("Kunden"), held);
    EXPECT_NO_THROW(sessions.otherLocks.lockRecord(MandantDataPath, QStringLiteral("Kunden"), free));
    sessions.otherLocks.unlockRecord(MandantDataPath, QStringLiteral("Kunden"), free);
}

TEST_F(ImportRunTest, NoToTheMergeQuestionLeavesTheTargetUnchanged)
{
    boxes->enqueue(MessageAnswer::No);
    runImport();
    EXPECT_EQ(boxes->texts().last(), "Das Zusammenführen der Datenbanken ist fehlgeschlagen!");
    EXPECT_EQ(rowCount("Kunden.DB"), 1);
    EXPECT_EQ(kunde(2, "K_Name1").toString(), "Alt");
}

TEST_F(ImportRunTest, TheScratchTableIsTheSessionsOwnAndGoesWithTheRun)
{
    boxes->enqueue(MessageAnswer::Yes);
    const QStringList before = Session::instance().database("TuloDB")->tableNames();
    runImport();
    EXPECT_EQ(Session::instance().database("TuloDB")->tableNames(), before);
    EXPECT_FALSE(Session::instance().database("TuloDB")->tableExists("Temp.DB"));
}

TEST_F(ImportRunTest, ADataFileOutsideTheFolderIsReadOnlyAfterTheUserAgrees)
{
    const QString outside = home.file("fremd.csv");
    writeBytes(outside, "Nr;Name\r\n9;Fremd\r\n");
    writeBytes(imex("Kunden.imp"), "SFILE=" + outside.toUtf8() + "\r\n1:K_Nr=Nr\r\n2:K_Name1=Name\r\n");
    boxes->enqueue(MessageAnswer::No);
    ImportRun refused = runImport();
    EXPECT_EQ(refused.status(), "ist fehlgeschlagen");
    EXPECT_TRUE(boxes->texts().first().contains("außerhalb des Import/Export-Verzeichnisses"));
    EXPECT_TRUE(kunde(9, "K_Name1").isNull());

    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::Yes});
    runImport();
    EXPECT_EQ(kunde(9, "K_Name1").toString(), "Fremd");
}

TEST_F(ImportRunTest, ADataFileLinkedOutOfTheFolderIsReadOnlyAfterTheUserAgrees)
{
    const QString outside = QDir(home.path()).canonicalPath() + "/draussen";
    QDir().mkpath(outside);
    writeBytes(outside + "/fremd.csv", "Nr;Name\r\n9;Fremd\r\n");
    const struct {
        const char* what;
        const char* sfile; // empty: the run's default data file
        const char* link;
        const char* target;
    } cases[] = {
        {"link to a file", "fremd.csv", "fremd.csv", "/fremd.csv"},
        {"link to a folder", "weg/fremd.csv", "weg", ""},
        {"default data file", "", "Kunden.asc", "/fremd.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(imex(c.link));
        ASSERT_TRUE(QFile::link(outside + c.target, imex(c.link)));
        const QByteArray sfile = *c.sfile ? "SFILE=" + imex(c.sfile).toUtf8() + "\r\n" : QByteArray();
        writeBytes(imex("Kunden.imp"), sfile + "1:K_Nr=Nr\r\n2:K_Name1=Name\r\n");
        boxes->clear();
        boxes->enqueue(MessageAnswer::No);
        ImportRun refused = runImport();
        EXPECT_EQ(refused.status(), "ist fehlgeschlagen");
        EXPECT_EQ(boxes->texts(),
            QStringList{"Die Definitionsdatei " + imex("Kunden.imp") + "\rliest die Datei " + outside
                + "/fremd.csv\raußerhalb des Import/Export-Verzeichnisses.\rMöchten Sie diese Datei "
                  "einlesen?"});
        EXPECT_TRUE(kunde(9, "K_Name1").isNull());
        QFile::remove(imex(c.link));
    }
}

TEST_F(ImportRunTest, AMissingDefinitionTellsItsPath)
{
    const ImportRun run = runImport("Fehlt.imp");
    EXPECT_EQ(run.status(), "ist fehlgeschlagen");
    EXPECT_EQ(boxes->texts(),
        QStringList{"Datei " + imex("Fehlt.imp")
            + "\rist nicht vorhanden!\rDer Datenimport muss neu konfiguriert "
              "werden."});
}

// Every master table an import fills waits for the file's number instead of searching a free one.
TEST_F(ImportRunTest, ImportedMasterRecordsProposeNoNumber)
{
    const struct {
        Table* table;
        const char* field;
    } cases[] = {{dm().TabKunden, "K_Nr"}, {dm().TabObjekt, "O_Nr"}, {dm().TabTaetig, "T_Nr"},
        {dm().TabPersonal, "P_Nr"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Table& t = *c.table;
        t.open();
        dm().SetImportMode(true);
        t.append();
        EXPECT_TRUE(t.fieldByName(QString::fromLatin1(c.field))->isNull());
        t.cancel();
        dm().SetImportMode(false);
        t.append();
        EXPECT_GT(t.fieldByName(QString::fromLatin1(c.field))->asInteger(), 0);
        t.cancel();
    }
}

namespace
{

class ImportFullDriveTest : public ImportRunTest
{
protected:
    void SetUp() override
    {
        InstallFaultyDisk();
        ImportRunTest::SetUp();
    }
};

} // namespace

// A drive that fills up midway keeps the batches committed before it: the one box tells the
// cause, how many records are stored and that a second import adds the rest, which the second
// run with room does without doubling a record.
TEST_F(ImportFullDriveTest, AnImportRefusedMidwayTellsWhatItStoredAndASecondRunCompletesIt)
{
    constexpr int kRows = 7000;
    QByteArray csv = "Nr;Name\r\n";
    for (int i = 1; i <= kRows; ++i)
        csv += QByteArray::number(10000 + i) + ";Kunde " + QByteArray::number(i) + "\r\n";
    writeBytes(imex("Viele.imp"), "1:K_Nr=Nr\r\n2:K_Name1=Name\r\n");
    writeBytes(imex("Viele.asc"), csv);
    const int before = rowCount("Kunden.DB");
    Table& target = *dm().TabKunden;
    // Full once more than the first batch of record locks is merged.
    std::optional<ScopedDiskFault> full;
    int posts = 0;
    const Table::Notify rules = target.afterPost;
    target.afterPost = [&](Table& t) {
        if (rules)
            rules(t);
        if (++posts == 5500)
            full.emplace(DiskFault::Full);
    };
    {
        ImportRun run(target, imex("Viele.imp"), imex("Viele.asc"), "K_Nr");
        run.run();
        full.reset();
        EXPECT_EQ(run.status(), "ist fehlgeschlagen");
        const int stored = rowCount("Kunden.DB") - before;
        EXPECT_EQ(run.stored(), stored);
        EXPECT_GE(stored, 5000);
        EXPECT_LT(stored, kRows);
        // The question whether to merge, then the one box of the refusal.
        ASSERT_EQ(boxes->texts().size(), 2) << boxes->texts().join(u'|').toStdString();
        const QString told = boxes->texts().last();
        EXPECT_TRUE(told.contains(QStringLiteral("Auf dem Laufwerk ist kein Platz mehr frei.\r\r")))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral("\r\r%1 Datensätze wurden gespeichert. Ein erneuter Import "
                                                 "ergänzt die übrigen.")
                                      .arg(QLocale(QLocale::German).toString(stored))))
            << told.toStdString();
    }
    target.afterPost = rules;
    boxes->clear();
    ImportRun again(target, imex("Viele.imp"), imex("Viele.asc"), "K_Nr");
    again.run();
    EXPECT_EQ(again.status(), "ist beendet");
    EXPECT_EQ(boxes->texts().size(), 1) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(rowCount("Kunden.DB") - before, kRows);
    EXPECT_EQ(kunde(10000 + kRows, "K_Name1").toString(), QStringLiteral("Kunde %1").arg(kRows));
}

// The session lost while an import merges: the one box tells it where the run met it, and the
// window goes by itself. The window below reading its tables on its return (as the main window
// does) tells nothing more; a window left open would take the worker's X as new input first.
TEST_F(ImportRunTest, ALostSessionIsToldOnceAndTheImportWindowGoesWithIt)
{
    DataEditGuard::install();
    AnsweredBoxes answered;
    answered.echo([](const QString& text) {
        if (text.startsWith(QStringLiteral("Es wurden")))
            DropAllSessions(NetdirPath);
    });
    QObject scope;
    bool leftOpen = false;
    ModalScript worker{[&](QWidget* modal) {
        auto* dialog = qobject_cast<ExecDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* timer = new QTimer(&scope);
        QObject::connect(timer, &QTimer::timeout, &scope, [&leftOpen, dialog, timer] {
            if (!dialog->finished())
                return;
            timer->stop();
            leftOpen = true;
            QueueWindowClose(dialog->windowHandle());
        });
        timer->start(5);
    }};
    RunImport(dm().TabKunden, QStringLiteral("Datenimport : Kundendaten"), QStringLiteral("Kunden.imp"),
        QStringLiteral("K_Nr"), QStringLiteral("Kunden.asc"));
    EXPECT_FALSE(leftOpen);
    RunDbAction([] {
        Table kostart(QStringLiteral("TuloDB"), QStringLiteral("Kostart.DB"));
        kostart.open();
    });
    ASSERT_EQ(answered.texts().size(), 2) << answered.texts().join(u'|').toStdString();
    EXPECT_EQ(answered.texts().last(), SessionLostText());
}
