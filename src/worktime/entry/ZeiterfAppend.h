#pragma once

#include <QDate>
#include <QString>

class Field;
class Table;

// One time record as the imports write it.
struct ZeitRecord {
    QDate date;
    int personalNr = 0;
    int objektNr = 0;
    int kind = 1;
    double hours = 0;
    double rate = 0; // Z_EkPreis
    int kostart = 0;
    QString text;
};

// Appends and posts the record through the cursor (and so through its rules) under the id, or the
// next free one when id is 0. A refused record is cancelled and its error reaches the caller.
void AppendZeitRecord(Table& zeiterf, const ZeitRecord& record, int id = 0);

// The same for many records through one open cursor, whose fields are looked up once.
class ZeitRecordWriter
{
public:
    explicit ZeitRecordWriter(Table& zeiterf);
    void append(const ZeitRecord& record, int id = 0);

private:
    Table& table_;
    Field* id_;
    Field* datum_;
    Field* persNr_;
    Field* stunden_;
    Field* objNr_;
    Field* art_;
    Field* text_;
    Field* ekPreis_;
    Field* kostart_;
    Field* kostId_;
};

// Deletes every record dated from..to (all employees) through the cursor's rules, so their cost
// bookings are cancelled and their months recomputed. Returns the number deleted.
int DeleteZeiterfRange(Table& zeiterf, const QDate& from, const QDate& to);
