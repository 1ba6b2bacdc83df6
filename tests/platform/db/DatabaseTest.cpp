// Database structure, catalogue, transactions and counters.
#include "EngineFixture.h"
#include "platform/db/store/EngineLog.h"
#include "platform/db/store/SqlBackend.h"
#include "platform/db/store/SqliteBackend.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/TableStore.h"
#include "platform/db/values/Errors.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cstdio>
#include <limits>

namespace
{

// A small table with an unnamed primary key on ID and a second index on the text field. The text
// field's name can be chosen, so that a test can tell a replaced structure from the earlier one;
// the index follows that name.
TTableDef simpleDef(const QString& name, const QString& textField = "Name")
{
    TTableDef def;
    def.name = name;
    def.fields = {{"ID", ftInteger, 0}, {textField, ftString, 8}, {"Betrag", ftCurrency, 0}};
    def.indexes = {{"", "ID", ixPrimary | ixUnique}, {"I_Name", textField, ixCaseInsensitive}};
    return def;
}

} // namespace

TEST_F(EngineTest, TableNamesIgnoreCaseAndExtension)
{
    db->createTable(simpleDef("Zahlart.DB"));
    for (const char* name : {"Zahlart.DB", "ZahlArt.DB", "zahlart", "ZAHLART.db"})
        EXPECT_TRUE(db->tableExists(name)) << name;
    EXPECT_FALSE(db->tableExists("Zahlbed"));
    // Lookups ignore case and extension, but the catalogue lists the table as it was spelled when
    // it was created.
    EXPECT_EQ(db->tableNames(), QStringList({"Zahlart.DB"}));
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath("Tables.sqlite")));
}

TEST_F(EngineTest, CreateReplacesTheTableWithItsRows)
{
    db->createTable(simpleDef("Test.DB"));
    {
        Table t(dir.path(), "Test");
        t.open();
        t.appendRecord({1, "eins", 1.0});
        t.appendRecord({2, "zwei", 2.0});
        // The table is still open in t, so replacing it is refused. The block ends before the next
        // attempt, which has to succeed.
        EXPECT_THROW(db->createTable(simpleDef("TEST.db")), EDatabaseError); // open
    }
    TTableDef replaced = simpleDef("test.DB", "Text");
    replaced.fields << TFieldDef{"Neu", ftDate, 0};
    db->createTable(replaced);
    EXPECT_EQ(db->rowCount("Test"), 0);
    const TTableDef def = db->tableDef("Test");
    ASSERT_EQ(def.fields.size(), 4);
    EXPECT_EQ(def.fields[1].name, "Text");
    EXPECT_EQ(def.fields[3].type, ftDate);
    // The name differs from the first one in case alone, so it replaces that table instead of
    // adding another, and the newer spelling is the one kept.
    EXPECT_EQ(def.name, "test.DB");
}

TEST_F(EngineTest, AnOldFileIsReadThroughItsOwnCatalogue)
{
    // The definition has what a bare SQLite column list would not bring back by itself: a size on
    // a memo field, an unnamed primary index, an index over two fields, and options such as
    // descending order. The loops below compare names, sizes and options in their order.
    TTableDef def = simpleDef("Alt.DB");
    def.fields << TFieldDef{"Datum", ftDate, 0} << TFieldDef{"Notiz", ftFmtMemo, 240};
    def.indexes << TIndexDef{"I_Datum", "Datum;Name", ixCaseInsensitive | ixDescending}
                << TIndexDef{"I_Betrag", "Betrag", ixUnique | ixCaseInsensitive};
    db->createTable(def);
    {
        Table t(dir.path(), "Alt");
        t.open();
        t.appendRecord({7, "Sieben", 7.5, QDate(2001, 2, 3), "{\\rtf1 x}"});
    }
    // A later program run: nothing but the folder is known.
    Session::instance().closeAll();
    Session::instance().addAlias("AltDB", dir.path());
    auto reopened = Session::instance().database("altdb");
    const TTableDef read = reopened->tableDef("ALT");
    ASSERT_EQ(read.fields.size(), def.fields.size());
    for (int i = 0; i < def.fields.size(); ++i) {
        EXPECT_EQ(read.fields[i].name, def.fields[i].name);
        EXPECT_EQ(read.fields[i].type, def.fields[i].type);
        EXPECT_EQ(read.fields[i].size, def.fields[i].size);
    }
    ASSERT_EQ(read.indexes.size(), def.indexes.size());
    for (int i = 0; i < def.indexes.size(); ++i) {
        EXPECT_EQ(read.indexes[i].name, def.indexes[i].name);
        EXPECT_EQ(read.indexes[i].fields, def.indexes[i].fields);
        EXPECT_EQ(read.indexes[i].options, def.indexes[i].options);
    }
    // Opened by alias and in another spelling, with the descending index chosen, so the index read
    // back has to be usable and not just listed.
    Table t("AltDB", "alt.db");
    t.setIndexName("I_Datum");
    t.open();
    EXPECT_EQ(t.fieldByName("Datum")->asDate(), QDate(2001, 2, 3));
    EXPECT_EQ(t.fieldByName("notiz")->asString(), "{\\rtf1 x}");
    Session::instance().removeAlias("AltDB");
}

