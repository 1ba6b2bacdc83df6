#pragma once

#include "platform/db/values/FieldTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class Database;
class Table;

// The table work of the reorganisation window, without widgets.

// One command of the index-repair menu: its caption and its tables in processing order.
struct ReindexGroup {
    QString caption;
    QStringList tables;
};
const QList<ReindexGroup>& ReindexGroups();

// The indexes a repaired table gets: those of its definition in the table catalogue, primary
// index first, so the sort orders the windows ask for exist afterwards. Throws EDatabaseError for
// a table the catalogue does not know.
QVector<TIndexDef> ReorgIndexList(const QString& tableName);

// Drops every index of the table, the primary one included, from file and catalogue.
void DeleteIndexFiles(Database& db, const QString& tableName);

// Replaces the table's indexes by the list, all or nothing: when an index cannot be added (a
// field the table lacks, a unique index over duplicate values) the table keeps the indexes it
// had, failedIndex names the index and errorText holds the engine's message. The table should be
// open exclusively by the caller, so no other workstation reads through a half-built index set.
bool ReplaceTableIndexes(Database& db, const QString& tableName, const QVector<TIndexDef>& indexList,
    QString* failedIndex = nullptr, QString* errorText = nullptr);

// Gives the space of deleted rows back. Each table is opened exclusively first (so no other
// workstation uses it); the database file they live in is then packed as a whole. Every table is
// closed again and its exclusive flag cleared, also after an error; engine errors reach the
// caller. Rows are never touched.
void PackTables(const QList<Table*>& tables);
