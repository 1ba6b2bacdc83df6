/*
 * Carries out the table engine's catalogue, row, index and counter operations as SQL on one SQLite
 * connection. Typically a method builds or looks up a statement text, gets the prepared statement
 * for that text from a shared cache, binds stored values, steps it, and lets Stmt reset it at the
 * end of the scope. open comes first: it registers the German collations and de_match before the
 * catalogue is touched. Emptying the statement cache raises a generation number, which tells
 * insertRow that the pointer it kept is gone. Failed statements end in fail, which turns SQLite's
 * code into an EDatabaseError.
 */
#include "platform/db/store/SqliteBackend.h"

#include "platform/db/store/EngineLog.h"
#include "platform/db/store/GermanCollation.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/db/store/SharedFileMode.h"
#include "platform/db/store/SqliteReason.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/StoredValue.h"

#include <QFile>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <limits>

// Inside a quoted SQL name a quote is written twice: a"b becomes "a""b". Names cannot be bound as
// parameters, so table, column and index names go through here before they enter a text.
QString SqlQuoted(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The name comes back already quoted and goes into statements as it is; SqlQuoted would quote it a
// second time.
QString SqlRowIdColumn()
{
    return QStringLiteral("\"__rid\"");
}

namespace
{

const QString kRowId = SqlRowIdColumn();

// The declared type also sets how SQLite converts on storing: a number bound for a TEXT column is
// kept as text. Dates and times are TEXT, so they sort and compare as text. An empty result means
// that createTable declares the column without a type.
QString sqlType(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftDate:
    case ftTime:
    case ftDateTime:
        return QStringLiteral("TEXT");
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
    case ftBoolean:
        return QStringLiteral("INTEGER");
    case ftFloat:
    case ftCurrency:
        return QStringLiteral("REAL");
    case ftGraphic:
        return QStringLiteral("BLOB");
    // There is no default label, so a compiler that checks switches over enums reports a new field
    // type that was left out here.
    case ftUnknown:
        break;
    }
    return QString();
}

// Index names share one namespace in the whole SQLite file, so the table's name goes in front:
// index "Name" of table "Objekte" becomes Objekte$Name, its primary index Objekte$PRIMARY.
// createIndex and dropStoreIndex must both take the name from here to mean the same index.
QString indexSqlName(const QString& sqlName, const QString& indexName)
{
    return sqlName + QLatin1Char('$') + (indexName.isEmpty() ? QStringLiteral("PRIMARY") : indexName);
}

// Case-blind German equality for key conditions ("Müller" = "MÜLLER", but not "Muller").
int compareIgnoreCase(void*, int la, const void* a, int lb, const void* b)
{
    // SQLite passes lengths in bytes and does not promise a closing zero, so both lengths must be
    // handed on.
    return GermanCompareIgnoreCase(QString::fromUtf8(static_cast<const char*>(a), la),
        QString::fromUtf8(static_cast<const char*>(b), lb));
}

// de_match(value, key, flags): Locate's text test; flags 1 = case-blind, 2 = prefix.
void matchFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // A null on either side is no match and gives 0, not an SQL null. whereClause tests for a null
    // value with IS NULL and does not call this function for it.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const auto text = [](sqlite3_value* v) {
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    };
    const QString value = text(argv[0]);
    const QString key = text(argv[1]);
    // The flags add up: 3 is a case-blind prefix test. whereClause itself writes 1 to 3 here, as a
    // text test with neither flag becomes a plain = there.
    const int flags = sqlite3_value_int(argv[2]);
    bool result = false;
    if ((flags & 1) && (flags & 2))
        result = GermanStartsWithIgnoreCase(value, key);
    else if (flags & 1)
        result = GermanEqualsIgnoreCase(value, key);
    else if (flags & 2)
        result = value.startsWith(key);
    else
        result = value == key;
    sqlite3_result_int(ctx, result ? 1 : 0);
}

} // namespace

// A cached statement in use: reset when the scope ends, so no read stays open.
class SqliteBackend::Stmt
{
public:
    // If prepare throws, the object never came to life and its destructor does not run, so the
    // count is raised only after prepare has succeeded. Two living objects with the same text
    // share one sqlite3_stmt: the inner one would reset the read of the outer one, so they must
    // not be nested.
    Stmt(SqliteBackend& b, const QString& sql)
        : b_(b)
        , st_(b.prepare(sql))
    {
        ++b_.inUse_;
    }
    ~Stmt()
    {
        // A reset keeps the bound values. The next user of the same text therefore has to bind
        // every parameter again, or it runs with the old values.
        sqlite3_reset(st_);
        --b_.inUse_;
    }
    operator sqlite3_stmt*() const { return st_; }
    // SQLite counts parameters from 1, the list from 0: with from = 1, params[0] goes to the first
    // '?'.
    void bindAll(const QVariantList& params, int from = 1)
    {
        for (int i = 0; i < params.size(); ++i)
            b_.bind(st_, from + i, params[i]);
    }
    // True while there is a row to read, false at the end. On an error the statement is reset
    // first, so that it holds no lock while the exception travels up; fail does not return, which
    // is why nothing follows it.
    bool step()
    {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        sqlite3_reset(st_);
        b_.fail(rc, QString::fromUtf8(sqlite3_sql(st_)));
    }

private:
    SqliteBackend& b_;
    sqlite3_stmt* st_;
};

SqliteBackend::~SqliteBackend()
{
    close();
}

// Can be called on an open backend, whose connection is closed first. Once the connection stands,
// a failure in any later step closes it again before the exception goes on.
void SqliteBackend::open(const QString& filePath)
{
    close();
    path_ = filePath;
    CreateDatabaseFileForGroup(filePath);
    // The path goes in as UTF-8, which SQLite expects on every platform. With NOMUTEX SQLite does
    // not guard the connection itself, so two threads must not use it at the same time.
    const int rc = sqlite3_open_v2(filePath.toUtf8().constData(), &db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite normally hands out a connection even when opening fails; it carries the message
        // and still has to be closed. Without one, for lack of memory, only the text of the code
        // is left.
        const QString msg
            = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
        if (db_)
            sqlite3_close(db_);
        db_ = nullptr;
        WriteEngineLog(QStringLiteral("SQLite-Fehler %1 (%2) beim Öffnen von %3").arg(rc).arg(msg, filePath));
        throw EDatabaseError(DatabaseFileErrorText(rc), DbErrorCode::Io);
    }
    // fail needs the extended codes: with the plain ones a doubled key would look like any other
    // broken constraint, and a moved file like any other write refusal.
    sqlite3_extended_result_codes(db_, 1);
    // Set before the first statement, because the change of journal mode below can already meet
    // the lock of another workstation.
    BoundOtherWorkstationWaits(db_);
    try {
        // Collations and functions belong to the connection, not to the file, so they are
        // registered again at each open. A connection without them could not use an index or a
        // statement that names them.
        RegisterGermanCollation(db_);
        registered(
            sqlite3_create_collation_v2(db_, "DE_CI", SQLITE_UTF8, nullptr, compareIgnoreCase, nullptr),
            "DE_CI");
        registered(sqlite3_create_function_v2(db_, "de_match", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                       matchFunction, nullptr, nullptr, nullptr),
            "de_match");
        useRollbackJournal();
        // With FULL, SQLite waits at a commit until the drive reports the data as written, at the
        // price of slower commits.
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        // A negative size counts KiB instead of pages: -16000 is about 16 MB of cache, whatever
        // the page size of the file.
        exec(QStringLiteral("PRAGMA cache_size=-16000"));
        // Savepoint journals only serve rollbacks inside the open transaction; kept in memory
        // they cost no file write per savepoint. The rollback journal stays on disk.
        exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
        // Comes last, as it may write to the file and so needs the journal mode settled.
        ensureCatalogue();
    } catch (...) {
        // Sets db_ back to null, so later calls meet a closed database and not one without its
        // collations or catalogue.
        close();
        throw;
    }
}

