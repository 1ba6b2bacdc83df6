#pragma once

#include <QString>
#include <QStringList>

// The program's SQL statements beyond the table layer, each known by a name. Callers pick a
// statement and hand over its values; the text never leaves the engine and every value is a
// bound parameter, converted as the field of the statement's table it stands for.
enum class NamedStatement {
    RechKopfMarkAll, // R_Selected := value on every invoice header
    RechKopfMarkManual, // ... on the headers without a repeat interval
    RechKopfMarkRecurring, // ... on the headers of recurring invoices
    RechKopfMarkNumber, // R_Selected := value on the header whose R_Nr is the second value
    RechKopfMarkedNumbers, // R_Nr of the headers whose R_Selected is the value, in number order
    OERKopfBalances, // R_KundenNr, O_ZahlSumme, R_Brutto of every open payable, in id order
    PlanCheckObjects, // O_Nr of every object, in number order
    PlanCheckServices, // TS_Objekt, TS_Taetigkeit, TS_Wtag, TS_ServiceID of every object service, by object
    PlanCheckAssignments, // TO_Objekt, TO_TourNr of every tour assignment, by object
    ZeiterfMonthRows, // Z_PersNr, Z_Art, Z_Stunden, Z_EkPreis of the time records dated from the first to
                      // the second value or without a date
};

struct NamedStatementDef {
    NamedStatement id;
    const char* name; // for the log
    const char* table; // the one table it reads or writes
    bool writes;
    const char* sql; // plain SQL, one '?' per value
    const char* paramFields; // ';'-list: the field of `table` each value is converted as
};

const NamedStatementDef& StatementDef(NamedStatement statement);
QString StatementName(NamedStatement statement);
QString StatementText(NamedStatement statement);
QStringList StatementParamFields(NamedStatement statement);
