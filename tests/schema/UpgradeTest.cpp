/*
 * Tests the upgrade of a client's working and archive databases to version 240, along with the
 * folder swap and the step lists it rests on. The typical test builds a client at version 210,
 * hashes its closed folders, runs upgrade() and compares tables, version file, backup folders and
 * recorded message boxes. The swap tests leave the databases out and work with small marker files,
 * so that each folder shows whether it is the old or the new one. The last test needs no folder
 * and checks the step lists against the table catalogue.
 */
#include "core/base/Filecopy.h"
#include "core/base/JournaledFolderSwap.h"
#include "platform/db/locks/LockManager.h"
#include "schema/Dbmm.h"
#include "schema/SwapInFolders.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"
#include "schema/UpgradeFixture.h"
#include "schema/UpgradeSteps.h"

#include <QDate>
#include <QListWidget>
#include <QSet>
#include <QTimer>

#include <memory>

namespace
{

class UpgradeTest : public UpgradeFixture
{
protected:
    // cleanPath drops a closing slash, so data() + ".210" names a folder beside the data folder
    // and not an entry inside it.
    QString data() const { return QDir::cleanPath(MandantDataPath); }
    QString ablg() const { return QDir::cleanPath(MandantAblgPath); }
    QString syslog() const { return QString::fromUtf8(readFile(SyslogFileName)); }

    bool upgrade()
    {
        // The upgrade replaces whole folders, so databases a test has opened are closed before it
        // starts.
        closeFolder(data());
        closeFolder(ablg());
        closeFolder(TemplateDataPath);
        // The work paths come without a closing slash, as the checks on their "_Sav" neighbours
        // rely on, so one is added here.
        return UpgradeMandantDatabases(MandantDataPath, GetDataTempPath() + QLatin1Char('/'), MandantAblgPath,
            GetAblgTempPath() + QLatin1Char('/'));
    }

    // The template client's print-form registry with one form variant of the user's own.
    void makeTemplateRegistry()
    {
        const QString folder = QDir::cleanPath(TemplateDataPath);
        QDir().mkpath(folder);
        CreateTableQrFrmDef(folder, true);
        FillDefaultsQrFrmDef(folder);
        // Key 10001 must stay free in the default rows: the test of the empty client expects
        // exactly one row more than the catalogue counts.
        appendRows(folder, "QrFrmDef.DB", {{10001, 10000, 3, false, "ORM10001.qfd", "Eigene Rechnung"}});
        closeFolder(folder);
    }

