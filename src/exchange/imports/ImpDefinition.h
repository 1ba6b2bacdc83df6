#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// An import definition (".imp"): which column title or constant feeds which field, and the
// delimiter, separator and data file of the run. Nothing is trimmed: blanks belong to names
// and titles, and field names keep their letter case.
struct ImpEntry {
    QString field;
    QString source; // a column title, or "&" and a constant
};

struct ImpDefinition {
    QList<ImpEntry> entries; // in file order; a later entry of a field overrides an earlier one
    bool hasDelimiter = true;
    QChar delimiter = QLatin1Char('"');
    QChar separator = QLatin1Char(';');
    QString dataFile; // "SFILE": empty keeps the run's default
};

// Reads one line into the definition (entry lines, the keys DELIM, SEPAR and SFILE).
void ReadImpLine(ImpDefinition& definition, const QString& line);
ImpDefinition ParseImpDefinition(const QStringList& lines);