// Both tables are open before the transaction begins and stay open over its end, so the checks
// also show that open tables see the restored rows.
TEST_F(EngineTest, ARolledBackTransactionLeavesEveryTableAsBefore)
{
    createCustomers();
    db->createTable(simpleDef("Zahlart.DB"));
    Table customers(dir.path(), "Kunden");
    Table kinds(dir.path(), "Zahlart");
    customers.open();
    kinds.open();
    addCustomer(customers, 1, 1, "Alt");
    kinds.appendRecord({1, "bar", 0.0});
    try {
        Transaction tx(db);
        addCustomer(customers, 2, 2, "Neu");
        customers.first();
        customers.edit();
        customers.fieldByName("K_Match")->setAsString("Geändert");
        customers.post();
        kinds.first();
        kinds.deleteRecord();
        // Draws a number inside the transaction. The rollback has to undo the draw as well, so the
        // check afterwards expects 2, the next number after the restored row 1.
        db->nextFreeId("Zahlart", "ID");
        {
            Transaction inner(db); // nested: a savepoint
            kinds.appendRecord({5, "Scheck", 0.0});
            // Committing the inner transaction makes nothing final: row 5 still belongs to the
            // outer one and goes when that is rolled back.
            inner.commit();
        }
        // The exception leaves the block without a commit, and the destructor of tx rolls back.
        throw std::runtime_error("Abbruch mitten in der Buchung");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(column(customers, "K_Match"), QStringList({"Alt"}));
    EXPECT_EQ(column(kinds, "Name"), QStringList({"bar"}));
    EXPECT_EQ(db->nextFreeId("Zahlart", "ID"), 2);

    // An inner rollback keeps what the outer transaction commits.
    {
        Transaction tx(db);
        kinds.appendRecord({2, "Karte", 0.0});
        {
            // Leaves its block without a commit, so row 3 is undone alone, while row 2, written
            // before it by the outer transaction, is kept.
            Transaction inner(db);
            kinds.appendRecord({3, "Wechsel", 0.0});
        }
        tx.commit();
    }
    EXPECT_EQ(column(kinds, "Name"), QStringList({"bar", "Karte"}));
}

TEST_F(EngineTest, CountersNeverHandOutANumberTwice)
{
    db->createTable(simpleDef("Firmen.DB"));
    // An empty table starts at 1. The rows 1, 2 and 7 stored next raise the counter past the
    // number drawn here, so the next draw gives 8.
    EXPECT_EQ(db->nextFreeId("Firmen", "ID"), 1);
    Table t(dir.path(), "Firmen");
    t.open();
    for (int id : {1, 2, 7})
        t.appendRecord({id, QString::number(id), 0.0});
    EXPECT_EQ(db->nextFreeId("firmen.db", "id"), 8);
    EXPECT_EQ(db->nextFreeId("Firmen", "ID"), 9); // 8 is handed out, not yet stored
    t.first();
    // Returns the value before the increment. Betrag starts at 0, so the first call returns 0 and
    // leaves 1; the second returns 1, adds 5 and leaves 6.
    EXPECT_EQ(db->incrementCounter("Firmen", "Betrag", t.rowId()), 0);
    EXPECT_EQ(db->incrementCounter("Firmen", "Betrag", t.rowId(), 5), 1);
    // The counter was written through the database and not through t, so the open table has to
    // read its row again.
    t.refresh();
    EXPECT_DOUBLE_EQ(t.fieldByName("Betrag")->asFloat(), 6.0);
    EXPECT_THROW(db->incrementCounter("Firmen", "Betrag", 999), EDatabaseError);
    // Emptying the table starts the numbering over: the next draw gives 1 although 9 had been
    // handed out.
    t.emptyTable();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(db->nextFreeId("Firmen", "ID"), 1);

    // Inside a transaction the numbers after the first are handed out without a write each:
    // still above every row written meanwhile, and reserved for good when it commits.
    {
        Transaction tx(db);
        // 1 was drawn just before the transaction, so this continues with 2.
        EXPECT_EQ(db->nextFreeId("Firmen", "ID"), 2);
        EXPECT_EQ(db->nextFreeId("Firmen", "ID"), 3);
        t.appendRecord({10, QStringLiteral("10"), 0.0});
        // The row stored with id 10 has overtaken the numbers drawn so far, so the answer is 11
        // and not 4.
        EXPECT_EQ(db->nextFreeId("Firmen", "ID"), 11);
        EXPECT_EQ(db->nextFreeId("Firmen", "ID"), 12);
        tx.commit();
    }
    EXPECT_EQ(db->nextFreeId("Firmen", "ID"), 13);
    {
        // This transaction ends without a commit, so 14 and 15 are not reserved.
        Transaction tx(db);
        EXPECT_EQ(db->nextFreeId("Firmen", "ID"), 14);
        EXPECT_EQ(db->nextFreeId("Firmen", "ID"), 15);
    }
    EXPECT_EQ(db->nextFreeId("Firmen", "ID"), 14); // what the rolled-back run drew is free again
}

TEST_F(EngineTest, ANewRowDroppedUnstoredGivesItsIdBackWhileItIsTheNewest)
{
    db->createTable(simpleDef("Firmen.DB"));
    Table t(dir.path(), "Firmen");
    t.open();
    // Begins a new row and draws its id, as an entry form would, but stores nothing; the test then
    // decides between post and cancel. The order matters, since the field can be set only once
    // append has begun the row.
    const auto startNew = [&] {
        t.append();
        t.fieldByName("ID")->setAsInteger(int(db->nextFreeId("Firmen", "ID")));
        return t.fieldByName("ID")->asInteger();
    };
    EXPECT_EQ(startNew(), 1);
    EXPECT_EQ(db->lastDrawnId("firmen.db", "id"), 1);
    // 1 is still the latest number drawn and its row was not stored, so cancelling frees it for
    // the next row.
    t.cancel();
    EXPECT_EQ(startNew(), 1);
    t.post();
    EXPECT_EQ(startNew(), 2);
    EXPECT_EQ(db->nextFreeId("Firmen", "ID"), 3); // drawn for another row meanwhile
    t.cancel();
    EXPECT_EQ(startNew(), 4); // 2 stays used: 3 was handed out after it
    // Nothing was drawn after 4, so it becomes free again, and the transaction below starts with 4
    // once more.
    t.cancel();
    {
        // Inside a transaction nothing is given back.
        Transaction tx(db);
        EXPECT_EQ(startNew(), 4);
        t.cancel();
        tx.commit();
    }
    // The row cancelled inside the transaction did not return its 4, so the next number is 5.
    EXPECT_EQ(db->nextFreeId("Firmen", "ID"), 5);
}

TEST_F(EngineTest, CopyRowsMatchesFieldsByName)
{
    TTableDef oldDef;
    oldDef.name = "Objekte.DB";
    // Against the new definition O_NAME differs in case, O_Nr changes from text to integer, O_Weg
    // has no partner, and O_MuellBio1 reaches its field through a rename alone.
    oldDef.fields = {{"O_ID", ftAutoInc, 0}, {"O_NAME", ftString, 20}, {"O_MuellBio1", ftInteger, 0},
        {"O_Weg", ftString, 5}, {"O_Nr", ftString, 10}};
    oldDef.indexes = {{"", "O_ID", ixPrimary | ixUnique}};
    TempDir oldDir;
    auto oldDb = Session::instance().database(oldDir.path());
    oldDb->createTable(oldDef);
    {
        Table t(oldDir.path(), "Objekte");
        t.open();
        // The null id leaves the numbering to the autoincrement field; the copy then has to carry
        // the resulting 1 into a plain integer field.
        t.appendRecord({QVariant(), "Rathaus am Markt", 3, "x", "12"});
        t.appendRecord({QVariant(), QVariant(), 4, "y", "13"});
    }
    TTableDef newDef;
    newDef.name = "Objekte.DB";
    newDef.fields = {{"O_ID", ftInteger, 0}, {"O_Name", ftString, 7}, {"O_RgZahlbed1", ftInteger, 0},
        {"O_Nr", ftInteger, 0}, {"O_Neu", ftBoolean, 0}};
    newDef.indexes = {{"", "O_ID", ixPrimary | ixUnique}};
    db->createTable(newDef);
    CopyRowsOptions options;
    options.renames.insert("O_RgZahlbed1", "O_MuellBio1");
    qint64 progress = 0;
    options.progress = [&](qint64 n) { progress = n; };
    EXPECT_EQ(db->copyRows(*oldDb, "objekte.db", "OBJEKTE", options), 2);
    EXPECT_EQ(progress, 2);
    Table t(dir.path(), "Objekte");
    t.open();
    EXPECT_EQ(t.fieldByName("O_ID")->asInteger(), 1);
    EXPECT_EQ(t.fieldByName("O_Name")->asString(), "Rathaus");
    EXPECT_EQ(t.fieldByName("O_RgZahlbed1")->asInteger(), 3);
    // The text "12" has become a number. Path::Bulk refuses text into an integer, so this copy
    // depends on the default path being free to convert row by row.
    EXPECT_EQ(t.fieldByName("O_Nr")->asInteger(), 12);
    EXPECT_TRUE(t.fieldByName("O_Neu")->isNull());
    t.next();
    EXPECT_TRUE(t.fieldByName("O_Name")->isNull());
    // A whole table with its structure.
    EXPECT_EQ(db->copyTable(*oldDb, "Objekte", "ObjAlt.DB"), 2);
    EXPECT_EQ(db->tableDef("ObjAlt").fields.size(), oldDef.fields.size());
}

TEST_F(EngineTest, IndexesCanBeAddedDroppedAndRebuilt)
{
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.open();
    addCustomer(t, 1, 1, "Gleich", "Bonn");
    addCustomer(t, 2, 2, "Gleich", "Köln");
    // Both rows have "Gleich" in K_Match, so a unique index cannot be built. The count below shows
    // that the refused index was not left in the definitions.
    EXPECT_THROW(t.addIndex({"I_Eindeutig", "K_Match", ixUnique | ixCaseInsensitive}), EDatabaseError);
    EXPECT_EQ(t.indexDefs().size(), 4);
    t.addIndex({"I_Ort", "K_Ort", ixCaseInsensitive | ixDescending});
    t.setIndexName("I_Ort");
    EXPECT_EQ(column(t, "K_Ort"), QStringList({"Köln", "Bonn"}));
    t.close();
    try {
        db->dropIndex("Kunden", "I_Ort");
        t.open(); // its index is gone
        ADD_FAILURE() << "opened on a dropped index";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::IndexNotFound);
    }
    // The table still names the dropped index. Without clearing it, the later open would fail as
    // the one above did.
    t.setIndexName("");
    db->dropIndexes("Kunden");
    EXPECT_TRUE(db->tableDef("Kunden").indexes.isEmpty());
    // dropIndexes also removed the primary key. It is added back here, and the last check depends
    // on it.
    db->addIndex("Kunden", {"", "K_ID", ixPrimary | ixUnique});
    db->addIndex("Kunden", {"K_IMatch", "K_Match", ixCaseInsensitive});
    db->rebuildIndexes("Kunden");
    db->dropIndex("Kunden", "k_imatch");
    EXPECT_EQ(db->tableDef("Kunden").indexes.size(), 1);
    EXPECT_THROW(db->dropIndex("Kunden", "K_IMatch"), EDatabaseError);
    db->pack();
    t.open();
    EXPECT_EQ(t.recordCount(), 2);
    // The id 1 is already stored, so the error shows that the primary key made anew is enforced
    // after rebuilding and packing.
    EXPECT_THROW(addCustomer(t, 1, 3, "Doppelt"), EDatabaseError);
}

