/*
 * Holds one catalogue statement with its values and, after open, a complete copy of the rows it
 * read. A caller sets the statement, then either opens it and steps through the copy until eof, or
 * executes it for a count of changed rows. The database is fetched through the Session at each run
 * and not kept, so the typed readers work on the copy alone.
 */
#include "platform/db/store/Query.h"

#include "platform/db/store/Database.h"
#include "platform/db/store/EngineLog.h"
#include "platform/db/store/Session.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/StoredValue.h"

Query::Query(const QString& databaseName)
    : databaseName_(databaseName)
{
}

// Fails before any lookup when no statement was set, since statement_ then holds just its default
// enumerator. A failed lookup is logged here and thrown on unchanged.
std::shared_ptr<Database> Query::database() const
{
    if (!hasStatement_)
        throw EDatabaseError(QStringLiteral("Keine SQL-Anweisung angegeben."), DbErrorCode::General);
    try {
        return Session::instance().database(databaseName_);
    } catch (const EDatabaseError& e) {
        // The database logs what fails inside it; this one never got there.
        WriteEngineLog(
            QStringLiteral("Anweisung %1 auf %2 fehlgeschlagen (%3) bei: %4")
                .arg(StatementName(statement_), databaseName_, e.message(), StatementText(statement_)));
        throw;
    }
}

void Query::setStatement(NamedStatement statement, const QVariantList& params)
{
    close();
    statement_ = statement;
    params_ = params;
    hasStatement_ = true;
}

// Closing first means that a lookup or read that throws leaves the query inactive and empty, not
// showing the rows of an earlier run.
void Query::open()
{
    close();
    rows_ = database()->selectStatement(statement_, params_);
    pos_ = 0;
    active_ = true;
}

qint64 Query::execSQL()
{
    close();
    return database()->executeStatement(statement_, params_);
}

void Query::close()
{
    active_ = false;
    rows_ = StatementRows();
    pos_ = 0;
}

// Stops one past the last row: with 3 rows pos_ goes 0, 1, 2, 3, and eof holds at 3. Further calls
// change nothing.
void Query::next()
{
    if (pos_ < recordCount())
        ++pos_;
}

int Query::column(const QString& name) const
{
    for (int i = 0; i < rows_.columns.size(); ++i) {
        if (rows_.columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Prefers the type delivered with the column. Otherwise the current row's value decides, so the
// answer for a computed column can differ from row to row, and a null there counts as ftString.
TFieldType Query::typeOf(int column) const
{
    const TFieldType type = rows_.types.value(column, ftUnknown);
    if (type != ftUnknown)
        return type;
    // A computed column: typed by what the store holds.
    const QVariant v = rows_.rows.value(pos_).value(column);
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return ftInteger;
    case QMetaType::Double:
        return ftFloat;
    case QMetaType::QByteArray:
        return ftGraphic;
    default:
        return ftString;
    }
}

// The name is checked before the row, so an unknown column is reported as such even at eof. After
// close the column list is empty too, and every name is unknown.
QVariant Query::value(const QString& name) const
{
    const int c = column(name);
    if (c < 0)
        ThrowFieldNotFound(name);
    if (eof())
        throw EDatabaseError(QStringLiteral("Die Abfrage steht auf keinem Datensatz."), DbErrorCode::General);
    return rows_.rows[pos_][c];
}

QString Query::asString(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QString() : FieldValueText(typeOf(column(name)), v);
}

// Text that is no number also gives 0, so a caller who must tell it from a real 0 has to look at
// value().
qint64 Query::asInteger(const QString& name) const
{
    return value(name).toLongLong();
}

double Query::asFloat(const QString& name) const
{
    return value(name).toDouble();
}

bool Query::asBoolean(const QString& name) const
{
    return value(name).toBool();
}

QDate Query::asDate(const QString& name) const
{
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}
