/*
 * Gives the program short calls for reading fields with a default, building filter texts, and
 * counting, finding, changing and deleting rows by table name. Most table routines open a Table
 * object of their own, so the caller's tables keep their row and filter. Search values go through
 * FieldsEqualFilter and FilterEquals, which write a condition suited to the field's type, and
 * OpenStoredRows opens the table with it or reports that no row can match. Changes to many rows
 * walk bookmarks inside one transaction. Ids come from the session's database object, and a
 * per-thread set keeps WriteOnScroll from entering itself.
 */
#include "core/data/CommonDB.h"

#include "core/base/Common.h"
#include "platform/db/locks/LockManager.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

// Marked as never returning, so FieldDefOf can end with this call instead of a return value.
[[noreturn]] void FieldNotFound(const QString& name)
{
    throw EDatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(name), DbErrorCode::FieldNotFound);
}

// Finds the definition without regard to case or outer blanks. Callers go on with def.name, the
// table's own spelling, not with the text they were given. It works on a table that is not open
// yet.
TFieldDef FieldDefOf(const Table& table, const QString& fieldName)
{
    const QString name = fieldName.trimmed();
    for (const TFieldDef& def : table.fieldDefs()) {
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            return def;
    }
    FieldNotFound(fieldName);
}

// A table object of its own on the database and table.
std::unique_ptr<Table> TempTable(const QString& databaseName, const QString& tableName)
{
    return std::make_unique<Table>(databaseName, tableName);
}

// A blank filter is not set at all, so the table shows every row. For DeleteFilteredRecords and
// SetFieldAllRecords that means the whole table is deleted or written.
void OpenFiltered(Table& table, const QString& filter)
{
    if (!filter.trimmed().isEmpty()) {
        table.setFilter(filter);
        table.setFiltered(true);
    }
    table.open();
}

// The rows the table shows, as bookmarks (the walk moves only this table object).
std::vector<TBookmark> Bookmarks(Table& table)
{
    std::vector<TBookmark> marks;
    marks.reserve(size_t(table.recordCount()));
    for (table.first(); !table.eof(); table.next())
        marks.push_back(table.getBookmark());
    return marks;
}

// Deletes the rows; a delete the engine refuses is reported with the table's name and passed
// over, a row deleted meanwhile silently. Returns the number of attempts.
int DeleteRows(Table& table)
{
    // The rows are listed before the first deletion, since deleting moves the cursor the walk
    // depends on.
    const std::vector<TBookmark> marks = Bookmarks(table);
    if (marks.empty())
        return 0;
    Transaction tx(table.database());
    int attempts = 0;
    for (TBookmark mark : marks) {
        if (!table.gotoBookmark(mark))
            continue; // gone meanwhile
        // Counts tries, not successes: of five rows, one gone before its turn and one refused, the
        // result is 4.
        ++attempts;
        try {
            table.deleteRecord();
        } catch (const EDatabaseError& e) {
            // The loop goes on after a refusal, and the other deletions are still committed. An
            // exception of another type leaves the function before the commit.
            if (e.code() != DbErrorCode::RecordDeleted)
                ShowErrorBox(table.tableName() + QStringLiteral(" : Fehler!\rMessage: ") + e.message());
        }
    }
    tx.commit();
    return attempts;
}

// Writes the value into the field of every row the table shows, all or none.
int WriteRows(Table& table, const QString& fieldName, const QVariant& value)
{
    // Listed first because a written row may drop out of the filter: when ReplaceFieldValue turns
    // 5 into 7, the row no longer fits "field = 5".
    const std::vector<TBookmark> marks = Bookmarks(table);
    if (marks.empty())
        return 0;
    // One field object serves all rows, as it works on the row the table stands on.
    Field* field = table.fieldByName(fieldName);
    Transaction tx(table.database());
    int written = 0;
    for (TBookmark mark : marks) {
        if (!table.gotoBookmark(mark))
            continue;
        // Errors of edit and post are not caught here: they leave before the commit, which is what
        // makes the run all or none. Rows gone meanwhile are only skipped and not counted.
        table.edit();
        field->setValue(value);
        table.post();
        ++written;
    }
    tx.commit();
    return written;
}

