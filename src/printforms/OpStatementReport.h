#pragma once

#include "platform/report/ReportDesign.h"

#include <memory>

class Table;

// The open-item account statement of one customer (form type 68000) or one object (69000): the
// open items of the window's filter with net, VAT, gross, paid and open amount and their sums;
// the customer or object is that of the open item the window shows.
class OpStatementReport : public Report
{
public:
    explicit OpStatementReport(bool perCustomer);
    ~OpStatementReport() override;

    std::unique_ptr<Table> TabOP;

    // Prints or previews the statement; the table is closed afterwards, also after an error.
    void RunReport(bool preview);

private:
    void design(bool perCustomer);
    double sums_[5] = {};
};