    // Client 1 at version 210: older tables, renamed fields, rows in both databases.
    void makeOldClient()
    {
        // Two names are old ones. After the upgrade the value of O_MuellBio1 is found in
        // O_RgZahlbed1 and that of O_SchneeEisVon in O_DatumNextRechnung2, while O_Zahlintervall
        // keeps its name.
        createTable(data(), "Objekte.DB",
            {{"O_ID", ftInteger, 0}, {"O_Nr", ftInteger, 0}, {"O_Name1", ftString, 40},
                {"O_MuellBio1", ftSmallint, 0}, {"O_SchneeEisVon", ftDate, 0},
                {"O_Zahlintervall", ftSmallint, 0}});
        // Object 2 leaves three fields empty. That separates an empty value of an old field, which
        // stays empty, from a field the old table lacked, which gets its default.
        appendRows(data(), "Objekte.DB",
            {{1, 101, "Haus Am See", 2, QDate(2001, 2, 3), 4},
                {2, 102, "Lager", QVariant(), QVariant(), QVariant()}});
        createTable(data(), "TermObj.DB",
            {{"T_ID", ftInteger, 0}, {"T_Date", ftDate, 0}, {"T_Objekt", ftInteger, 0},
                {"T_ObjektName", ftString, 40}});
        appendRows(data(), "TermObj.DB", {{7, QDate(2002, 3, 4), 1, "Haus Am See"}});
        createTable(
            data(), "Kunden.DB", {{"K_ID", ftInteger, 0}, {"K_Nr", ftInteger, 0}, {"K_Name1", ftString, 40}});
        // Customer i gets number 1000 + i, so the numbers 1001 to 1060 are distinct and a unique
        // index on K_Nr accepts them.
        QList<QVariantList> customers;
        for (int i = 1; i <= 60; ++i)
            customers << QVariantList{i, 1000 + i, QStringLiteral("Kunde %1").arg(i)};
        appendRows(data(), "Kunden.DB", customers);
        createTable(data(), "MwstSatz.DB", {{"Mwst_ID", ftInteger, 0}, {"Mwst_Nr", ftSmallint, 0}});
        appendRows(data(), "MwstSatz.DB", {{1, 0}, {2, 1}});
        createTable(data(), "Posart.db", {{"A_ID", ftInteger, 0}, {"A_Name", ftString, 20}});
        // A row outside the defaults: its disappearance shows that this table is filled anew and
        // not copied.
        appendRows(data(), "Posart.db", {{77, "Eigene"}});
        createTable(
            data(), "Plz.DB", {{"P_ID", ftInteger, 0}, {"P_Plz", ftString, 5}, {"P_Ort", ftString, 30}});
        appendRows(data(), "Plz.DB", {{1, "10115", "Berlin"}});
        createTable(ablg(), "Rechkopf.DB", {{"R_ID", ftInteger, 0}, {"R_Nr", ftInteger, 0}});
        appendRows(ablg(), "Rechkopf.DB", {{5, 9001}, {6, 9002}});
        // Closed here so that a test can hash the folders straight after this call.
        closeFolder(data());
        closeFolder(ablg());
        writeFile(data() + "/Version.Dat", "210\r\n");
        // A file that is no table, to show that the swap brings such files along.
        writeFile(data() + "/Notiz.txt", "bleibt");
        // upgrade() hands over paths only, so the old version reaches it through this global. The
        // backup suffix follows it too: with 240 set here and 210 still in the file, the backup
        // ends in ".240".
        DbVersion = 210;
    }
};

TEST_F(UpgradeTest, EmptyClientGetsEveryTableAndDefaultRows)
{
    makeTemplateRegistry();
    QStringList lines;
    QString caption;
    // The progress window is gone once upgrade() returns, so its contents are sampled while it
    // runs. A timer with interval 0 fires whenever the upgrade lets events through.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // F_Mess is null while no progress window exists. The list is read again only when it has
        // grown, so the last full state survives the window.
        if (F_Mess && F_Mess->Liste->count() > lines.size()) {
            caption = F_Mess->windowTitle();
            lines.clear();
            for (int i = 0; i < F_Mess->Liste->count(); ++i)
                lines << F_Mess->Liste->item(i)->text();
        }
    });
    watch.start();
    ASSERT_TRUE(upgrade());
    watch.stop();
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join("|").toStdString();

    // The progress list: the first line and then every table in its turn, 117 in all.
    EXPECT_EQ(caption, "Automatisches Update auf Datenbank-Version 2.40");
    // One heading, 100 working tables and 17 archive tables make 118 lines. Index 100 is therefore
    // the last working table and index 101 the first archive table.
    ASSERT_EQ(lines.size(), 118);
    EXPECT_EQ(lines.first(), "Anpassung der Datenbanken:");
    EXPECT_EQ(lines[1], "Adress.DB");
    EXPECT_EQ(lines[100], "BestObj.DB");
    EXPECT_EQ(lines[101], "Angkopf.DB");
    EXPECT_EQ(lines.last(), "Zeiterf.DB");
    EXPECT_FALSE(ShowMessList);
    EXPECT_EQ(F_Mess, nullptr);

    const std::shared_ptr<Database> working = Session::instance().database(data());
    const std::shared_ptr<Database> archive = Session::instance().database(ablg());
    EXPECT_EQ(working->tableNames().size(), 100);
    EXPECT_EQ(archive->tableNames().size(), 17);
    for (const TableSchema& t : TableCatalog::tables()) {
        ASSERT_TRUE(working->tableExists(t.name())) << t.fileName;
        // Counts come from the catalogue, so a changed table definition needs no change here,
        // unlike the totals 100 and 17 above.
        EXPECT_EQ(working->tableDef(t.name()).fields.size(), t.fieldCount) << t.fileName;
        EXPECT_EQ(archive->tableExists(t.name()), t.archiveTwin) << t.fileName;
        // QrFrmDef.DB has one row more than its defaults, the form variant that
        // makeTemplateRegistry added.
        const qint64 expected = t.name() == "QrFrmDef.DB" ? t.rowCount + 1 : t.rowCount;
        EXPECT_EQ(working->rowCount(t.name()), expected) << t.fileName;
    }
    // The template's own variant is merged into the program's print forms.
    EXPECT_EQ(value(data(), "QrFrmDef.DB", 10001, "Q_Comment").toString(), "Eigene Rechnung");
    EXPECT_EQ(value(data(), "QrFrmDef.DB", 10001, "Q_Protect"), QVariant(false));

    EXPECT_EQ(readFile(data() + "/Version.Dat").trimmed(), "240");
    // Neither the work folders nor their "_Sav" neighbours may outlive a finished upgrade.
    for (const QString& work :
        {GetDataTempPath(), GetAblgTempPath(), GetDataTempPath() + "_Sav", GetAblgTempPath() + "_Sav"})
        EXPECT_FALSE(QFileInfo::exists(work)) << work.toStdString();
    // The empty old folders leave no backup behind.
    EXPECT_FALSE(QFileInfo::exists(data() + ".000"));
    EXPECT_FALSE(QFileInfo::exists(FolderSwapJournalPath()));
    EXPECT_TRUE(QFileInfo::exists(WindowsFolder + "DELDEPP.DSF"));
}

