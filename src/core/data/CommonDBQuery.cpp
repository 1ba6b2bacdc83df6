/*
 * Creates, frees and runs queries for callers that are to see no exception: failure becomes a null
 * query, silence, or an error box with -1.
 */
#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "platform/db/store/Query.h"
#include "platform/db/store/Session.h"
#include "platform/db/values/Errors.h"

#include <exception>
#include <memory>

std::unique_ptr<Query> CreateQuery(const QString& databaseName) noexcept
{
    try {
        if (databaseName.trimmed().isEmpty())
            return nullptr;
        Session::instance().resolveFolder(databaseName); // throws for a name that is no database
        return std::make_unique<Query>(databaseName);
    } catch (...) {
        return nullptr;
    }
}

void FreeQuery(std::unique_ptr<Query> query) noexcept
{
    if (!query)
        return;
    try {
        // The parameter owns the query and frees it on return, also when close throws.
        query->close();
    } catch (...) {
    }
}

int ExecSQLStatement(
    NamedStatement statement, const QString& databaseName, const QVariantList& params) noexcept
{
    QString reason;
    try {
        Query query(databaseName);
        query.setStatement(statement, params);
        query.execSQL();
        return 0;
    } catch (const std::exception& e) {
        reason = ExceptionText(e);
    } catch (...) {
        reason = QStringLiteral("Unbekannter Fehler");
    }
    // An exception leaving a noexcept function ends the program, so the box has a try of its own
    // and -1 is returned even when it cannot be shown.
    try {
        ShowErrorBox(QStringLiteral("Fehler bei Ausführung von SQL-Anweisung:\r") + reason);
    } catch (...) {
    }
    return -1;
}
