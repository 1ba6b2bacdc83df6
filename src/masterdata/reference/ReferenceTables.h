#pragma once

#include "masterdata/reference/RefTableWindow.h"

// The small reference tables, each a configuration of TF_RefTable.
enum class ReferenceTable { Banken, Zahlbed, Zahlart, MengEinh, Krankenkasse, Kostart };

RefTableConfig ReferenceTableConfig(ReferenceTable table);

// Each shows its window modally; with append it starts on a new row, else on the last row.
void ShowBankenForm(bool append);
void ShowZahlbedForm(bool append);
void ShowZahlartForm(bool append);
void ShowMengEinhForm(bool append);
void ShowKrankenkasseForm(bool append);
// The cost types, with the rubric table open while the window is shown.
void ShowKostartForm();

// Configurations kept in files of their own.
RefTableConfig KrankenkasseConfig();
RefTableConfig KostartConfig();
