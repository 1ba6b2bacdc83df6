#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>

class Table;

// One execution of a service that enters a control report.
struct BerichtExecution {
    int objektNr = 0;
    int taetigNr = 0;
    int modus = 1; // the object's report mode; 3 writes one line per execution
    int state = 4; // 2 skipped, 4 done
    QDate tourDate; // the execution's day (the period of the head follows it)
    QDate printDate;
    int tourNr = 0;
    int persNr = 0;
    int kunde = 0;
    int rueckstand = 0;
    QString zusatzText; // cut to the line's 40 characters
    QVariant tourText;
    QVariant kontrollText;
    // A counted line takes this execution's day, tour and texts too (the immediate completion);
    // otherwise it keeps those of the execution that made it.
    bool refillCountedLine = false;
};

// Books executions into the working report tables: the head of the object and print date is made
// when missing, a line is counted (modes 1 and 2, same service) or appended, and the head's
// period and line count follow. The caller holds the transaction; heads and lines are looked up
// in the rows as stored inside it.
class BerichtBooking
{
public:
    BerichtBooking();
    ~BerichtBooking();
    BerichtBooking(const BerichtBooking&) = delete;
    BerichtBooking& operator=(const BerichtBooking&) = delete;

    // True when a new line was written, false when an existing one was counted.
    bool book(const BerichtExecution& e);

private:
    // The stored head of the execution's object and print date, opened on `stored`, else a new
    // one appended through the booking's own cursor.
    Table& storedOrNewHead(Table& stored, const BerichtExecution& e);
    std::unique_ptr<Table> heads_;
    std::unique_ptr<Table> lines_;
};