TEST_F(EngineTest, AliasesNameFolders)
{
    Session& s = Session::instance();
    s.addAlias("TuloDB", dir.path());
    EXPECT_EQ(s.aliasPath("tulodb"), dir.path());
    // Alias and folder path lead to the same database object, so two parts of a program that name
    // it differently share its transactions.
    EXPECT_EQ(s.database("TULODB"), db);
    s.removeAlias("TuloDB");
    EXPECT_FALSE(s.hasAlias("TuloDB"));
    EXPECT_THROW(s.database("TuloDB"), EDatabaseError);
    // A folder that does not exist is refused rather than created.
    EXPECT_THROW(s.database(dir.file("fehlt")), EDatabaseError);
}

// Every database file keeps a rollback journal, which works on a network share too; a file an
// older version left in WAL changes over when it is opened and keeps its rows.
TEST_F(EngineTest, DatabasesUseTheRollbackJournal)
{
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.open();
    addCustomer(t, 1, 1, "Alt");
    t.close();
    Session::instance().closeAll();
    const QString file = QDir(dir.path()).filePath("Tables.sqlite");
    const auto journalMode = [&] {
        sqlite3* raw = nullptr;
        sqlite3_open(file.toUtf8().constData(), &raw);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &st, nullptr);
        QString mode;
        if (sqlite3_step(st) == SQLITE_ROW)
            mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(raw);
        return mode;
    };
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    ASSERT_EQ(journalMode(), "wal");

    db = Session::instance().database(dir.path());
    EXPECT_EQ(journalMode(), "delete");
    t.open();
    {
        Transaction tx(db);
        addCustomer(t, 2, 2, "Neu");
        // In this mode SQLite keeps the old pages in a file beside the database while a write
        // transaction runs and deletes it on commit, so its presence here and its absence below
        // show the mode at work.
        EXPECT_TRUE(QFile::exists(file + "-journal"));
        tx.commit();
    }
    EXPECT_FALSE(QFile::exists(file + "-journal"));
    EXPECT_FALSE(QFile::exists(file + "-wal"));
    EXPECT_EQ(column(t, "K_Match"), QStringList({"Alt", "Neu"}));
}

