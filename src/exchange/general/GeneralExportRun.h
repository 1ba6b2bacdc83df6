#pragma once

#include <QString>

// Runs one definition of the general export: the rows of its source table (with its filter,
// through the engine's filter parser) into its output file, one line per row, the values of its
// lines in order. Tells the user the outcome; true when every row was written. writtenPath gets
// the file to show afterwards: the real path of the output file once it is decided on, empty when
// the user refused it, the path as written when the run ended before; it is read back without
// following a link.
bool RunGeneralExport(const QString& databaseName, const QString& definitionsTable, const QString& linesTable,
    int ekId, QString* writtenPath = nullptr);