// The name is put between square brackets in a filter, so a bracket, quote or blank must not get
// in. Names with umlauts or a leading digit are refused too.
bool IsPlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// Format 'f' never gives an exponent. 2.5 becomes "2.500000000000000" and is cut to "2.5"; 100 is
// cut to "100." and then "100", where the loop ends because the point is gone, so the zeros before
// the point stay.
QString NumberText(double value)
{
    QString text = QString::number(value, 'f', 15);
    // The parser takes plain decimals; trailing zeros say nothing.
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text;
}

// Brings the kinds of date values to one type: a date gets midnight, a time gets the epoch day,
// and a number is read as a date value. A text gives an invalid result even if it looks like a
// number, and FilterEquals then matches no row.
QDateTime DateTimeOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(DateValueEpoch(), value.toTime());
    case QMetaType::QString:
        return {};
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? DateTimeFromDateValue(d) : QDateTime();
    }
    }
}

// A date, time or date-time value in the text form the filter compares.
QString DateTimeFilterText(TFieldType type, const QDateTime& dt)
{
    // The field's type decides, not the value's: a date field compared with a date-time drops the
    // time of day.
    if (type == ftDate)
        return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    if (type == ftTime)
        return dt.time().toString(QStringLiteral("HH:mm:ss.zzz"));
    return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss.zzz"));
}

// The tables WriteOnScroll is writing to at this moment on this thread, known by address. An entry
// must be taken out when the write ends, or that table would get no scroll writes any more.
thread_local QSet<const Table*> scrollWrites;

} // namespace

// ---- Field readers ----

int FieldAsIntDef(const Field* field, int def)
{
    // A missing field object and a null value both give the default. The readers by table and name
    // below rely on this: they pass a null pointer when there is no table or no such field.
    return field && !field->isNull() ? field->asInteger() : def;
}

QString FieldAsStrDef(const Field* field, const QString& def)
{
    return field && !field->isNull() ? field->asString() : def;
}

double FieldAsFloatDef(const Field* field, double def)
{
    return field && !field->isNull() ? field->asFloat() : def;
}

bool FieldAsBoolDef(const Field* field, bool def)
{
    return field && !field->isNull() ? field->asBoolean() : def;
}

TDateTime FieldAsDateDef(const Field* field, TDateTime def)
{
    // A TDateTime is handled as a plain number here, so the float reader serves for dates and
    // times.
    return FieldAsFloatDef(field, def);
}

TDateTime FieldAsTimeDef(const Field* field, TDateTime def)
{
    return FieldAsFloatDef(field, def);
}

int FieldAsIntDef(const Table* table, const QString& fieldName, int def)
{
    return FieldAsIntDef(table ? table->findField(fieldName) : nullptr, def);
}

QString FieldAsStrDef(const Table* table, const QString& fieldName, const QString& def)
{
    return FieldAsStrDef(table ? table->findField(fieldName) : nullptr, def);
}

double FieldAsFloatDef(const Table* table, const QString& fieldName, double def)
{
    return FieldAsFloatDef(table ? table->findField(fieldName) : nullptr, def);
}

bool FieldAsBoolDef(const Table* table, const QString& fieldName, bool def)
{
    return FieldAsBoolDef(table ? table->findField(fieldName) : nullptr, def);
}

TDateTime FieldAsDateDef(const Table* table, const QString& fieldName, TDateTime def)
{
    return FieldAsDateDef(table ? table->findField(fieldName) : nullptr, def);
}

// ---- Filter texts ----

bool IsFieldName(const QString& name, const char* field)
{
    return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0;
}

