#pragma once

#include "platform/db/values/FieldTypes.h"

#include <QString>

class Table;

// The rules of the general export's window, without widgets.

// "Text", "Datum", "- Memo", ... by the field type, as the field list shows it.
QString GeneralFieldTypeText(TFieldType type);
// "Kunden.DB" for the table list: file name, ".", the extension in upper case.
QString GeneralTableListName(const QString& tableName);

// Fills a new definition (the table in insert state): id, separator, delimiter, table, name and
// output file in the client's import/export folder.
void InitGeneralDefinition(Table& definitions, const QString& databaseName, const QString& tableName);

// Appends a line for the field to the current definition (lines as its detail). False, after the
// message, when the definition is of another table.
bool AddGeneralExportLine(Table& definitions, Table& lines, const QString& databaseName,
    const QString& tableName, const QString& fieldName, TFieldType fieldType);

// Exchanges ES_Sort of the current line with the line before (up) or after it; the moved line
// stays current. Nothing happens at the first or last line. One transaction.
void MoveGeneralExportLine(Table& lines, bool up);

// Deletes the definition's lines, then the definition, in one transaction.
void DeleteGeneralDefinition(Table& definitions, Table& lines);