// The database file is deleted, or another moved over it, while a write transaction runs: SQLite
// writes no more to the file it has open, and the worker reads why in German, not SQLite's words.
TEST_F(EngineTest, AFileGoneInsideAWriteTransactionRefusesTheWriteInGerman)
{
    createCustomers();
    const QString file = QDir(dir.path()).filePath("Tables.sqlite");
    const QString copy = dir.file("Kopie.sqlite");
    // The pass that deletes comes first and puts the copy back at its end, so the second pass
    // finds a database to open.
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "deleted" : "replaced");
        db = Session::instance().database(dir.path());
        Table t(dir.path(), "Kunden");
        t.open();
        // QFile::copy does not overwrite, so a copy left from an earlier pass has to go first.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(file, copy));
        Transaction tx(db);
        // Uses std::rename because QFile::rename refuses a target that exists, while the POSIX
        // call puts the new file in its place in one step. A failing assertion inside the lambda
        // leaves the lambda and not the test.
        const auto moveCopyOver = [&] {
            ASSERT_EQ(
                std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);
        };
        if (deleted) {
            ASSERT_TRUE(QFile::remove(file));
        } else {
            moveCopyOver();
        }
        try {
            addCustomer(t, 1, 1, "Neu");
            ADD_FAILURE() << "written to a file no longer at its path";
        } catch (const EDatabaseError& e) {
            // A file no longer there is told as gone, not as replaced.
            EXPECT_EQ(e.code(), deleted ? DbErrorCode::Io : DbErrorCode::Replaced)
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(deleted ? "nicht mehr vorhanden" : "gelöscht oder ersetzt"))
                << e.message().toStdString();
        }
        // Ends the transaction while the table and the database are still open; after that both
        // are closed so that the next pass opens the file at the path anew.
        tx.rollback();
        t.close();
        Session::instance().closeAll();
        if (deleted)
            moveCopyOver();
    }
}

