#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Splits one record of an import data file into its values. A separator inside delimiters
// belongs to the value; one leading and one trailing delimiter are removed from each value, and in
// a value so delimited a doubled delimiter stands for one (as the exports write it). Without a
// delimiter (null QChar) nothing is quoted.
QStringList SplitImportLine(const QString& line, QChar delimiter, QChar separator);

// The records of a data file's text: its lines, but a line end inside delimiters belongs to the
// value and stays as written. A final line end starts no new record.
QStringList SplitImportRecords(const QString& text, QChar delimiter);
