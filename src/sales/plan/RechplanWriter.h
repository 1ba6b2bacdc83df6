#pragma once

#include "accounts/billing/BillingDueTest.h"

#include <QDate>

#include <functional>
#include <memory>

class Table;
class Transaction;

// The sums of one plan row, gross.
struct RechplanAmounts {
    double templateSum = 0; // lines of the template
    double deliverySum = 0; // open automatic delivery notes
    double total = 0; // both, rounded to cents
    double alreadyInvoiced = 0; // R_Brutto of an invoice for the same event
};

// Where the quantity rule of the run gives a template line's quantity for the billing range.
using RechplanLineQuantity = std::function<double(const Table& templateLine)>;

// The tables of the run the plan reads for one billing event.
struct RechplanSource {
    const Table* templateHead = nullptr; // current row: the template
    Table* templateLines = nullptr; // index S_IRef
    Table* deliveryNotes = nullptr; // index R_IObjektNr
    Table* deliveryLines = nullptr; // index S_IRef
    RechplanLineQuantity quantity;
};

// Gross sums of one billing event, computed from the template and the object's open automatic
// delivery notes as the run would bill them (notes billed before are left out).
RechplanAmounts ComputeRechplanAmounts(
    int objektNr, const BillingEvent& event, const RechplanSource& source, double alreadyInvoiced);

// Fills Rechplan.DB during a plan run: the old plan goes, one row per billing event, the total
// row at the end. All of it is one transaction, so a run that fails or is cancelled leaves the
// previous plan as it was.
class RechplanWriter
{
public:
    explicit RechplanWriter(const QDate& today);
    ~RechplanWriter();
    RechplanWriter(const RechplanWriter&) = delete;
    RechplanWriter& operator=(const RechplanWriter&) = delete;

    // Opens the table and deletes its rows (not yet committed).
    void begin();
    // One plan row for the event of the current template; its amounts.
    RechplanAmounts writeRow(
        int objektNr, const BillingEvent& event, const RechplanSource& source, double alreadyInvoiced);
    // Appends the total row for the period asked for and commits; the gross total of the plan.
    double finish(const QDate& from, const QDate& to);

    int rowCount() const { return rows_; }

private:
    QDate today_;
    std::unique_ptr<Table> plan_;
    std::unique_ptr<Transaction> tx_;
    int rows_ = 0;
    double sumTemplates_ = 0;
    double sumDelivery_ = 0;
    double sumInvoiced_ = 0;
};
