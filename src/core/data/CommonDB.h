#pragma once

#include "core/base/DateValue.h"
#include "core/startup/ClientSession.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/NamedStatements.h"
#include "platform/db/store/Query.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/FieldTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <exception>
#include <functional>
#include <memory>

class Field;
class QObject;
class Table;

// The program's toolbox for tables and fields. CountDatabaseUsers (SessionRegistry.h) and
// GetSessionUserText (ClientSession.h) come with this header.

// ---- Field readers: the default when the field is absent or null, else its value ----
int FieldAsIntDef(const Field* field, int def);
QString FieldAsStrDef(const Field* field, const QString& def);
double FieldAsFloatDef(const Field* field, double def);
bool FieldAsBoolDef(const Field* field, bool def);
TDateTime FieldAsDateDef(const Field* field, TDateTime def);
TDateTime FieldAsTimeDef(const Field* field, TDateTime def);
// The same on a field of a table by name (absent when the table has no such field).
int FieldAsIntDef(const Table* table, const QString& fieldName, int def);
QString FieldAsStrDef(const Table* table, const QString& fieldName, const QString& def);
double FieldAsFloatDef(const Table* table, const QString& fieldName, double def);
bool FieldAsBoolDef(const Table* table, const QString& fieldName, bool def);
TDateTime FieldAsDateDef(const Table* table, const QString& fieldName, TDateTime def);

// ---- Filter texts ----
// Every value taken from a record or typed by the user enters a filter text through these two:
// the filter parser binds the constants, these make sure a value stays one constant.
// 'text' with every quote doubled.
QString QuoteFilterText(const QString& text);
// Field names compare without regard to case, as the engine does.
bool IsFieldName(const QString& name, const char* field);
// "[Field] = value" for a field of the given type; a field that is empty never passes. Text is
// compared exactly (with case; a value ending in '*' is not taken as a prefix). FilterNoRow when
// no stored value can equal the value: a null or empty value, an integer field and a value that
// is no whole number, a picture field. Throws EDatabaseError(BadFilter) for a field name that is
// not a plain name.
QString FilterEquals(const QString& fieldName, TFieldType type, const QVariant& value);
// The filter no row passes, on a plain field name.
QString FilterNoRow(const QString& fieldName);

// ---- Temporary-table routines ----
// Each works on a table object of its own, opened on the database (alias or folder) and table for
// the call and freed afterwards: it sees only stored rows and never moves a window's row. Values
// compare as values (5 equals an integer field holding 5); an empty field never matches.
// Writing routines run in one transaction. Open errors reach the caller.
int CountRecordsWhere(
    const QString& databaseName, const QString& tableName, const QString& fieldName, const QVariant& value);
int CountFilteredRecords(const QString& databaseName, const QString& tableName, const QString& filter);
// Deletes the rows passing the filter; a row another session holds is reported and left. Returns
// the number of delete attempts.
int DeleteFilteredRecords(const QString& databaseName, const QString& tableName, const QString& filter);
int DeleteFilteredRecordsOf(const Table& table, const QString& filter);
// Deletes the rows whose field equals the value; returns the number of deletions tried.
int DeleteRecordsWhere(
    const QString& databaseName, const QString& tableName, const QString& fieldName, const QVariant& value);
int DeleteRecordsWhereOf(const Table& table, const QString& fieldName, const QVariant& value);
// The same; the table object is freed by the routine whatever the owner.
inline int DeleteRecordsWhereOwned(const QString& databaseName, const QString& tableName,
    const QString& fieldName, const QVariant& value, QObject* /*owner*/)
{
    return DeleteRecordsWhere(databaseName, tableName, fieldName, value);
}
// Rewrites the field from the old to the new value in every row holding the old value, all or
// none; returns the number of rows rewritten (0 when both values are equal).
int ReplaceFieldValue(const QString& databaseName, const QString& tableName, const QString& fieldName,
    const QVariant& oldValue, const QVariant& newValue);
// Writes the value into the field of every row (of the rows passing the filter when it is not
// empty); returns the number of rows written.
int SetFieldAllRecords(const QString& databaseName, const QString& tableName, const QString& fieldName,
    const QString& filter, const QVariant& value);
// The smallest integer at or above start that no row holds in the field (gaps are filled).
int FirstFreeNumber(
    const QString& databaseName, const QString& tableName, const QString& fieldName, int start);
// True when a row holding the number belongs to another record than id.
bool IsDuplicateNumber(const QString& databaseName, const QString& tableName, const QString& numberField,
    const QString& idField, int number, int id);