TEST_F(UpgradeTest, OlderClientIsRebuiltWithEveryValueAndKeptAsBackup)
{
    makeOldClient();
    // Taken before the upgrade and compared at the end with the backup folders, which must hold
    // the very same files.
    const QByteArray oldData = folderHash(data());
    const QByteArray oldAblg = folderHash(ablg());
    ASSERT_TRUE(upgrade());
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join("|").toStdString();

    // Values carried over, renamed fields moved, defaults only where the old table lacked the field.
    EXPECT_EQ(value(data(), "Objekte.DB", 1, "O_Name1").toString(), "Haus Am See");
    EXPECT_EQ(value(data(), "Objekte.DB", 1, "O_RgZahlbed1").toInt(), 2);
    EXPECT_EQ(value(data(), "Objekte.DB", 1, "O_DatumNextRechnung2").toDate(), QDate(2001, 2, 3));
    EXPECT_EQ(value(data(), "Objekte.DB", 1, "O_Zahlintervall").toInt(), 4);
    // The old table had this field, so its empty value is kept. O_Zahlintervall2 below was not in
    // the old table and starts with 1.
    EXPECT_TRUE(value(data(), "Objekte.DB", 2, "O_Zahlintervall").isNull());
    EXPECT_EQ(value(data(), "Objekte.DB", 2, "O_Zahlintervall2").toInt(), 1);
    EXPECT_EQ(value(data(), "Objekte.DB", 2, "O_Aktiv"), QVariant(true));
    EXPECT_EQ(value(data(), "TermObj.DB", 7, "T_ObjName").toString(), "Haus Am See");
    EXPECT_EQ(rowCount(data(), "Kunden.DB"), 60);
    EXPECT_EQ(value(data(), "Kunden.DB", 60, "K_Nr").toInt(), 1060);
    // The old table had three fields; the rebuilt one must have the full number of the catalogue.
    EXPECT_EQ(Session::instance().database(data())->tableDef("Kunden.DB").fields.size(),
        TableCatalog::get("Kunden.DB").fieldCount);
    // Copied rows instead of defaults; defaults instead of old rows; other tables as they were.
    EXPECT_EQ(rowCount(data(), "MwstSatz.DB"), 2);
    // Row count and the missing key 77 belong together: the count alone would not show whether the
    // user's row had been kept in place of a default.
    EXPECT_EQ(rowCount(data(), "Posart.db"), TableCatalog::get("Posart.db").rowCount);
    EXPECT_TRUE(value(data(), "Posart.db", 77, "A_ID").isNull());
    EXPECT_EQ(value(data(), "Plz.DB", 1, "P_Ort").toString(), "Berlin");
    EXPECT_EQ(rowCount(ablg(), "Rechkopf.DB"), 2);
    EXPECT_EQ(value(ablg(), "Rechkopf.DB", 6, "R_Nr").toInt(), 9002);
    EXPECT_EQ(readFile(data() + "/Notiz.txt"), "bleibt");
    EXPECT_EQ(readFile(data() + "/Version.Dat").trimmed(), "240");

    // The old folders stay beside the new ones, byte for byte.
    EXPECT_EQ(folderHash(data() + ".210"), oldData);
    EXPECT_EQ(folderHash(ablg() + ".210"), oldAblg);
    // The new folder says 240 while the backup still says 210, so a backup can be recognised by
    // its own version file.
    EXPECT_EQ(readFile(data() + ".210/Version.Dat").trimmed(), "210");
}

