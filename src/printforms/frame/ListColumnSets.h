#pragma once

#include "printforms/frame/SimpleListReport.h"

#include <vector>

// The columns of the address lists: number, search key, street, postcode, town and telephone
// printed, the other address fields switched off.
std::vector<ListColumn> AddressColumns();
// The columns of the customer and supplier lists, with the supplier's cost centres, ledger account
// and own customer number in the supplier list.
std::vector<ListColumn> CustomerColumns(bool suppliers);