// Registration has no SQL text to log, so its result does not go through fail. The name is the one
// SQL uses, which shows in the message which registration was refused.
void SqliteBackend::registered(int rc, const char* name)
{
    if (rc != SQLITE_OK)
        throw EDatabaseError(QStringLiteral("Die Funktion „%1“ kann nicht bei der Datenbank angemeldet "
                                            "werden: %2")
                                 .arg(QLatin1String(name), QString::fromUtf8(sqlite3_errstr(rc))),
            DbErrorCode::General);
}

// One journal for every workstation: the rollback journal. WAL needs memory shared between the
// programs, which a network share does not give, and the machine that shares the folder sees it
// as a local disk: a file used in WAL there and over the share at once would be damaged. A file
// of an older version in WAL changes over once no other program has it open.
void SqliteBackend::useRollbackJournal()
{
    static const QString sql = QStringLiteral("PRAGMA journal_mode=DELETE");
    QString mode;
    {
        Stmt st(*this, sql);
        if (st.step())
            mode = column(st, 0).toString();
    }
    // The block above has to end first: its Stmt resets the statement on leaving, and after this
    // call the statement no longer exists.
    clearStatements();
    // An answer of "wal", for example, means that the file has not changed over; opening then ends
    // with Busy, and open closes the connection.
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
        WriteEngineLog(QStringLiteral("%1 bleibt im Journalmodus %2 bei: %3").arg(path_, mode, sql));
        throw EDatabaseError(QStringLiteral("Die Datenbank ist noch von einem anderen Programm geöffnet. "
                                            "Bitte versuchen Sie es erneut."),
            DbErrorCode::Busy);
    }
}

// A closed connection, or a file system layer that does not know the question, counts as not
// replaced.
bool SqliteBackend::fileReplaced()
{
    int moved = 0;
    return db_ && sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK
        && moved != 0;
}

// Closing twice does no harm. sqlite3_close_v2 also accepts a statement that is still open outside
// the cache, such as the one of forEachRow: the connection then lives on inside SQLite until that
// statement is finalized.
void SqliteBackend::close()
{
    if (!db_)
        return;
    clearStatements();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// No Stmt may be alive here, as its pointer would be left dangling. The caches of statement texts
// hold no pointers and stay valid; the one pointer kept outside, in insertRow, is checked against
// the generation raised here.
void SqliteBackend::clearStatements()
{
    for (auto* st : std::as_const(statements_))
        sqlite3_finalize(st);
    statements_.clear();
    ++generation_;
}

// The cache owns the statement, so callers reset it but do not finalize it. The text is the key:
// two texts that differ in one space are two statements.
sqlite3_stmt* SqliteBackend::prepare(const QString& sql)
{
    if (!db_)
        throw EDatabaseError(QStringLiteral("Die Datenbank ist geschlossen."), DbErrorCode::General);
    auto it = statements_.constFind(sql);
    if (it != statements_.constEnd())
        return it.value();
    // With 401 statements kept and none in use, the next new text empties the cache. While one is
    // in use the cache grows past that mark instead, since clearing would free a statement that is
    // still being read.
    if (statements_.size() > 400 && inUse_ == 0)
        clearStatements();
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // PERSISTENT tells SQLite that the statement will be kept for long, so it does not tie up the
    // small memory pool meant for short-lived ones.
    const int rc = sqlite3_prepare_v3(
        db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, sql);
    statements_.insert(sql, st);
    return st;
}

// For statements without parameters or results, such as schema changes and transaction commands;
// they do not enter the statement cache. The message SQLite allocates is only freed here, because
// fail reads the same message from the connection.
void SqliteBackend::exec(const QString& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (err)
        sqlite3_free(err);
    check(rc, sql);
}

void SqliteBackend::check(int rc, const QString& sql)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(rc, sql);
}

// Each path ends in a throw. Key violations leave before the log is written; the other codes are
// logged with SQLite's own message, the path and the statement.
void SqliteBackend::fail(int rc, const QString& sql)
{
    // Kept for rollbackTo, which may learn only later that this failure made SQLite undo the whole
    // transaction.
    lastFailure_ = rc;
    const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        throw EDatabaseError(QStringLiteral("Schlüsselverletzung."), DbErrorCode::KeyViolation);
    default:
        break;
    }
    // The statement helps whoever reads the log; the user sees only the German text.
    WriteEngineLog(QStringLiteral("SQLite-Fehler %1 (%2) in %3 bei: %4").arg(rc).arg(msg, path_, sql));
    // The low byte of an extended code is its plain code: a failed write, SQLITE_IOERR_WRITE, is
    // 778, and 778 & 255 is 10, SQLITE_IOERR. All variants of an error thus reach the same case.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        ThrowBusy();
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_PERM:
        // SQLite's own words and the file's path stay in the log. It stops writing a file that was
        // deleted or replaced under the connection.
        if (rc == SQLITE_READONLY_DBMOVED && !QFile::exists(path_))
            throw EDatabaseError(DatabaseGoneText(), DbErrorCode::Io);
        // Another file now stands under the path: Replaced lets a caller tell this from a fault of
        // the drive, which comes as Io.
        throw EDatabaseError(DatabaseFileErrorText(rc),
            rc == SQLITE_READONLY_DBMOVED ? DbErrorCode::Replaced : DbErrorCode::Io);
    default:
        break;
    }
    throw EDatabaseError(QStringLiteral("Datenbankfehler: ") + SqliteReasonText(rc), DbErrorCode::General);
}