// Doubles each quote inside the text, so that it cannot end the constant early: it's becomes
// 'it''s'.
QString QuoteFilterText(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

// A condition that contradicts itself and so is false for every row. The text also serves as a
// mark: FieldsEqualFilter compares with it, so both sides must use the same spelling of the field
// name.
QString FilterNoRow(const QString& fieldName)
{
    const QString field = u'[' + fieldName + u']';
    return u'(' + field + QStringLiteral(" IS NULL AND ") + field + QStringLiteral(" IS NOT NULL)");
}

// Writes the value as a constant of the field's type. A value that does not fit the type gives the
// condition for no row instead of an error; only a name that is not plain throws.
QString FilterEquals(const QString& fieldName, TFieldType type, const QVariant& value)
{
    if (!IsPlainName(fieldName))
        throw EDatabaseError(
            QStringLiteral("Ungültiger Filter: kein Feldname „%1“.").arg(fieldName), DbErrorCode::BadFilter);
    // A value no stored value can equal matches no row (an empty filter would match every row).
    const QString noRow = FilterNoRow(fieldName);
    if (value.isNull() || !value.isValid())
        return noRow;
    const QString field = u'[' + fieldName + u']';
    QString constant;
    switch (type) {
    case ftString:
    case ftMemo:
    case ftFmtMemo: {
        const QString text = value.toString();
        // An empty search text finds nothing; it does not stand for rows whose field is empty.
        if (text.isEmpty())
            return noRow;
        constant = QuoteFilterText(text);
        // For "Mai*" the plain form would also find "Maier"; the two bounds find only the text
        // with the star itself.
        if (text.endsWith(u'*')) {
            // '=' would read the star as a prefix; the German order is total, so both bounds
            // together hold exactly this text.
            return u'(' + field + QStringLiteral(" >= ") + constant + QStringLiteral(" AND ") + field
                + QStringLiteral(" <= ") + constant + QStringLiteral(" AND ") + field
                + QStringLiteral(" IS NOT NULL)");
        }
        break;
    }
    case ftSmallint:
    case ftInteger:
    case ftAutoInc: {
        // Texts are trimmed first, so " 42 " finds 42. A fraction such as 4.5 is not rounded to a
        // neighbour but matches no row.
        bool ok = false;
        const double d = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                              : value.toDouble(&ok);
        if (!ok || !std::isfinite(d) || d != std::floor(d))
            return noRow;
        constant = QString::number(qint64(d));
        break;
    }
    case ftFloat:
    case ftCurrency: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return noRow;
        constant = NumberText(d);
        break;
    }
    // Any value that is not null converts to true or false, so this type has no further case for
    // no row.
    case ftBoolean:
        constant = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case ftDate:
    case ftTime:
    case ftDateTime: {
        const QDateTime dt = DateTimeOf(value);
        if (!dt.isValid())
            return noRow;
        constant = QuoteFilterText(DateTimeFilterText(type, dt));
        break;
    }
    case ftGraphic:
    case ftUnknown:
        return noRow;
    }
    // The second part keeps rows with a null field out, whatever the comparison makes of null.
    return u'(' + field + QStringLiteral(" = ") + constant + QStringLiteral(" AND ") + field
        + QStringLiteral(" IS NOT NULL)");
}

// ---- Temporary-table routines ----

int CountRecordsWhere(
    const QString& databaseName, const QString& tableName, const QString& fieldName, const QVariant& value)
{
    auto table = TempTable(databaseName, tableName);
    // When no stored value can match, the table is not even opened and the count is 0.
    return OpenStoredRows(*table, {fieldName}, {value}) ? table->recordCount() : 0;
}

int CountFilteredRecords(const QString& databaseName, const QString& tableName, const QString& filter)
{
    auto table = TempTable(databaseName, tableName);
    OpenFiltered(*table, filter);
    return table->recordCount();
}

int DeleteFilteredRecords(const QString& databaseName, const QString& tableName, const QString& filter)
{
    auto table = TempTable(databaseName, tableName);
    OpenFiltered(*table, filter);
    return DeleteRows(*table);
}

// Only the names are taken from the given table. Its filter and its current row play no part, so
// the filter text alone decides what is deleted.
int DeleteFilteredRecordsOf(const Table& table, const QString& filter)
{
    return DeleteFilteredRecords(table.databaseName(), table.tableName(), filter);
}

