#pragma once

#include <functional>

class DbLookupComboBox;
class QMenu;
class QWidget;
class Table;

// The bank lists of a customer or supplier row (K_Bankname, K_Blz over the bank table): choosing
// one half fills in the other, and both lists' pop-up menu ("PopupBanken") offers a new bank
// entry unless menuOff is set. Returns the menu.
QMenu* WirePartnerBankLists(QWidget* owner, std::function<Table*()> partner, DbLookupComboBox* byName,
    DbLookupComboBox* byCode, const bool& menuOff);