bool RecordExistsInt(
    const QString& databaseName, const QString& tableName, const QString& fieldName, int value);
// Exactly that text, with case.
bool RecordExistsStr(
    const QString& databaseName, const QString& tableName, const QString& fieldName, const QString& value);
// Two fields joined by ";" holding both integers.
bool RecordExistsInt2(
    const QString& databaseName, const QString& tableName, const QString& fieldNames, int value1, int value2);
// The next internal id of the dataset's table: above every id stored or handed out before, also
// by other sessions (gaps are never reused). Asked for a new row that already holds the id drawn
// last for its table and not stored, that id again; a new row dropped unstored gives its id back
// while no later one was drawn.
int NextFreeID(const Table& dataSet, const QString& keyField);
int NextFreeID(const QString& databaseName, const QString& tableName, const QString& keyField);
// Gives the key field of the current (new) row the next internal id of its table.
void SetNextFreeID(Table& table, const QString& keyField);
// The filter of the rows whose fields hold the values (all of them), each through FilterEquals;
// false when no stored row can hold them (the filter then passes no row).
bool FieldsEqualFilter(
    const Table& table, const QStringList& fieldNames, const QVariantList& values, QString& filter);
// Opens the closed table object on the rows whose fields hold the values (all of them); false,
// and left closed, when no stored row can hold them: a null or empty value, or one its field type
// cannot hold, matches no row. Values enter the filter only through FilterEquals.
bool OpenStoredRows(Table& table, const QStringList& fieldNames, const QVariantList& values);
// OpenStoredRows on the first of the rows; false when there is none.
bool OpenFirstStoredRow(Table& table, const QStringList& fieldNames, const QVariantList& values);
// A new open table object owned by the caller; open errors reach the caller.
bool CreateOpenTable(std::unique_ptr<Table>& table, const QString& databaseName, const QString& tableName,
    const QString& indexName);

// ---- Small routines on open tables ----
// Puts the table into edit state unless it is editing or inserting; true when it is afterwards.
bool EnsureEditState(Table* table);
void RefreshIfActive(Table* table);
// Refreshes an open table in browse state; a table being edited or inserted is left alone.
void RefreshIfBrowsing(Table* table);
void FlushTable(Table* table);

// A write made while the user only browses (a value a rule keeps current on scroll): done only
// when the table is open in browse state on a row, not read-only (the user may change it), and
// neither the row nor the table is held by another session. Never raises: a refused or failed
// write is cancelled and gives false, so the scroll goes on. Not re-entered for the same table.
bool WriteOnScroll(Table& table, const std::function<void(Table&)>& write);
// WriteOnScroll of one field; nothing is written when the field holds the value already.
bool SetFieldOnScroll(Table& table, const QString& fieldName, const QVariant& value);

// Opens a closed table for the length of a call and closes it again on every way out; a table
// that was open stays open.
class ScopedTableOpen
{
public:
    explicit ScopedTableOpen(Table* table);
    ~ScopedTableOpen();
    ScopedTableOpen(const ScopedTableOpen&) = delete;
    ScopedTableOpen& operator=(const ScopedTableOpen&) = delete;
    bool openedHere() const { return openedHere_; }

private:
    Table* table_;
    bool openedHere_ = false;
};

// ---- Queries ----
// A new query on the database (alias or folder), not yet run; null when the name stands for no
// database. Never raises.
std::unique_ptr<Query> CreateQuery(const QString& databaseName) noexcept;
// Closes and frees the query; null is ignored, errors are swallowed.
void FreeQuery(std::unique_ptr<Query> query) noexcept;
// Runs a writing statement of the catalogue with its values on the database. 0 on success; on any
// error the error box "Fehler bei Ausführung von SQL-Anweisung:" with the reason on a new line
// (the statement itself goes to the log only) and -1. Never raises.
int ExecSQLStatement(
    NamedStatement statement, const QString& databaseName, const QVariantList& params = {}) noexcept;

// ---- Errors ----
// Another session holds the row or the table (edit, post or delete refused because of it).
bool IsLockError(const EDatabaseError& error);
// The German text of an engine or rule error, the text of any other exception.
QString ExceptionText(const std::exception& error);

// ---- Posting journal ----
// 0: outgoing invoices, 1: credit notes, 2: incoming invoices, anything else: no filter.
QString RAListeFilter(int scope);
// Asks for the period and the scope of a printed posting-journal list; true when the user chose a
// valid period and a scope. A negative scope given in becomes 0 without asking.
bool RAListeZeitraum(TDateTime& from, TDateTime& to, int& scope);