// Accepts what a field conversion yields, plus the smaller number types and bool. A QDate or
// QDateTime is refused and not turned into text here, since the text form belongs to the field's
// conversion.
void SqliteBackend::bind(sqlite3_stmt* st, int index, const QVariant& v)
{
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, index, VariantFloat(v));
            break;
        case QMetaType::QString: {
            // The bytes are gone at the end of this case, so SQLITE_TRANSIENT makes SQLite take
            // its own copy.
            const QByteArray u = v.toString().toUtf8();
            rc = sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(st, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(st, index, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(st, index, VariantInteger(v));
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            // SQLite's integers are signed with 64 bits. 9223372036854775807 still fits; one more
            // would turn negative, so it is refused by unstorable, which throws and does not run
            // on into the default case.
            if (v.toULongLong() <= quint64(std::numeric_limits<qint64>::max())) {
                rc = sqlite3_bind_int64(st, index, v.toLongLong());
                break;
            }
            unstorable(st, v);
        default:
            // A date or any other value that did not go through its field's conversion.
            unstorable(st, v);
        }
    }
    if (rc != SQLITE_OK)
        fail(rc, QString::fromUtf8(sqlite3_sql(st)));
}

void SqliteBackend::bindRowId(sqlite3_stmt* st, int index, qint64 rowId)
{
    const int rc = sqlite3_bind_int64(st, index, rowId);
    if (rc != SQLITE_OK)
        fail(rc, QString::fromUtf8(sqlite3_sql(st)));
}

// Throws in every case. The log gets the type and the statement but not the value itself.
void SqliteBackend::unstorable(sqlite3_stmt* st, const QVariant& v)
{
    const QString type = QString::fromLatin1(v.metaType().name());
    WriteEngineLog(QStringLiteral("Wert vom Typ %1 nicht gebunden in %2 bei: %3")
                       .arg(type, path_, QString::fromUtf8(sqlite3_sql(st))));
    throw EDatabaseError(
        QStringLiteral("Datenbankfehler: Ein Wert vom Typ %1 kann nicht gespeichert werden.").arg(type),
        DbErrorCode::Conversion);
}

// Gives the stored types that SqlBackend.h names, after what the row really holds and not after
// the column's declared type. A null becomes an invalid QVariant.
QVariant SqliteBackend::column(sqlite3_stmt* st, int i) const
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, i);
    case SQLITE_TEXT: {
        // The text is fetched before its length, because sqlite3_column_bytes then counts the
        // bytes of that UTF-8 form. The result is a copy: SQLite's own memory is good only until
        // the next step or reset.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QString::fromUtf8(p, sqlite3_column_bytes(st, i));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        return QByteArray(p, sqlite3_column_bytes(st, i));
    }
    default:
        return {};
    }
}

// undoneBy_ is set once SQLite has thrown away the whole transaction. Without this check SAVEPOINT
// would quietly start a new transaction, and COMMIT would complain about a missing one instead of
// naming the cause.
void SqliteBackend::refuseUndone() const
{
    if (undoneBy_ != 0)
        throw EDatabaseError(DatabaseFileErrorText(undoneBy_), DbErrorCode::Io);
}

// IMMEDIATE takes the write lock now, so a clash with another workstation shows here and not in
// the middle of the changes. The mark of an earlier undone transaction ends with the new one.
void SqliteBackend::begin()
{
    undoneBy_ = 0;
    exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqliteBackend::commit()
{
    refuseUndone();
    exec(QStringLiteral("COMMIT"));
}

// Also ends the state in which refuseUndone throws. When SQLite is back in autocommit mode it has
// already rolled back, and a ROLLBACK would itself be an error.
void SqliteBackend::rollback()
{
    undoneBy_ = 0;
    if (db_ && !sqlite3_get_autocommit(db_))
        exec(QStringLiteral("ROLLBACK"));
}

// The level becomes the name, so level 2 is sp2; release and rollbackTo must be given the same
// number.
void SqliteBackend::savepoint(int level)
{
    refuseUndone();
    exec(QStringLiteral("SAVEPOINT sp%1").arg(level));
}

void SqliteBackend::release(int level)
{
    refuseUndone();
    exec(QStringLiteral("RELEASE sp%1").arg(level));
}

void SqliteBackend::rollbackTo(int level)
{
    // On a full drive or a failed write SQLite may undo the whole transaction itself: its
    // savepoints are gone with it, and the refusal that did it is the one to tell.
    if (db_ && sqlite3_get_autocommit(db_)) {
        // Nested levels roll back one after the other, and the first one records the cause; the
        // later ones must not overwrite it. Without a recorded failure a general input/output
        // error stands in.
        if (undoneBy_ == 0)
            undoneBy_ = lastFailure_ != 0 ? lastFailure_ : SQLITE_IOERR;
        return;
    }
    // ROLLBACK TO undoes the changes but leaves the savepoint standing; the RELEASE takes it away,
    // so the level ends here just as it does in release.
    exec(QStringLiteral("ROLLBACK TO sp%1").arg(level));
    exec(QStringLiteral("RELEASE sp%1").arg(level));
}

// Runs at every open and leaves tables that exist as they are. In the field and index tables the
// position is part of the key, as it keeps their order; in the counters table the key gives one
// row per table and field.
void SqliteBackend::ensureCatalogue()
{
    exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"__tables\"(\"key\" TEXT PRIMARY KEY, \"name\" TEXT NOT NULL, "
        "\"sqlName\" TEXT NOT NULL)"));
    exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"__fields\"(\"key\" TEXT NOT NULL, \"position\" INTEGER NOT NULL, "
        "\"name\" TEXT NOT NULL, \"type\" TEXT NOT NULL, \"size\" INTEGER NOT NULL, "
        "PRIMARY KEY(\"key\", \"position\"))"));
    exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"__indexes\"(\"key\" TEXT NOT NULL, \"position\" INTEGER NOT NULL, "
        "\"name\" TEXT NOT NULL, \"fields\" TEXT NOT NULL, \"options\" TEXT NOT NULL, "
        "PRIMARY KEY(\"key\", \"position\"))"));
    exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"__counters\"(\"key\" TEXT NOT NULL, \"field\" TEXT NOT NULL, "
        "\"last\" INTEGER NOT NULL, PRIMARY KEY(\"key\", \"field\"))"));
}

// The keys are collected first and their statement is closed before table() runs its own queries.
// A key that is gone by then is left out. NOCASE folds only the letters A to Z, so umlauts keep
// their case in this order.
QVector<StoredTable> SqliteBackend::tables()
{
    QStringList keys;
    {
        Stmt st(*this, QStringLiteral("SELECT \"key\" FROM \"__tables\" ORDER BY \"name\" COLLATE NOCASE"));
        while (st.step())
            keys << column(st, 0).toString();
    }
    QVector<StoredTable> result;
    for (const auto& key : keys) {
        if (auto t = table(key))
            result << *t;
    }
    return result;
}

