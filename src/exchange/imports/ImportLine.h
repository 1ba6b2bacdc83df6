#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Splits one line of an import data file into its values. A separator inside delimiters
// belongs to the value; one leading and one trailing delimiter are removed from each value,
// doubled delimiters inside it stay. Without a delimiter (null QChar) nothing is quoted.
QStringList SplitImportLine(const QString& line, QChar delimiter, QChar separator);
