#pragma once

#include "platform/db/values/FieldTypes.h"
#include "schema/TableCreation.h"

#include <QString>
#include <QVector>

// Copies every record of one table from the source database to the destination database (aliases
// or folders; the table has the same name on both sides). Fields are matched by name without case;
// a destination field the source lacks takes the value of a renamed old field (the rename table);
// an autoincrement destination field is numbered by the engine, an autoincrement source field
// keeps its stored number. For each destination field the callback runs first and the source value
// is copied after it, so a default stays only where the old table has no such field. The callback
// must give the same defaults for every record (it is asked once, on an empty record).
//
// The result is the number of records posted. A missing source table copies nothing and says
// nothing. A table that cannot be read or a record that cannot be posted (a key violation) stops
// the copy with the box "Fehler in Datenbank <table>" and a log line; failed is then set. A value
// that cannot be stored in its field leaves that field empty, the rest of the record is copied,
// and one box per table names each such field with the number of records concerned.
int CopyData(const QString& sourceDatabase, const QString& destDatabase, const QString& tableName,
    FieldDefaultsCallback fieldDefaults, bool* failed = nullptr);

// The source field whose value a destination field receives through the rename table when the
// source has no field of the destination's name: its index in sourceFields, or -1. Only the first
// pair whose new name matches counts.
int FindRenamedField(const QVector<TFieldDef>& sourceFields, const QString& destFieldName);

// Writes the count right-aligned in 8 characters into the progress list's counter panel.
void ShowCopyCounter(int count);