int DeleteRecordsWhere(
    const QString& databaseName, const QString& tableName, const QString& fieldName, const QVariant& value)
{
    auto table = TempTable(databaseName, tableName);
    return OpenStoredRows(*table, {fieldName}, {value}) ? DeleteRows(*table) : 0;
}

int DeleteRecordsWhereOf(const Table& table, const QString& fieldName, const QVariant& value)
{
    return DeleteRecordsWhere(table.databaseName(), table.tableName(), fieldName, value);
}

int ReplaceFieldValue(const QString& databaseName, const QString& tableName, const QString& fieldName,
    const QVariant& oldValue, const QVariant& newValue)
{
    // Equal values end here with 0, although rows may hold that value: the result counts rows
    // written. A null old value finds no row either, so this cannot fill empty fields.
    if (oldValue == newValue)
        return 0;
    auto table = TempTable(databaseName, tableName);
    return OpenStoredRows(*table, {fieldName}, {oldValue}) ? WriteRows(*table, fieldName, newValue) : 0;
}

int SetFieldAllRecords(const QString& databaseName, const QString& tableName, const QString& fieldName,
    const QString& filter, const QVariant& value)
{
    auto table = TempTable(databaseName, tableName);
    OpenFiltered(*table, filter);
    return WriteRows(*table, fieldName, value);
}

int FirstFreeNumber(
    const QString& databaseName, const QString& tableName, const QString& fieldName, int start)
{
    auto table = TempTable(databaseName, tableName);
    const TFieldDef def = FieldDefOf(*table, fieldName);
    table->setIndexFieldNames(def.name);
    table->open();
    // Wider than int, so counting past the largest int does not overflow: with 2147483647 as start
    // and already held, the candidate becomes 2147483648 and the check at the end throws.
    qint64 candidate = start;
    if (!table->isEmpty()) {
        // In number order from the start value: the first number not held is free.
        table->findNearest({start});
        const int column = table->fieldByName(def.name)->index();
        // Start 5 with 3, 5, 6, 6, 8 stored: 5 moves the candidate to 6, the first 6 to 7, the
        // second 6 lies below it and is skipped, 8 lies above it and ends the search, so 7 is
        // free. The walk needs the index order set above, since it stops at the first gap.
        for (int row = table->currentRow(); row >= 0 && row < table->rowCount(); ++row) {
            const QVariant v = table->valueAt(row, column);
            if (v.isNull())
                continue;
            const double held = v.toDouble();
            if (held < double(candidate))
                continue;
            if (held > double(candidate))
                break;
            ++candidate;
        }
    }
    if (candidate > std::numeric_limits<int>::max())
        throw EDatabaseError(QStringLiteral("Keine freie Nummer ab %1 in %2.").arg(start).arg(tableName),
            DbErrorCode::OutOfRange);
    return int(candidate);
}

// True when a row other than the one with this id holds the number. With 7 stored in the rows 3
// and 9, id 3 gives true; with 7 in row 3 alone it gives false. A null id in a row counts as 0.
bool IsDuplicateNumber(const QString& databaseName, const QString& tableName, const QString& numberField,
    const QString& idField, int number, int id)
{
    auto table = TempTable(databaseName, tableName);
    if (!OpenStoredRows(*table, {numberField}, {number}))
        return false;
    const int column = table->fieldByName(idField)->index();
    for (int row = 0; row < table->rowCount(); ++row) {
        const QVariant other = table->valueAt(row, column);
        if ((other.isNull() ? 0 : other.toInt()) != id)
            return true;
    }
    return false;
}

bool RecordExistsInt(
    const QString& databaseName, const QString& tableName, const QString& fieldName, int value)
{
    auto table = TempTable(databaseName, tableName);
    return OpenStoredRows(*table, {fieldName}, {value}) && !table->isEmpty();
}

bool RecordExistsStr(
    const QString& databaseName, const QString& tableName, const QString& fieldName, const QString& value)
{
    auto table = TempTable(databaseName, tableName);
    return OpenStoredRows(*table, {fieldName}, {value}) && !table->isEmpty();
}

