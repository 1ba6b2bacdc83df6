#pragma once

#include <functional>

class DbLookupComboBox;
class QMenu;
class QWidget;
class Table;

// The partner row's fields of the bank name and code.
struct PartnerBankFields {
    const char* name = "K_Bankname";
    const char* code = "K_Blz";
};

// The bank code takes the name of its bank and the name takes its code, from the bank table's row
// of the value now in the partner row (the list's cursor may stand anywhere when the box is left).
void FillPartnerBankHalf(Table* partner, bool byName, const PartnerBankFields& fields);

// The bank lists of a customer, supplier or emergency-service row (bank name and code over the
// bank table): choosing one half fills in the other, and both lists' pop-up menu ("PopupBanken")
// offers a new bank entry unless menuOff is set. Returns the menu.
QMenu* WirePartnerBankLists(QWidget* owner, std::function<Table*()> partner, DbLookupComboBox* byName,
    DbLookupComboBox* byCode, const bool& menuOff, PartnerBankFields fields = {});