// Reads the definition in three queries, one after the other. The fields come by position, so the
// index of a field in def.fields is also its column number in a shape built from it.
std::optional<StoredTable> SqliteBackend::table(const QString& key)
{
    StoredTable t;
    {
        Stmt st(*this, QStringLiteral("SELECT \"name\", \"sqlName\" FROM \"__tables\" WHERE \"key\" = ?"));
        bind(st, 1, key);
        if (!st.step())
            return std::nullopt;
        t.name = column(st, 0).toString();
        t.sqlName = column(st, 1).toString();
    }
    t.def.name = t.name;
    {
        Stmt st(*this,
            QStringLiteral("SELECT \"name\", \"type\", \"size\" FROM \"__fields\" WHERE \"key\" = ? ORDER BY "
                           "\"position\""));
        bind(st, 1, key);
        while (st.step())
            t.def.fields << TFieldDef{column(st, 0).toString(), FieldTypeFromName(column(st, 1).toString()),
                int(column(st, 2).toLongLong())};
    }
    {
        Stmt st(*this,
            QStringLiteral("SELECT \"name\", \"fields\", \"options\" FROM \"__indexes\" WHERE \"key\" = ? "
                           "ORDER BY \"position\""));
        bind(st, 1, key);
        while (st.step())
            t.def.indexes << TIndexDef{column(st, 0).toString(), column(st, 1).toString(),
                IndexOptionsFromText(column(st, 2).toString())};
    }
    return t;
}

bool SqliteBackend::hasTable(const QString& key)
{
    Stmt st(*this, QStringLiteral("SELECT 1 FROM \"__tables\" WHERE \"key\" = ?"));
    bind(st, 1, key);
    return st.step();
}

// Replaces a table of the same key. It starts no transaction itself; unless the caller holds one,
// each statement takes effect alone and a failure half way leaves part of the work behind.
void SqliteBackend::createTable(const QString& key, const QString& name, const QString& sqlName,
    const TTableDef& def, const QVector<StoreIndex>& indexes)
{
    dropTable(key);
    // dropTable finds the physical table through the catalogue. This removes one with the same SQL
    // name that the catalogue does not list under the key.
    exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(SqlQuoted(sqlName)));
    QStringList cols;
    // INTEGER PRIMARY KEY makes the column another name for SQLite's own rowid. The last insert id
    // is therefore this value, and VACUUM keeps it, which it does not promise for a table without
    // such a column.
    cols << kRowId + QStringLiteral(" INTEGER PRIMARY KEY");
    for (const auto& f : def.fields) {
        const QString type = sqlType(f.type);
        cols << (type.isEmpty() ? SqlQuoted(f.name) : SqlQuoted(f.name) + QLatin1Char(' ') + type);
    }
    exec(QStringLiteral("CREATE TABLE %1(%2)").arg(SqlQuoted(sqlName), cols.join(QStringLiteral(", "))));
    {
        Stmt st(*this,
            QStringLiteral("INSERT INTO \"__tables\"(\"key\", \"name\", \"sqlName\") VALUES(?, ?, ?)"));
        st.bindAll({key, name, sqlName});
        st.step();
    }
    // Positions are stored from 1, while columns are counted from 0 in a shape.
    for (int i = 0; i < def.fields.size(); ++i) {
        Stmt st(*this,
            QStringLiteral("INSERT INTO \"__fields\"(\"key\", \"position\", \"name\", \"type\", \"size\") "
                           "VALUES(?, ?, ?, ?, ?)"));
        st.bindAll({key, i + 1, def.fields[i].name, FieldTypeName(def.fields[i].type), def.fields[i].size});
        st.step();
    }
    setIndexDefs(key, def.indexes);
    // The serial stays 0, which is enough here: createIndex uses only names and terms and keys no
    // cache by the shape.
    TableShape shape;
    shape.sqlName = sqlName;
    for (const auto& f : def.fields) {
        shape.columns << f.name;
        shape.types << f.type;
    }
    // These are the indexes the store builds. The definitions in def.indexes were only written to
    // the catalogue above, so the caller has to keep both lists in step.
    for (const auto& idx : indexes)
        createIndex(shape, idx);
}

// An unknown key is no error: no table is dropped and the deletes find no rows. Dropping the
// physical table takes its indexes along, and the counters go as well, so a new table under this
// key starts without reserved ids.
void SqliteBackend::dropTable(const QString& key)
{
    QString sqlName;
    {
        Stmt st(*this, QStringLiteral("SELECT \"sqlName\" FROM \"__tables\" WHERE \"key\" = ?"));
        bind(st, 1, key);
        if (st.step())
            sqlName = column(st, 0).toString();
    }
    // SQLite refuses to drop a table while a statement is still reading, and the prepared
    // statements on it would be of no more use. The block above has ended its own Stmt by then.
    clearStatements();
    if (!sqlName.isEmpty())
        exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(SqlQuoted(sqlName)));
    for (const char* table : {"__tables", "__fields", "__indexes", "__counters"}) {
        Stmt st(*this, QStringLiteral("DELETE FROM \"%1\" WHERE \"key\" = ?").arg(QLatin1String(table)));
        bind(st, 1, key);
        st.step();
    }
}

// Replaces the whole list in the catalogue and touches no real index; those are made and removed
// by createIndex and dropStoreIndex.
void SqliteBackend::setIndexDefs(const QString& key, const QVector<TIndexDef>& defs)
{
    {
        Stmt st(*this, QStringLiteral("DELETE FROM \"__indexes\" WHERE \"key\" = ?"));
        bind(st, 1, key);
        st.step();
    }
    for (int i = 0; i < defs.size(); ++i) {
        Stmt st(*this,
            QStringLiteral(
                "INSERT INTO \"__indexes\"(\"key\", \"position\", \"name\", \"fields\", \"options\") "
                "VALUES(?, ?, ?, ?, ?)"));
        st.bindAll({key, i + 1, defs[i].name, defs[i].fields, IndexOptionsText(defs[i].options)});
        st.step();
    }
}

// A German, descending term on "Name" becomes "Name" COLLATE "DE" DESC. orderClause writes its
// terms the same way, which lets SQLite read the order from the index instead of sorting.
void SqliteBackend::createIndex(const TableShape& shape, const StoreIndex& index)
{
    QStringList terms;
    for (const auto& t : index.terms) {
        QString term = SqlQuoted(shape.columns.value(t.column));
        if (t.german)
            term += QStringLiteral(" COLLATE \"DE\"");
        if (t.descending)
            term += QStringLiteral(" DESC");
        terms << term;
    }
    const QString name = indexSqlName(shape.sqlName, index.name);
    clearStatements();
    exec(QStringLiteral("CREATE %1INDEX %2 ON %3(%4)")
             .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), SqlQuoted(name),
                 SqlQuoted(shape.sqlName), terms.join(QStringLiteral(", "))));
    // The old engine keeps an empty primary key as a value: one row may have it, not two.
    if (index.primary && index.terms.size() == 1) {
        const QString col = SqlQuoted(shape.columns.value(index.terms[0].column));
        // A unique index lets any number of nulls in, as SQLite takes each null as different. This
        // second index covers just the rows with a null key and stores the result of IS NULL,
        // which is 1 for each of them: the second such row meets the same 1 and fails as a key
        // violation.
        exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2((%3 IS NULL)) WHERE %3 IS NULL")
                 .arg(SqlQuoted(name + QStringLiteral("$null")), SqlQuoted(shape.sqlName), col));
    }
}

