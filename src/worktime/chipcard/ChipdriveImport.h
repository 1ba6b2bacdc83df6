#pragma once

#include "worktime/chipcard/ChipdriveFiles.h"

#include <QString>

#include <functional>

class TDataModule1;

// The import of one month of the chip-card system: each person's clocked times split over the
// tariff bands of the day into time records, plus the sick and holiday days on clocked days.
// Each person's month is one transaction: a fault in the person's files or a refused record
// leaves that person's records as they were.
class ChipdriveImport
{
public:
    using LogLine = std::function<void(const QString&)>;

    ChipdriveImport(TDataModule1& dm, const QString& folder, const TarifRefList& tarife, LogLine log);

    // Runs the month. Shows the messages of missing files and the notice at the end; false when
    // nothing could be imported (no person file, no person, faulty tariff bands).
    bool run(int year, int month);

    int recordsWritten() const { return written_; }
    int personsImported() const { return persons_; }
    int personsFailed() const { return failed_; }

    static QString HeadLine(); // "Datum       Pnr Objekt Dauer Zeitart"

private:
    struct Person;
    void importPerson(const ChipPerson& person, int year, int month);

    TDataModule1& dm_;
    QString folder_;
    TarifRefList tarife_;
    LogLine log_;
    QVector<ChipBand> bands_;
    QStringList holidayLines_;
    QStringList targetLines_;
    int written_ = 0;
    int persons_ = 0;
    int failed_ = 0;
};
