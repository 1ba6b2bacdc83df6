#pragma once

#include "masterdata/reference/RefTableWindow.h"

// "Mehrwertsteuer-Sätze": the VAT rates with their periods of validity (the data module's VAT
// table), a configuration of TF_RefTable.
RefTableConfig MwstFormConfig();
// Shows the window modally.
void ShowMwstForm();
// Double click in "Gueltig von" / "Gueltig bis": the calendar on the field's date; the row goes
// into edit state and takes the chosen date (keeps its date on cancel).
void PickMwstDate(TF_RefTable& window);
