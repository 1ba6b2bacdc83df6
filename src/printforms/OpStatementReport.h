#pragma once

#include <QString>

#include <memory>

class Report;

// The open-item account statement of one customer (form type 68000) or one object (69000): the
// open items of the window's filter with net, VAT, gross, paid and open amount and their sums;
// the customer or object is that of the open item the window shows.
std::unique_ptr<Report> CreateOpStatementReport(bool perCustomer);
void RunOpStatementReport(bool perCustomer, bool& busy, bool preview, const QString& layoutFile);