void SqliteBackend::dropStoreIndex(const TableShape& shape, const QString& indexName)
{
    const QString name = indexSqlName(shape.sqlName, indexName);
    clearStatements();
    exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(SqlQuoted(name)));
    // Only a primary index with a single column has this companion; for the others IF EXISTS makes
    // the line do nothing.
    exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(SqlQuoted(name + QStringLiteral("$null"))));
}

// SQLite refuses VACUUM inside a transaction or while another statement is running, so call it
// outside of both.
void SqliteBackend::vacuum()
{
    clearStatements();
    exec(QStringLiteral("VACUUM"));
}

void SqliteBackend::backupTo(const QString& filePath)
{
    // VACUUM INTO does not write over a file that has content, so the target has to be gone first.
    QFile::remove(filePath);
    Stmt st(*this, QStringLiteral("VACUUM INTO ?"));
    bind(st, 1, filePath);
    try {
        st.step();
    } catch (const EDatabaseError& e) {
        // The copy is no change to the client's database: the drive's reason alone.
        if (e.code() != DbErrorCode::Io)
            throw;
        throw EDatabaseError(SqliteReasonText(sqlite3_extended_errcode(db_)), DbErrorCode::Io);
    }
}

// Collects the values and, when text is given, writes the condition. The values must come in the
// order of the '?' marks: keys, then filter, then matches. With a null text the same branches must
// add the same values, because viewSql then runs a text built earlier.
void SqliteBackend::whereClause(const ViewQuery& q, QVariantList& params, QString* text) const
{
    const TableShape& shape = *q.shape;
    QStringList parts;
    // The direction of a term plays no part: at least and at most mean the same for a descending
    // column. Text compares by DE_CI, so a key condition finds a name whatever its case.
    auto termSql = [&](const KeyTerm& t) {
        QString s = SqlQuoted(shape.columns.value(t.column));
        if (t.german)
            s += QStringLiteral(" COLLATE \"DE_CI\"");
        return s;
    };
    for (const auto& k : q.keys) {
        if (k.terms.isEmpty())
            continue;
        // Equality is written column by column and joined with AND: two terms give "A" = ? AND "B"
        // = ?.
        if (k.op == KeyCondition::Equal) {
            for (int i = 0; i < k.terms.size(); ++i) {
                if (text)
                    parts << termSql(k.terms[i]) + QStringLiteral(" = ?");
                params << k.values.value(i);
            }
            continue;
        }
        const QString op = k.op == KeyCondition::AtLeast ? QStringLiteral(" >= ") : QStringLiteral(" <= ");
        if (k.terms.size() == 1) {
            if (text)
                parts << termSql(k.terms[0]) + op + QLatin1Char('?');
            params << k.values.value(0);
            continue;
        }
        // Several columns compare as one row value, from left to right. (A, B) >= (5, 3) takes the
        // rows (5, 3), (5, 4) and (6, 1) but not (5, 2); testing each column alone would lose (6,
        // 1).
        QStringList lhs;
        QStringList rhs;
        for (int i = 0; i < k.terms.size(); ++i) {
            if (text) {
                lhs << termSql(k.terms[i]);
                rhs << QStringLiteral("?");
            }
            params << k.values.value(i);
        }
        if (text)
            parts << QLatin1Char('(') + lhs.join(QStringLiteral(", ")) + QLatin1Char(')') + op
                    + QLatin1Char('(') + rhs.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (!q.filterWhere.isEmpty()) {
        // SQLite refuses a statement with more parameters than its limit; the filter has most.
        const int limit = sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
        // The message names what is left for the filter: with a limit of 1000, two key values and
        // one match it says 997.
        if (params.size() + q.filterParams.size() + q.matches.size() > limit)
            throw EDatabaseError(QStringLiteral("Ungültiger Filter: zu viele Vergleiche (mehr als %1 Werte).")
                                     .arg(limit - params.size() - q.matches.size()),
                DbErrorCode::BadFilter);
        // The parentheses keep an OR inside the filter from reaching over the ANDs that join it to
        // the other conditions.
        if (text)
            parts << QLatin1Char('(') + q.filterWhere + QLatin1Char(')');
        params << q.filterParams;
    }
    for (const auto& m : q.matches) {
        // In SQL "= NULL" is true for no row, so a null needs a text of its own and takes no
        // parameter.
        if (m.value.isNull() || !m.value.isValid()) {
            if (text)
                parts << SqlQuoted(shape.columns.value(m.column)) + QStringLiteral(" IS NULL");
            continue;
        }
        // Added before the test for text, so a pass that only collects values gets this one as
        // well.
        params << m.value;
        if (!text)
            continue;
        const QString col = SqlQuoted(shape.columns.value(m.column));
        // Only text knows the two options; a number or bytes compare with = even when they are
        // set. Case-blind and prefix together write the flag 1 | 2 = 3.
        if (m.value.typeId() == QMetaType::QString && (m.caseInsensitive || m.partial))
            parts << QStringLiteral("de_match(%1, ?, %2)")
                         .arg(col)
                         .arg((m.caseInsensitive ? 1 : 0) | (m.partial ? 2 : 0));
        else
            parts << col + QStringLiteral(" = ?");
    }
    if (text && !parts.isEmpty())
        *text = QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// The row id comes last and ascending, also after descending terms, so rows with equal keys keep
// the same sequence in each query. Without terms the rows come in row id order alone.
QString SqliteBackend::orderClause(const ViewQuery& q) const
{
    QStringList terms;
    for (const auto& t : q.order) {
        QString s = SqlQuoted(q.shape->columns.value(t.column));
        if (t.german)
            s += QStringLiteral(" COLLATE \"DE\"");
        if (t.descending)
            s += QStringLiteral(" DESC");
        terms << s;
    }
    terms << kRowId;
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// Returns the text and appends its values to params, which the caller must bind in that order. The
// reference points into the cache, so it has to be used before the next call, which may clear or
// rearrange it.
const QString& SqliteBackend::viewSql(const ViewQuery& q, ViewSql kind, QVariantList& params)
{
    // The text depends on the query's shape only, its values go in as parameters: the text of a
    // shape is built once, as most views are made again and again with other values.
    QByteArray key;
    key.reserve(64);
    // Each number takes eight bytes, so neighbours cannot run together as 1, 12 and 11, 2 would in
    // digits. The count put before each list likewise keeps the lists apart.
    const auto put = [&key](qint64 v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(qint64(kind));
    put(qint64(q.shape->serial));
    put(q.order.size());
    // Column 3, German and descending, gives 3 * 4 + 1 + 2 = 15; the two low bits leave each
    // combination a number of its own.
    for (const KeyTerm& t : q.order)
        put(t.column * 4 + (t.german ? 1 : 0) + (t.descending ? 2 : 0));
    put(q.keys.size());
    for (const KeyCondition& k : q.keys) {
        // Equal is 2, so an equality over three terms gives 2003. The direction of the terms is
        // left out below because whereClause does not write it.
        put(qint64(k.op) * 1000 + k.terms.size());
        for (const KeyTerm& t : k.terms)
            put(t.column * 2 + (t.german ? 1 : 0));
    }
    put(q.matches.size());
    for (const MatchTerm& m : q.matches) {
        // Whether a value is null or text changes the SQL, the value itself does not. This has to
        // follow the same tests as whereClause; if they drift apart, a cached text gets the wrong
        // number of values.
        const bool null = m.value.isNull() || !m.value.isValid();
        const bool deMatch
            = !null && m.value.typeId() == QMetaType::QString && (m.caseInsensitive || m.partial);
        // Column 2 with a text, case-blind and partial, gives 2 * 16 + 2 + 4 + 8 = 46.
        put(m.column * 16 + (null ? 1 : 0) + (deMatch ? 2 : 0) + (m.caseInsensitive ? 4 : 0)
            + (m.partial ? 8 : 0));
    }
    // The filter text goes last, where its length cannot blur the border to a following part.
    key += q.filterWhere.toUtf8();
    auto it = viewSql_.constFind(key);
    if (it != viewSql_.constEnd()) {
        // The text is known, so this pass only gathers the values.
        whereClause(q, params, nullptr);
        return it.value();
    }
    QString where;
    whereClause(q, params, &where);
    QString sql;
    switch (kind) {
    case ViewSql::RowIds:
        sql = QStringLiteral("SELECT ") + kRowId + QStringLiteral(" FROM ") + SqlQuoted(q.shape->sqlName)
            + where + orderClause(q);
        break;
    case ViewSql::FirstRowId:
        sql = QStringLiteral("SELECT ") + kRowId + QStringLiteral(" FROM ") + SqlQuoted(q.shape->sqlName)
            + where + orderClause(q) + QStringLiteral(" LIMIT 1");
        break;
    case ViewSql::RowMatches:
        // The row id test stands at the end, so its value has to follow all others; rowMatches
        // adds it after this call.
        sql = QStringLiteral("SELECT 1 FROM ") + SqlQuoted(q.shape->sqlName)
            + (where.isEmpty() ? QStringLiteral(" WHERE ") : where + QStringLiteral(" AND ")) + kRowId
            + QStringLiteral(" = ?");
        break;
    }
    // Every text can be built again from its query, so clearing costs only time and keeps views
    // with ever new filters from piling up.
    if (viewSql_.size() > 2000)
        viewSql_.clear();
    return viewSql_.insert(key, sql).value();
}

// Reads all ids in one go, so the file is not held by an open read while a cursor moves over them.
// An empty result is no error.
std::vector<qint64> SqliteBackend::selectRowIds(const ViewQuery& q)
{
    QVariantList params;
    const QString sql = viewSql(q, ViewSql::RowIds, params);
    Stmt st(*this, sql);
    st.bindAll(params);
    std::vector<qint64> ids;
    ids.reserve(1024);
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            ids.push_back(sqlite3_column_int64(st, 0));
            continue;
        }
        if (rc != SQLITE_DONE) {
            sqlite3_reset(st);
            fail(rc, sql);
        }
        break;
    }
    return ids;
}

std::optional<qint64> SqliteBackend::firstRowId(const ViewQuery& q)
{
    QVariantList params;
    // viewSql runs while the arguments are worked out and fills params, so bindAll already finds
    // the values.
    Stmt st(*this, viewSql(q, ViewSql::FirstRowId, params));
    st.bindAll(params);
    if (!st.step())
        return std::nullopt;
    return sqlite3_column_int64(st, 0);
}

bool SqliteBackend::rowMatches(const ViewQuery& q, qint64 rowId)
{
    QVariantList params;
    const QString& sql = viewSql(q, ViewSql::RowMatches, params);
    // The list must be extended only after viewSql has filled it, since the mark for the row id is
    // the last one in the text.
    params << qlonglong(rowId);
    Stmt st(*this, sql);
    st.bindAll(params);
    return st.step();
}

bool SqliteBackend::readRow(const TableShape& shape, qint64 rowId, QVector<QVariant>& values)
{
    // Statement text per shape, built once.
    auto it = rowSql_.constFind(shape.serial);
    // The serial is unique per shape, so a table with changed columns comes with a new shape and
    // gets a new text. A table without columns selects NULL, which still tells whether the row
    // exists.
    if (it == rowSql_.constEnd()) {
        QStringList cols;
        for (const auto& c : shape.columns)
            cols << SqlQuoted(c);
        it = rowSql_.insert(shape.serial,
            QStringLiteral("SELECT ")
                + (cols.isEmpty() ? QStringLiteral("NULL") : cols.join(QStringLiteral(", ")))
                + QStringLiteral(" FROM ") + SqlQuoted(shape.sqlName) + QStringLiteral(" WHERE ") + kRowId
                + QStringLiteral(" = ?"));
    }
    Stmt st(*this, it.value());
    bindRowId(st, 1, rowId);
    // When the row is gone, values keeps what it held before.
    if (!st.step())
        return false;
    const int n = int(shape.columns.size());
    values.resize(n);
    for (int i = 0; i < n; ++i)
        values[i] = column(st, i);
    return true;
}

// The values come in the order of the columns asked for, not in table order. The text is put
// together anew at each call, but the prepared statement is still found by it.
bool SqliteBackend::readColumns(
    const TableShape& shape, const QVector<int>& columns, qint64 rowId, QVector<QVariant>& values)
{
    QStringList cols;
    for (int c : columns)
        cols << SqlQuoted(shape.columns.value(c));
    Stmt st(*this,
        QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
            + SqlQuoted(shape.sqlName) + QStringLiteral(" WHERE ") + kRowId + QStringLiteral(" = ?"));
    bindRowId(st, 1, rowId);
    if (!st.step())
        return false;
    values.resize(columns.size());
    for (int i = 0; i < columns.size(); ++i)
        values[i] = column(st, i);
    return true;
}

// Works in batches of 250: 600 ids make batches of 250, 250 and 100. visit runs while the
// statement is open, so it must not ask here for the same columns again: that would reset the read
// in progress.
void SqliteBackend::readColumnsOfRows(const TableShape& shape, const QVector<int>& columns,
    const qint64* rowIds, int count, const std::function<void(qint64, const QVector<QVariant>&)>& visit)
{
    // A few fixed numbers of ids per statement keep a few cached texts; a short batch repeats its
    // last id, which IN takes once. A screen of rows takes a short list: every id of the list is
    // sorted in before the search.
    constexpr int kIdsPerStatement = 250;
    constexpr int kShortList = 64;
    if (count <= 0)
        return;
    // Statement texts per shape and columns, built once.
    auto cached = rowsSql_.find(qMakePair(shape.serial, columns));
    if (cached == rowsSql_.end()) {
        QString cols;
        for (int c : columns)
            cols += QStringLiteral(", ") + SqlQuoted(shape.columns.value(c));
        const QString select = QStringLiteral("SELECT ") + kRowId + cols + QStringLiteral(" FROM ")
            + SqlQuoted(shape.sqlName) + QStringLiteral(" WHERE ") + kRowId;
        const auto inList = [&](int ids) {
            QString marks = QStringLiteral("?");
            for (int i = 1; i < ids; ++i)
                marks += QStringLiteral(", ?");
            return select + QStringLiteral(" IN (") + marks + QLatin1Char(')');
        };
        cached = rowsSql_.insert(qMakePair(shape.serial, columns),
            {inList(kShortList), inList(kIdsPerStatement), select + QStringLiteral(" BETWEEN ? AND ?")});
    }
    const RowsSql& sqls = cached.value();
    // One buffer serves all rows, so a visitor that wants to keep the values has to copy them.
    QVector<QVariant> values(columns.size());
    for (int from = 0; from < count; from += kIdsPerStatement) {
        const int n = std::min(kIdsPerStatement, count - from);
        // Ids that follow each other (rows read in the order they were added) are one range.
        const qint64* batch = rowIds + from;
        // 10, 11, 12 has a span of 2 for three ids and becomes BETWEEN 10 AND 12. The span alone
        // is not enough: 10, 99, 12 has it too but is not sorted, and 10, 10, 12 is sorted but
        // holds a duplicate. As a range both would bring in row 11, which was not asked for.
        if (n > 1 && batch[n - 1] - batch[0] == n - 1 && std::is_sorted(batch, batch + n)
            && std::adjacent_find(batch, batch + n) == batch + n) {
            Stmt st(*this, sqls.range);
            bindRowId(st, 1, batch[0]);
            bindRowId(st, 2, batch[n - 1]);
            while (st.step()) {
                for (int i = 0; i < columns.size(); ++i)
                    values[i] = column(st, i + 1);
                visit(sqlite3_column_int64(st, 0), values);
            }
            continue;
        }
        // 40 ids take the list of 64, and a rest of 100 takes the list of 250.
        const int ids = n <= kShortList ? kShortList : kIdsPerStatement;
        Stmt st(*this, ids == kShortList ? sqls.shortList : sqls.longList);
        // Every mark must be bound, as a reset statement still holds the ids of the batch before.
        // For 40 ids the marks 41 to 64 repeat the last one.
        for (int i = 0; i < ids; ++i)
            bindRowId(st, i + 1, rowIds[from + std::min(i, n - 1)]);
        while (st.step()) {
            for (int i = 0; i < columns.size(); ++i)
                values[i] = column(st, i + 1);
            visit(sqlite3_column_int64(st, 0), values);
        }
    }
}

// Keeps the prepared statement itself beside the text, so a run of inserts does not look it up by
// text for each row. A value given for an autoincrement column is not used.
qint64 SqliteBackend::insertRow(
    const TableShape& shape, const QVector<QVariant>& values, const QVector<int>& autoIncColumns)
{
    // Bit c stands for column c: autoincrement columns 0 and 3 give 1 + 8 = 9. A shift by 64 or
    // more is undefined in C++, hence the limit.
    quint64 mask = 0;
    for (int c : autoIncColumns)
        mask |= c < 64 ? (quint64(1) << c) : 0;
    InsertSql& cached = insertSql_[qMakePair(shape.serial, mask)];
    if (cached.text.isEmpty()) {
        QStringList cols;
        QStringList vals;
        for (int i = 0; i < shape.columns.size(); ++i) {
            cols << SqlQuoted(shape.columns[i]);
            // The number is worked out inside the insert itself, with no gap between reading and
            // writing: a highest value of 41 gives 42, and an empty table gives 0 + 1 = 1.
            if (autoIncColumns.contains(i))
                vals << QStringLiteral("(SELECT ifnull(max(%1), 0) + 1 FROM %2)")
                            .arg(SqlQuoted(shape.columns[i]), SqlQuoted(shape.sqlName));
            else
                vals << QStringLiteral("?");
        }
        cached.text = cols.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(SqlQuoted(shape.sqlName))
            : QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                  .arg(SqlQuoted(shape.sqlName), cols.join(QStringLiteral(", ")),
                      vals.join(QStringLiteral(", ")));
    }
    // clearStatements may have freed the kept statement. The generation is read after prepare,
    // because prepare can empty the cache itself and raise it. The statement may also come from
    // the cache with old values bound, so these are cleared.
    if (cached.generation != generation_ || !cached.stmt) {
        cached.stmt = prepare(cached.text);
        cached.generation = generation_;
        sqlite3_clear_bindings(cached.stmt);
    }
    sqlite3_stmt* st = cached.stmt;
    int rc = SQLITE_OK;
    {
        // A run of inserts binds only the values a row has: every parameter is null again after
        // each row. Texts are bound where they lie, alive until the statement is reset.
        QVarLengthArray<QByteArray, 64> texts;
        // Reset also when a value cannot be bound, so no half-bound statement stays in use.
        struct InUse {
            SqliteBackend& b;
            sqlite3_stmt* st;
            ~InUse()
            {
                // Locals are destroyed in reverse order, and texts was declared earlier, so the
                // statement lets go of its texts before their bytes are freed.
                sqlite3_reset(st);
                sqlite3_clear_bindings(st);
                --b.inUse_;
            }
        } inUse{*this, st};
        ++inUse_;
        int p = 0;
        for (int i = 0; i < shape.columns.size(); ++i) {
            // A numbered column has no '?' and must not move p: with columns A, B, C and A
            // numbered, B is parameter 1 and C parameter 2.
            const bool numbered = i < 64 ? (mask & (quint64(1) << i)) != 0 : autoIncColumns.contains(i);
            if (numbered)
                continue;
            // Counted before the checks for a missing or null value, as such a column still owns
            // its mark in the text.
            ++p;
            if (i >= values.size())
                continue;
            const QVariant& v = values.at(i);
            if (!v.isValid() || v.isNull())
                continue;
            if (v.typeId() != QMetaType::QString) {
                bind(st, p, v);
                continue;
            }
            // If the list outgrows its 64 places, the QByteArray objects move but the bytes they
            // own stay where they are, so pointers bound before remain good.
            texts.append(v.toString().toUtf8());
            const QByteArray& text = texts.last();
            check(sqlite3_bind_text(st, p, text.constData(), int(text.size()), SQLITE_STATIC), cached.text);
        }
        rc = sqlite3_step(st);
    }
    // The guard has already reset the statement, so only rc tells the outcome. An insert is
    // expected to give no row; if one comes, it is reported as a general error.
    if (rc != SQLITE_DONE)
        fail(rc == SQLITE_ROW ? SQLITE_ERROR : rc, cached.text);
    return sqlite3_last_insert_rowid(db_);
}

bool SqliteBackend::updateRow(
    const TableShape& shape, qint64 rowId, const QVector<int>& columns, const QVector<QVariant>& values)
{
    // With nothing to set the answer is true, without a look at whether the row exists.
    if (columns.isEmpty())
        return true;
    // A run of edits writes the same few columns row after row; the texts of a long session's
    // other edits are not kept for ever.
    if (updateSql_.size() > 1000)
        updateSql_.clear();
    // A reference into the cache, taken only after the cache may have been cleared.
    QString& sql = updateSql_[qMakePair(shape.serial, columns)];
    if (sql.isEmpty()) {
        QStringList sets;
        for (int c : columns)
            sets << SqlQuoted(shape.columns.value(c)) + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE ") + SqlQuoted(shape.sqlName) + QStringLiteral(" SET ")
            + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + kRowId + QStringLiteral(" = ?");
    }
    Stmt st(*this, sql);
    // values runs parallel to columns, not to the table's columns; a missing entry writes null.
    // With two columns the row id is parameter 3.
    for (int i = 0; i < columns.size(); ++i)
        bind(st, i + 1, values.value(i));
    bindRowId(st, int(columns.size()) + 1, rowId);
    st.step();
    // SQLite counts a row it found even when the new values equal the old, so 0 means that the row
    // is gone.
    return sqlite3_changes(db_) > 0;
}

bool SqliteBackend::deleteRow(const TableShape& shape, qint64 rowId)
{
    Stmt st(*this,
        QStringLiteral("DELETE FROM ") + SqlQuoted(shape.sqlName) + QStringLiteral(" WHERE ") + kRowId
            + QStringLiteral(" = ?"));
    bindRowId(st, 1, rowId);
    st.step();
    return sqlite3_changes(db_) > 0;
}

// Only the rows go. The counters of the table stay, so a reserved id outlives its rows until
// clearReservedIds.
void SqliteBackend::deleteAllRows(const TableShape& shape)
{
    Stmt st(*this, QStringLiteral("DELETE FROM ") + SqlQuoted(shape.sqlName));
    st.step();
}

// The number says nothing by itself: compare it with an earlier one of this same connection and
// look only for a difference.
qint64 SqliteBackend::othersCommitCount()
{
    static const QString sql = QStringLiteral("PRAGMA data_version");
    Stmt st(*this, sql);
    st.step();
    return sqlite3_column_int64(st, 0);
}

qint64 SqliteBackend::countRows(const TableShape& shape)
{
    Stmt st(*this, QStringLiteral("SELECT count(*) FROM ") + SqlQuoted(shape.sqlName));
    st.step();
    return sqlite3_column_int64(st, 0);
}

void SqliteBackend::forEachRow(
    const TableShape& shape, const std::function<void(qint64, const QVector<QVariant>&)>& visit)
{
    QStringList cols;
    cols << kRowId;
    for (const auto& c : shape.columns)
        cols << SqlQuoted(c);
    // A statement of its own: the visitor may use the cached ones.
    const QByteArray sql = (QStringLiteral("SELECT ") + cols.join(QStringLiteral(", "))
        + QStringLiteral(" FROM ") + SqlQuoted(shape.sqlName) + QStringLiteral(" ORDER BY ") + kRowId)
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr), QString::fromUtf8(sql));
    // Finalizes the statement also when the visitor or fail throws, as the cache knows nothing of
    // it.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
    QVector<QVariant> values(shape.columns.size());
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(rc, QString::fromUtf8(sql));
        for (int i = 0; i < shape.columns.size(); ++i)
            values[i] = column(st, i + 1);
        // The values are one buffer filled again for each row; a visitor must copy what it keeps.
        // The read stays open during the visit.
        visit(sqlite3_column_int64(st, 0), values);
    }
}

