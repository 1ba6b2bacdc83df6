/*
 * Takes a file through stages, each able to end the check with its own fault: plain file, open,
 * collation, catalogue query, integrity check. The collation must be registered before the
 * integrity check, which walks indexes ordered by it. The connection is declared before both
 * statements, so on every return they are finalized before it closes.
 */
#include "platform/db/store/DatabaseFileCheck.h"

#include "platform/db/store/GermanCollation.h"
#include "platform/db/values/Errors.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace
{

// Closes the connection however the check ends.
struct Connection {
    sqlite3* db = nullptr;
    // SQLite can hand back a handle even when opening fails, so the close is due then too; on null
    // it does nothing.
    ~Connection() { sqlite3_close_v2(db); }
};

struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

int onProgress(void* idle)
{
    (*static_cast<const std::function<void()>*>(idle))();
    // A nonzero result would interrupt the running statement.
    return 0;
}

QString errorOf(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
}

} // namespace

DatabaseFileFault CheckDatabaseFile(
    const QString& filePath, const std::function<void()>& idle, QString* detail)
{
    const QFileInfo fi(filePath);
    // isFile() follows links, so a link to a regular file has to be turned away separately.
    if (!fi.isFile() || fi.isSymLink())
        return DatabaseFileFault::Missing;
    const auto fail = [detail](DatabaseFileFault fault, const QString& why) {
        if (detail)
            *detail = why;
        return fault;
    };
    Connection c;
    if (sqlite3_open_v2(
            filePath.toUtf8().constData(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        return fail(DatabaseFileFault::NotOpening, errorOf(c.db));
    try {
        // The indexes of text fields are ordered by it; the check compares them.
        RegisterGermanCollation(c.db);
    } catch (const EDatabaseError& e) {
        return fail(DatabaseFileFault::NotOpening, e.message());
    }
    if (idle)
        sqlite3_progress_handler(c.db, 100000, onProgress, const_cast<std::function<void()>*>(&idle));

    Statement catalogue;
    // count(*) yields a row even for an empty catalogue, so anything else means the table is
    // absent or unreadable.
    if (sqlite3_prepare_v2(c.db, "SELECT count(*) FROM \"__tables\"", -1, &catalogue.st, nullptr) != SQLITE_OK
        || sqlite3_step(catalogue.st) != SQLITE_ROW)
        return fail(DatabaseFileFault::NotOpening, errorOf(c.db));

    Statement check;
    if (sqlite3_prepare_v2(c.db, "PRAGMA integrity_check", -1, &check.st, nullptr) != SQLITE_OK)
        return fail(DatabaseFileFault::NotOpening, errorOf(c.db));
    QString findings;
    int rc = SQLITE_ROW;
    // A sound file gives the single row "ok"; otherwise each row is a finding, joined by line
    // breaks.
    while ((rc = sqlite3_step(check.st)) == SQLITE_ROW) {
        const QString line
            = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.st, 0)));
        if (line != QLatin1String("ok"))
            findings += (findings.isEmpty() ? QString() : QStringLiteral("\n")) + line;
    }
    // An error ends the loop as well, and without this test a check that broke off early would
    // pass as having no findings.
    if (rc != SQLITE_DONE)
        return fail(DatabaseFileFault::Damaged, errorOf(c.db));
    if (!findings.isEmpty())
        return fail(DatabaseFileFault::Damaged, findings);
    return DatabaseFileFault::None;
}
