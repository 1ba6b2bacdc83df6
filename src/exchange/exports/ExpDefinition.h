#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// An export definition (".exp"): the ordered entries A "=" B ">" C, trimmed, and the
// delimiter, separator, output file and header switch of the run.
struct ExpEntry {
    QString a; // a field name (any letter case) or a keyword
    QString b; // column title, or the keyword's argument
    QString c; // format, or the keyword's argument
};

struct ExpDefinition {
    QList<ExpEntry> entries; // only those with A and B, in file order
    bool hasDelimiter = true;
    QChar delimiter = QLatin1Char('"');
    QChar separator = QLatin1Char(';');
    QString dataFile; // "SFILE": empty keeps the run's default
    bool header = true;
};

// False for an entry whose format (each "|" part of C) is wider than MaxFormatWidth; the entry
// is not taken.
bool ReadExpLine(ExpDefinition& definition, const QString& line);
ExpDefinition ParseExpDefinition(const QStringList& lines);