TEST_F(UpgradeTest, FailedTableCopyFailsTheWholeUpgradeAndLeavesTheOldData)
{
    makeOldClient();
    // Record 51 repeats the number of record 1, which the new unique index refuses.
    {
        Table t(data(), "Kunden.DB");
        t.open();
        ASSERT_TRUE(t.findKey({51}));
        t.edit();
        t.fieldByName("K_Nr")->setAsInteger(1001);
        t.post();
    }
    // The changed record has to be on disk before the hash is taken, or the comparison after the
    // upgrade would start from the wrong state.
    closeFolder(data());
    const QByteArray oldData = folderHash(data());
    const QByteArray oldAblg = folderHash(ablg());

    EXPECT_FALSE(upgrade());
    ASSERT_GE(boxes->count(), 1);
    EXPECT_TRUE(boxes->texts().first().startsWith("Fehler in Datenbank Kunden.DB"));
    EXPECT_TRUE(syslog().contains("DBMM: Fehler Copydata, Kunden.DB"));
    // Adress.DB stands ahead of Kunden.DB in the upgrade, so some tables were already rebuilt when
    // the copy failed. Equal hashes show that none of them reached the client's folders.
    EXPECT_EQ(folderHash(data()), oldData);
    EXPECT_EQ(folderHash(ablg()), oldAblg);
    EXPECT_EQ(readFile(data() + "/Version.Dat").trimmed(), "210");
    EXPECT_FALSE(QFileInfo::exists(data() + ".210"));
    EXPECT_FALSE(QFileInfo::exists(ablg() + ".210"));
    EXPECT_FALSE(ShowMessList);
}

TEST_F(UpgradeTest, WorkFoldersOfAnAbortedRunAreEmptiedFirst)
{
    makeOldClient();
    createTable(data(), "Adress.DB", {{"A_ID", ftInteger, 0}, {"A_Name1", ftString, 40}});
    appendRows(data(), "Adress.DB", {{1, "Echt"}});
    closeFolder(data());
    // An earlier run stopped with finished tables in the work folders.
    const QString stale = GetDataTempPath();
    QDir().mkpath(stale);
    QDir().mkpath(GetAblgTempPath());
    CreateTableAdress(stale, true);
    // The leftover row has key 2 and the client's own row key 1, so the count and the name checked
    // below tell which table ended up in the client's folder.
    appendRows(stale, "Adress.DB", {{2, QVariant(), QVariant(), "Alt"}});
    createTable(stale, "Reste.DB", {{"X_ID", ftInteger, 0}});
    closeFolder(stale);
    CreateTableRechkopf(GetAblgTempPath(), true);
    appendRows(GetAblgTempPath(), "Rechkopf.DB", {{99}});
    closeFolder(GetAblgTempPath());
    // Current version: only the always forced tables would be made again without the clean start.
    DbVersion = 240;

    ASSERT_TRUE(upgrade());
    // One row named "Echt" means the client's table was copied; a leftover work table would bring
    // "Alt", or both rows together.
    EXPECT_EQ(rowCount(data(), "Adress.DB"), 1);
    EXPECT_EQ(value(data(), "Adress.DB", 1, "A_Name1").toString(), "Echt");
    EXPECT_FALSE(Session::instance().database(data())->tableExists("Reste.DB"));
    EXPECT_EQ(rowCount(ablg(), "Rechkopf.DB"), 2);
    EXPECT_TRUE(value(ablg(), "Rechkopf.DB", 99, "R_ID").isNull());
    EXPECT_TRUE(QFileInfo::exists(data() + ".240"));
}