StatementRows SqliteBackend::selectStatement(const QString& sql, const QVariantList& params)
{
    Stmt st(*this, sql);
    // Too few values would not fail by themselves: the cached statement would run with what an
    // earlier call left bound. Hence the check before binding.
    checkParameterCount(st, params.size());
    st.bindAll(params);
    // types stays empty here, as the store knows only stored values.
    StatementRows result;
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i)
        result.columns << QString::fromUtf8(sqlite3_column_name(st, i));
    while (st.step()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = column(st, i);
        result.rows << row;
    }
    return result;
}

qint64 SqliteBackend::executeStatement(const QString& sql, const QVariantList& params)
{
    Stmt st(*this, sql);
    checkParameterCount(st, params.size());
    st.bindAll(params);
    // Steps to the end, so a statement that returns rows is carried out in full as well.
    while (st.step()) { }
    // SQLite reports the count of the last insert, update or delete, so after another kind of
    // statement this is an older number.
    return sqlite3_changes64(db_);
}

void SqliteBackend::checkParameterCount(sqlite3_stmt* st, int given)
{
    const int wanted = sqlite3_bind_parameter_count(st);
    if (wanted == given)
        return;
    WriteEngineLog(QStringLiteral("%1 statt %2 Werte in %3 bei: %4")
                       .arg(given)
                       .arg(wanted)
                       .arg(path_, QString::fromUtf8(sqlite3_sql(st))));
    throw EDatabaseError(QStringLiteral("Datenbankfehler: Die Anweisung erwartet %1 Werte, erhalten %2.")
                             .arg(wanted)
                             .arg(given),
        DbErrorCode::General);
}

