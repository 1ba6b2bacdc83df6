#pragma once

#include "worktime/chipcard/ChipdriveFiles.h"

#include <QString>

#include <functional>

class TDataModule1;

// The import of one month of the chip-card system: each person's clocked times split over the
// tariff bands of the day into time records, plus the sick and holiday days on clocked days.
// The month is one transaction: a person whose files are faulty is passed over (with an error
// naming file and line) before anything of his is written; a refused record or a database error
// leaves every record as it was.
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
    struct RunState;
    void importPerson(RunState& run, const ChipPerson& person, int year, int month);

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
    int currentPerson_ = 0;
};