bool RecordExistsInt2(
    const QString& databaseName, const QString& tableName, const QString& fieldNames, int value1, int value2)
{
    // Takes names such as "A;B"; empty parts are dropped, so a closing semicolon does no harm, and
    // blanks around a name are trimmed in FieldDefOf.
    const QStringList names = fieldNames.split(u';', Qt::SkipEmptyParts);
    if (names.size() != 2)
        throw EDatabaseError(QStringLiteral("Die Anzahl der Suchfelder und Suchwerte stimmt nicht überein"),
            DbErrorCode::General);
    auto table = TempTable(databaseName, tableName);
    return OpenStoredRows(*table, names, {value1, value2}) && !table->isEmpty();
}

// Joins one equality per field with AND. False when at least one of them can match no row, but the
// filter text is complete even then. A field without a value in the list counts as null and so
// matches nothing; an empty field list gives an empty filter, which shows every row.
bool FieldsEqualFilter(
    const Table& table, const QStringList& fieldNames, const QVariantList& values, QString& filter)
{
    QStringList conditions;
    bool canMatch = true;
    for (qsizetype i = 0; i < fieldNames.size(); ++i) {
        const TFieldDef def = FieldDefOf(table, fieldNames[i]);
        const QString condition = FilterEquals(def.name, def.type, values.value(i));
        canMatch = canMatch && condition != FilterNoRow(def.name);
        conditions << condition;
    }
    filter = conditions.join(QStringLiteral(" AND "));
    return canMatch;
}

// After false the table has not been opened, so callers must test the result before they read rows
// or counts.
bool OpenStoredRows(Table& table, const QStringList& fieldNames, const QVariantList& values)
{
    QString filter;
    if (!FieldsEqualFilter(table, fieldNames, values, filter))
        return false;
    OpenFiltered(table, filter);
    return true;
}

// False covers two states: the table was not opened, or it is open and empty.
bool OpenFirstStoredRow(Table& table, const QStringList& fieldNames, const QVariantList& values)
{
    if (!OpenStoredRows(table, fieldNames, values) || table.isEmpty())
        return false;
    table.first();
    return true;
}

int NextFreeID(const Table& dataSet, const QString& keyField)
{
    // Asked again for the same new row (a rule gave it its id, the window asks once more): the
    // row keeps the id drawn for it, as the highest stored id plus one would stay the same too.
    if (dataSet.isActive() && dataSet.state() == dsInsert) {
        const Field* key = dataSet.findField(keyField);
        const std::shared_ptr<Database> db = dataSet.database();
        if (key && !key->isNull() && db) {
            const qint64 held = key->value().toLongLong();
            // The held id is kept only if it was the last one drawn for this table and is not
            // stored yet. With 57 drawn for the new row, asking again gives 57 and not 58; an id
            // that came from elsewhere, or that a stored row has, leads to a new draw.
            if (held > 0 && held == db->lastDrawnId(dataSet.tableName(), keyField)
                && !RecordExistsInt(dataSet.databaseName(), dataSet.tableName(), keyField, int(held)))
                return int(held);
        }
    }
    return NextFreeID(dataSet.databaseName(), dataSet.tableName(), keyField);
}

int NextFreeID(const QString& databaseName, const QString& tableName, const QString& keyField)
{
    const qint64 id = Session::instance().database(databaseName)->nextFreeId(tableName, keyField);
    // Ids are drawn in 64 bits but used as int; a larger one is refused here, as the conversion
    // would change it.
    if (id > std::numeric_limits<int>::max())
        throw EDatabaseError(
            QStringLiteral("Keine freie ID mehr in %1.").arg(tableName), DbErrorCode::OutOfRange);
    return int(id);
}

void SetNextFreeID(Table& table, const QString& keyField)
{
    table.fieldByName(keyField)->setAsInteger(NextFreeID(table, keyField));
}

