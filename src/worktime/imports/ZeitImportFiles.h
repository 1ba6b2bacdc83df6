#pragma once

#include <QChar>
#include <QDate>
#include <QString>

class TDataModule1;

// The text-file imports of time records: Zeiterf.dat (one month, one record per line) and
// Zewtag.dat (a weekly pattern written for every matching weekday of a period). Each run is one
// transaction: a stop, a refused record or an error leaves the working time as it was.

// One data line: the first field is the day of the month (Zeiterf.dat) or the weekday
// (Zewtag.dat). An integer field without its ";" reads -1, an invalid one 0; hours and amount
// the same as numbers.
struct ZeitImportLine {
    int key = 0;
    int personalNr = 0;
    int objektNr = 0;
    int kind = 0;
    double hours = 0;
    double amount = 0;
    QString text;
};
ZeitImportLine ParseZeitImportLine(const QString& line, QChar decimalSeparator);

// The header of Zeiterf.dat: characters 1-4 the year, 5 a separator, the rest the month. Valid
// only with a year above 0 and a month from 1 to 12.
struct ZeitImportMonth {
    int year = 0;
    int month = 0;
    bool valid() const { return year > 0 && month >= 1 && month <= 12; }
};
ZeitImportMonth ParseZeitImportHeader(const QString& line);

QString ZeiterfDatFileName(); // "Zeiterf.dat"
QString ZewtagDatFileName(); // "Zewtag.dat"

struct ZeitImportResult {
    bool ran = false; // false when the file was missing, empty or its header wrong
    bool committed = false; // false after a stop or an error: nothing was changed
    int written = 0;
};

// Imports Zeiterf.dat; deleteExisting removes every record of the file's month first.
ZeitImportResult ImportZeiterfDat(TDataModule1& dm, const QString& path, bool deleteExisting);
// Imports Zewtag.dat for every day from..to; deleteExisting removes every record of the period first.
ZeitImportResult ImportZewtagDat(
    TDataModule1& dm, const QString& path, const QDate& from, const QDate& to, bool deleteExisting);