// An empty table, or a column of nulls, gives a null and not 0. Rows added earlier in the open
// transaction count as well.
QVariant SqliteBackend::maxValue(const TableShape& shape, int col)
{
    // Asked for once per new record by the rules that number records.
    QString& sql = maxSql_[qMakePair(shape.serial, col)];
    if (sql.isEmpty())
        sql = QStringLiteral("SELECT max(%1) FROM %2")
                  .arg(SqlQuoted(shape.columns.value(col)), SqlQuoted(shape.sqlName));
    Stmt st(*this, sql);
    st.step();
    return column(st, 0);
}

// The field name is folded to lower case here and in setReservedId, so both meet the same row
// however the caller spells it. The table key is used as given.
qint64 SqliteBackend::reservedId(const QString& key, const QString& col)
{
    Stmt st(*this, QStringLiteral("SELECT \"last\" FROM \"__counters\" WHERE \"key\" = ? AND \"field\" = ?"));
    st.bindAll({key, col.toLower()});
    return st.step() ? sqlite3_column_int64(st, 0) : 0;
}

// REPLACE works through the primary key over table and field: an existing counter is overwritten,
// not doubled. The value is stored as it comes, even when it is lower than the one before.
void SqliteBackend::setReservedId(const QString& key, const QString& col, qint64 value)
{
    Stmt st(*this,
        QStringLiteral(
            "INSERT OR REPLACE INTO \"__counters\"(\"key\", \"field\", \"last\") VALUES(?, ?, ?)"));
    st.bindAll({key, col.toLower(), qlonglong(value)});
    st.step();
}

// Removes the counters of all fields of the table; reservedId then answers 0 for them.
void SqliteBackend::clearReservedIds(const QString& key)
{
    Stmt st(*this, QStringLiteral("DELETE FROM \"__counters\" WHERE \"key\" = ?"));
    bind(st, 1, key);
    st.step();
}