// The result is always true; a failure comes as an exception, and the caller's pointer then
// already holds the new table object. The index has to be chosen before opening.
bool CreateOpenTable(std::unique_ptr<Table>& table, const QString& databaseName, const QString& tableName,
    const QString& indexName)
{
    table = TempTable(databaseName, tableName);
    if (!indexName.isEmpty())
        table->setIndexName(indexName);
    table->open();
    return true;
}

// ---- Small routines on open tables ----

bool EnsureEditState(Table* table)
{
    // A row being inserted is left in that state, since it can take values as it is. The table
    // must not be null here.
    if (table->state() != dsEdit && table->state() != dsInsert)
        table->edit();
    return table->state() == dsEdit || table->state() == dsInsert;
}

void RefreshIfActive(Table* table)
{
    if (table && table->isActive())
        table->refresh();
}

// Unlike RefreshIfActive, this leaves a table alone while a row is being edited or inserted, so
// its unsaved input is not disturbed.
void RefreshIfBrowsing(Table* table)
{
    if (table && table->isActive() && table->state() == dsBrowse)
        table->refresh();
}

void FlushTable(Table* table)
{
    table->flush();
}

// Writes to the current row while the user only moves through the table, if that can be done
// without getting in the way. It answers false instead of raising an error when the table is
// closed, empty, read-only or being edited, when another session has locked it, or when the write
// fails.
bool WriteOnScroll(Table& table, const std::function<void(Table&)>& write)
{
    if (!table.isActive() || table.state() != dsBrowse || table.isReadOnly() || table.isEmpty())
        return false;
    // Posting can set off the scroll handling again, which would call this for the same table; the
    // inner call ends here.
    if (scrollWrites.contains(&table))
        return false;
    scrollWrites.insert(&table);
    bool written = false;
    try {
        const auto db = table.database();
        if (db && !LockManager::instance().isTableLockedByOther(db->folder(), table.tableName(), true)) {
            table.edit(); // refused while another session edits the row
            write(table);
            table.post();
            written = true;
        }
    } catch (...) {
        // A scroll never fails because of this write.
        try {
            table.cancel();
        } catch (...) {
        }
    }
    // Reached on every path, because both handlers above swallow all exceptions.
    scrollWrites.remove(&table);
    return written;
}

bool SetFieldOnScroll(Table& table, const QString& fieldName, const QVariant& value)
{
    const Field* field = table.findField(fieldName);
    // An unchanged value is not written again, or every scroll would change the row. A null field
    // is always written.
    if (!field || (!field->isNull() && field->value() == value))
        return false;
    return WriteOnScroll(table, [&](Table& t) { t.fieldByName(fieldName)->setValue(value); });
}

// Opens the table only if it is closed and remembers that, so a table the caller had open stays
// open afterwards. The table must not be null and must outlive this object.
ScopedTableOpen::ScopedTableOpen(Table* table)
    : table_(table)
{
    if (!table_->isActive()) {
        table_->open();
        openedHere_ = true;
    }
}

ScopedTableOpen::~ScopedTableOpen()
{
    if (!openedHere_)
        return;
    try {
        table_->close();
    } catch (...) {
        // Closing after the call must not hide the call's own result or error.
    }
}

// ---- Errors ----

bool IsLockError(const EDatabaseError& error)
{
    return error.code() == DbErrorCode::RecordLocked || error.code() == DbErrorCode::TableLocked
        || error.code() == DbErrorCode::Busy;
}

QString ExceptionText(const std::exception& error)
{
    // Database errors carry their text as a QString already; for other exceptions the bytes of
    // what() are read as UTF-8.
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&error))
        return db->message();
    return QString::fromUtf8(error.what());
}

// ---- Posting journal ----

QString RAListeFilter(int scope)
{
    // The scope is a choice, not the stored value: 1 selects the rows with 2, and 2 those with 1
    // or 3. Another number gives an empty filter, which restricts nothing.
    switch (scope) {
    case 0:
        return QStringLiteral("R_Satzart=0");
    case 1:
        return QStringLiteral("R_Satzart=2");
    case 2:
        return QStringLiteral("(R_Satzart=1) OR (R_SatzArt=3)");
    default:
        return {};
    }
}
