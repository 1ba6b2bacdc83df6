#pragma once

#include <QString>

// Runs one definition of the general export: the rows of its source table (with its filter,
// through the engine's filter parser) into its output file, one line per row, the values of its
// lines in order. The file takes the place of an earlier export only when written whole. Tells the
// user the outcome; true when every row was written. writtenPath gets the real path of the file
// this run wrote, to show afterwards; it stays empty when nothing was written whole.
bool RunGeneralExport(const QString& databaseName, const QString& definitionsTable, const QString& linesTable,
    int ekId, QString* writtenPath = nullptr);
