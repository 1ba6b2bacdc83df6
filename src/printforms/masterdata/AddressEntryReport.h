#pragma once

#include "printforms/frame/SimpleListReport.h"

#include <QString>

class Table;

// The address book in its own order and selection with the entries of each address (journal,
// protocols) as rows below it; the captions "Datum" and "Uhrzeit" stand in the address row.
class AddressEntryReport : public SimpleListReport
{
public:
    explicit AddressEntryReport(const ListFormSpec& spec);

    void RunReport(bool preview);

protected:
    // The entries of the address from the table by the index, each with its date and time.
    Table* addEntries(
        const QString& table, const QString& index, const QString& dateField, const QString& timeField);

    Table* Protokoll = nullptr;
};

// The form spec of an address-entry list named reportName.
ListFormSpec AddressEntrySpec(const char* reportName);