TEST_F(UpgradeTest, UpgradeRunsOnlyWithoutOtherSessions)
{
    makeOldClient();
    const QByteArray oldData = folderHash(data());
    struct Case {
        bool otherHoldsLock;
        const char* text;
    };
    for (const Case& c : {Case{false, "wenn niemand sonst mit dem Programm arbeitet"},
             Case{true, "gerade an einem anderen Arbeitsplatz aktualisiert"}}) {
        SessionRegistry::Options options;
        // A foreign host and process id make this registry look like a second workplace, although
        // it lives in the same process.
        options.identity.hostId = QStringLiteral("andere-maschine");
        options.identity.hostName = QStringLiteral("andere");
        options.identity.pid = 4242;
        SessionRegistry other(options);
        other.start(NetdirPath, QStringLiteral("kollege"));
        LockManager otherLocks(other);
        // The lock decides which message is expected: without it somebody else is merely working,
        // with it another workplace is already upgrading.
        if (c.otherHoldsLock)
            otherLocks.lockTable(ProgramFolder, QStringLiteral("DataTemp"), true);
        boxes->clear();
        EXPECT_FALSE(upgrade());
        ASSERT_EQ(boxes->count(), 1);
        EXPECT_TRUE(boxes->texts().first().contains(QString::fromUtf8(c.text)))
            << boxes->texts().first().toStdString();
        // The refusal must come before any work folder is made, and the client's files stay as
        // they were.
        EXPECT_FALSE(QFileInfo::exists(GetDataTempPath()));
        EXPECT_EQ(folderHash(data()), oldData);
        // The second registry must sign off before the next round, and before the last part, which
        // expects to be alone.
        other.stop();
    }
    // Alone again: the upgrade runs, and a program already registered is registered again after it.
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("ich"));
    boxes->clear();
    EXPECT_TRUE(upgrade());
    EXPECT_TRUE(SessionRegistry::instance().isStarted());
    // Exactly one user is left: the program's own registration, neither lost nor doubled by the
    // upgrade.
    EXPECT_EQ(CountDatabaseUsers(), 1);
}

