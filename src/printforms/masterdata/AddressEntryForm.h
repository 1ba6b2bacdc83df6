#pragma once

#include "printforms/frame/SimpleListReport.h"

#include <vector>

// The address book in its own order and selection with the entries of each address (journal,
// protocols) as rows below it: the captions "Datum", "Uhrzeit" and the form's own stand in the
// address row, each entry's row starts with its date and time.
ListForm AddressEntryForm(const char* reportName, std::vector<FormItem> captions, ListLinkedRows entries,
    const char* dateField, const char* timeField);
