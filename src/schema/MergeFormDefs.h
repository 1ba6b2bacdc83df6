#pragma once

#include <QString>

// Carries the user's own print-form variants (rows not protected) of the registry table in the
// source database into the freshly filled registry of the destination database. A row is
// appended only when the destination has no row of its number; its form type is derived from
// the number again (number div 100 * 100) and its selection group starts at 0. Returns the
// number of rows appended; 0 when the source has no such table. Engine errors reach the caller.
int MergeFormDefs(const QString& sourceDatabase, const QString& destDatabase, const QString& tableName);