// The next write after the database's folder was renamed away says the data is gone or out of
// reach; after another workstation's restore put a file in its place it says the data was replaced.
TEST_F(EngineTest, AFolderGoneIsToldAsGoneAndAFilePutInItsPlaceAsARestore)
{
    createCustomers();
    const QString folder = dir.path();
    const QString file = QDir(folder).filePath("Tables.sqlite");
    const QString away = folder + ".weg";
    for (const bool restored : {false, true}) {
        SCOPED_TRACE(restored ? "restored" : "gone");
        db = Session::instance().database(folder);
        Table t(folder, "Kunden");
        t.open();
        // The engine keeps its file open across the rename, so it still holds a file that works
        // but is no longer at the path it was opened from.
        ASSERT_TRUE(QDir().rename(folder, away));
        if (restored) {
            // A restore: the folder back with another file of the same data.
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(QFile::copy(QDir(away).filePath("Tables.sqlite"), file));
        }
        try {
            addCustomer(t, 3, 3, "Neu");
            ADD_FAILURE() << "written to a file no longer at its path";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.code(), restored ? DbErrorCode::Replaced : DbErrorCode::Io);
            EXPECT_TRUE(e.message().startsWith(restored
                    ? "Die Datenbank wurde an einem anderen Arbeitsplatz durch wiederhergestellte Daten "
                      "ersetzt."
                    : "Die Datenbank ist nicht mehr vorhanden oder nicht erreichbar."))
                << e.message().toStdString();
        }
        // Another file at the path counts as replaced; an empty path does not.
        EXPECT_EQ(db->fileReplaced(), restored);
        t.close();
        Session::instance().closeAll();
        // The folder made for the restore has to go first, because the original cannot be renamed
        // onto a folder that exists. The rename then gives the next pass its database back.
        if (restored) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
        }
        ASSERT_TRUE(QDir().rename(away, folder));
    }
}

