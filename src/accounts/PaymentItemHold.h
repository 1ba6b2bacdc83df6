#pragma once

#include <QString>

#include <functional>

class Table;

// A payment typed on an open item (a receivable or a payable) holds its item from its start ("+",
// Down on the last payment, Insert, typing into a stored payment) until it is posted or cancelled.
// The hold is the item's record lock, which every other workstation's archive move, deletion and
// booking asks; it is no edit of the list's row, which the list's own controls may end.
//
// A post or delete of the payment and the item's booking are one transaction, decided on the item
// as stored in it: a payment for an item that is gone meanwhile is refused whole (the typed payment
// is dropped, nothing is written), never booked without its item.
struct PaymentItemRules {
    // Throws when the user may not change payments.
    std::function<void()> requireRight;
    // In the transaction, the item checked, just before the payment is written or deleted.
    std::function<void(Table& payment)> beforeWrite;
    std::function<void(Table& payment)> beforeRemove;
    // In the transaction, after the payment is written or deleted: books it on the item as stored
    // (a cursor of its own on the item's row).
    std::function<void(Table& item)> book;
    // After the commit: what the window shows.
    std::function<void()> afterBook;
};

// Sets the payments' insert, edit, post, delete, cancel and error events and wraps their
// OnNewRecord (set it before); `items` is their master.
void AttachPaymentItemHold(Table& payments, Table& items, PaymentItemRules rules);

// The note on an item that left the open items at another workstation.
QString OpenItemGoneText(const QString& rgNr);
// The refusal of a payment whose item is gone.
QString PaymentItemGoneText(const QString& rgNr);