// The journal of a swap cut short after any of its renames; the next start completes it.
TEST_F(UpgradeTest, InterruptedSwapIsCompletedFromItsJournal)
{
    // The order matters, because the renames below compare with >=. AblgAside, for example,
    // performs the first three renames and leaves only the new archive folder waiting. The last
    // value stands outside this sequence and is excluded by name.
    enum Done { Nothing, DataAside, DataIn, AblgAside, AllIn, DataAsideThenRecreated };
    for (Done done : {Nothing, DataAside, DataIn, AblgAside, AllIn, DataAsideThenRecreated}) {
        SCOPED_TRACE(int(done));
        // The rounds share one program folder, so whatever the previous round left is removed
        // first.
        for (const QString& f :
            {data(), ablg(), data() + ".210", ablg() + ".210", data() + ".neu", ablg() + ".neu"})
            DeleteFolderTree(f);
        for (const QString& f : {data(), ablg()}) {
            QDir().mkpath(f);
            writeFile(f + "/Stand", "alt");
            QDir().mkpath(f + ".neu");
            writeFile(f + ".neu/Stand", "neu");
        }
        // After the heading the journal has one line for each folder, with tabs between the
        // target, the new folder, the backup and a fourth field.
        QByteArray journal = "DBSWAP 1\n";
        for (const QString& f : {data(), ablg()})
            journal += (QStringList{f, f + ".neu", f + ".210", QString()}.join('\t') + '\n').toUtf8();
        writeFile(FolderSwapJournalPath(), journal);
        if (done >= DataAside)
            QDir().rename(data(), data() + ".210");
        if (done >= DataIn && done != DataAsideThenRecreated)
            QDir().rename(data() + ".neu", data());
        if (done >= AblgAside && done != DataAsideThenRecreated)
            QDir().rename(ablg(), ablg() + ".210");
        if (done >= AllIn && done != DataAsideThenRecreated)
            QDir().rename(ablg() + ".neu", ablg());
        // The empty folder must not be taken for the old data: the backup still has to read "alt"
        // and the new folder still has to move in.
        if (done == DataAsideThenRecreated)
            QDir().mkpath(data()); // a start made the missing data folder again

        // Wherever the swap stopped, one call must lead to the same end: new folders in place, old
        // ones as backup, journal gone.
        ASSERT_TRUE(FinishInterruptedFolderSwap());
        for (const QString& f : {data(), ablg()}) {
            EXPECT_EQ(readFile(f + "/Stand"), "neu") << f.toStdString();
            EXPECT_EQ(readFile(f + ".210/Stand"), "alt") << f.toStdString();
            EXPECT_FALSE(QFileInfo::exists(f + ".neu"));
        }
        EXPECT_FALSE(QFileInfo::exists(FolderSwapJournalPath()));
    }
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(UpgradeTest, SwapCarriesOldFilesAndReplacesAnEarlierBackup)
{
    for (const QString& f : {data(), home.file("Neu")})
        QDir().mkpath(f);
    writeFile(data() + "/Stand", "alt");
    writeFile(data() + "/Notiz.txt", "bleibt");
    writeFile(home.file("Neu") + "/Stand", "neu");
    QDir().mkpath(data() + ".210");
    writeFile(data() + ".210/Stand", "ganz alt");

    // The number becomes the suffix of the backup, here ".210", which already exists from an
    // earlier swap.
    ASSERT_TRUE(SwapInFolders({{data(), home.file("Neu")}}, 210));
    EXPECT_EQ(readFile(data() + "/Stand"), "neu");
    EXPECT_EQ(readFile(data() + "/Notiz.txt"), "bleibt");
    EXPECT_EQ(readFile(data() + ".210/Stand"), "alt");
    EXPECT_FALSE(QFileInfo::exists(home.file("Neu")));
    // A single match shows that the earlier backup was replaced and not put aside under another
    // suffix.
    EXPECT_EQ(QDir(home.path()).entryList({"Data0001.*"}, QDir::Dirs), QStringList{"Data0001.210"});
}

TEST_F(UpgradeTest, AddFakturaListenAddsItsRowOnce)
{
    // Made without default rows, so the one row expected below can come only from
    // AddFakturaListen.
    CreateTableQrFrmDef(data(), true);
    // AddFakturaListen takes no folder; the alias leads it to this client's data.
    Session::instance().addAlias("TuloDB", data());
    AddFakturaListen();
    AddFakturaListen();
    const QList<QVariantList> all = rows(data(), "QrFrmDef.DB");
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(value(data(), "QrFrmDef.DB", 81000, "Q_FormType").toInt(), 81000);
    EXPECT_EQ(value(data(), "QrFrmDef.DB", 81000, "Q_Protect"), QVariant(true));
    EXPECT_EQ(value(data(), "QrFrmDef.DB", 81000, "Q_Comment").toString(), "Faktura-Listen");
    EXPECT_EQ(boxes->count(), 0);
}

TEST(UpgradeSteps, FollowTheCatalogue)
{
    QSet<QString> seen;
    int forced = 0;
    for (const UpgradeStep& step : WorkingUpgradeSteps()) {
        const TableSchema& schema = TableCatalog::get(step.name());
        EXPECT_EQ(step.name(), schema.name());
        // A set counts distinct tables, so a step listed twice would leave the size below 100.
        seen.insert(TableKey(step.name()));
        forced += step.alwaysForced ? 1 : 0;
        switch (schema.defaultRowMode) {
        case DefaultRowMode::None:
            EXPECT_EQ(step.rule, UpgradeDataRule::Copy) << step.tableName;
            break;
        case DefaultRowMode::WhenNothingCopied:
            EXPECT_EQ(step.rule, UpgradeDataRule::CopyOrDefaults) << step.tableName;
            break;
        case DefaultRowMode::Always:
            // QrFrmDef.DB is the one exception: it gets its defaults and then the user's own forms
            // merged in.
            EXPECT_EQ(step.rule,
                step.name() == "QrFrmDef.DB" ? UpgradeDataRule::DefaultsAndMerge
                                             : UpgradeDataRule::DefaultsOnly)
                << step.tableName;
            break;
        }
        // A fill function must be there exactly when the catalogue gives the table default rows in
        // some mode.
        EXPECT_EQ(step.fillDefaults != nullptr, schema.defaultRowMode != DefaultRowMode::None)
            << step.tableName;
        EXPECT_EQ(step.fieldDefaults, FieldDefaultsCallbackFor(step.name())) << step.tableName;
    }
    EXPECT_EQ(seen.size(), 100);
    EXPECT_EQ(forced, 4);
    QSet<QString> archive;
    for (const UpgradeStep& step : ArchiveUpgradeSteps()) {
        EXPECT_TRUE(TableCatalog::get(step.name()).archiveTwin) << step.tableName;
        // Archive tables are copied as they are, with neither default rows nor defaults for new
        // fields.
        EXPECT_EQ(step.rule, UpgradeDataRule::Copy);
        EXPECT_EQ(step.fieldDefaults, nullptr);
        archive.insert(TableKey(step.name()));
    }
    EXPECT_EQ(archive.size(), 17);
}

} // namespace
