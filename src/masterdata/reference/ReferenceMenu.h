#pragma once

// The settings menu's items of the reference tables and the VAT rates.
void RegisterReferenceMenuActions();

// "Neuer Eintrag" of the bank lists in the customer and supplier windows: the bank window on a
// new row, after the right check of its menu item.
void NewBankEntry();