// A value the store does not know is an error instead of a number, and a statement that fails
// reaches the log with its SQL while the user gets the German text.
TEST_F(EngineTest, UnknownValuesAndFailedStatementsAreErrorsWithTheSqlLogged)
{
    createCustomers();
    QStringList log;
    SetEngineLogHook([&](const QString& line) { log << line; });
    // The hook writes into the local log, so it has to be removed even when an assertion leaves
    // the test early. Being declared after log, this object is destroyed before it.
    struct RestoreHook {
        ~RestoreHook() { SetEngineLogHook({}); }
    } restore;
    const TableShape& shape = db->store("Kunden")->shape;
    // Date and time objects are among the refused values because the store keeps them as text. The
    // largest quint64 does not fit a signed 64-bit integer, SQLite's widest.
    const QVariant unknown[] = {QDate(2024, 2, 29), QTime(8, 30), QDateTime(QDate(2024, 2, 29), QTime(8, 30)),
        QVariant(QStringList{"a"}), QVariant(std::numeric_limits<quint64>::max())};
    for (const QVariant& value : unknown) {
        SCOPED_TRACE(value.metaType().name());
        QVector<QVariant> row(shape.columns.size());
        row[0] = qlonglong(1);
        row[1] = value;
        try {
            // Goes straight to the backend, since a field would convert the value before it
            // reached the store.
            db->backend().insertRow(shape, row, {});
            ADD_FAILURE() << "stored";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.code(), DbErrorCode::Conversion);
            EXPECT_TRUE(e.message().startsWith("Datenbankfehler: ")) << e.message().toStdString();
            // The user's message must not show the SQL; the log line checked below has to.
            EXPECT_FALSE(e.message().contains("INSERT"));
        }
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.last().contains("INSERT INTO \"Kunden\"")) << log.last().toStdString();
    }
    EXPECT_EQ(db->rowCount("Kunden"), 0);
    // The statement is whole again for the next row.
    QVector<QVariant> row(shape.columns.size());
    row[0] = qlonglong(1);
    row[1] = 5;
    // The same insert has failed five times by now. That it takes a good row shows that a failed
    // one leaves no values or unfinished state in the statement.
    db->backend().insertRow(shape, row, {});
    EXPECT_EQ(db->rowCount("Kunden"), 1);

    // A statement SQLite refuses: the table was removed behind the engine's back.
    sqlite3* handle = static_cast<SqliteBackend&>(db->backend()).handle();
    // Drops the table on the engine's own connection but past its catalogue, so the engine still
    // knows the table and sends a statement that SQLite has to refuse.
    ASSERT_EQ(sqlite3_exec(handle, "DROP TABLE \"Kunden\"", nullptr, nullptr, nullptr), SQLITE_OK);
    log.clear();
    EXPECT_THROW(db->rowCount("Kunden"), EDatabaseError);
    // One failed statement gives exactly one log line, so clearing the log beforehand is what
    // makes this count meaningful.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.last().contains("SELECT count(*) FROM \"Kunden\"")) << log.last().toStdString();
}
