#pragma once

#include "platform/report/ReportDesign.h"
#include "printforms/frame/AmountListParts.h"
#include "printforms/frame/ReportFormDesign.h"

#include <QString>

#include <memory>
#include <span>
#include <vector>

class Table;

// The lists of the open-receivables and open-payables windows are one design; a form differs only
// in its data (OpenItemFormSpec): the side, what the body lists, the heading and summary bands and
// the amounts it sums. Every form ends with "Seite" and the page number in its page footer.

enum class OpenItemSide {
    Receivables, // OpKopf.DB and OPZahl.db, the open items of the window's filter
    Payables, // OERkopf.DB and ERZahl.db, the filter text of the caller; margins 20 mm top, 15 mm bottom
};

enum class OpenItemBody {
    List, // the items in the window's order with their amount columns
    Statement, // the items with their amount columns in date order
    Payments, // the payments of the item the window shows
};

struct OpenItemFormSpec {
    const char* reportName;
    const char* jobTitle;
    OpenItemSide side;
    OpenItemBody body;
    std::span<const FormBand> heading; // the bands before the body; data texts read the shown item
    const char* columnBand; // the body's column header
    FormBand summary; // data texts read the shown item
    std::span<const AmountColumn> columns = {}; // List and Statement
    std::span<const AmountColumn> moreColumns = {}; // placed after columns
    std::span<const PrintedSum> sums = {};
    bool firstPageHeader = true;
    const char* dateElement = "QRDatum"; // prints the date and time of the print
    double columnBandHeight = 6;
    bool paymentsUnderItems = false; // List: each item's payments below it
};

class OpenItemForm : public Report
{
public:
    explicit OpenItemForm(const OpenItemFormSpec& spec);
    ~OpenItemForm() override;

    std::unique_ptr<Table> TabOP; // the items (List, Statement)
    std::unique_ptr<Table> TabZahl; // the payments (Payments, List with payments under the items)

    // Prints or previews; the tables are closed afterwards, also after an error. The filter text
    // applies to payables; a list shows the range and, when given, the title.
    void RunReport(const QString& filter, const QString& title, const QString& rangeText, bool preview);

private:
    void design();
    void placePaymentsUnderItems(FormDesigner& d, ReportBand* header, ReportBand* rows);

    const OpenItemFormSpec& spec_;
    Table* shown_ = nullptr; // the item the window shows
    std::vector<double> sums_;
};

// Parts the forms of both sides share: the company's list heading alone on the page header, and the
// sums of the lists (gross, payments, open) and of the statements (net and VAT too).
extern const FormItem kOpenItemCompanyHeading[1];
extern const PrintedSum kOpenItemListSums[3];
extern const PrintedSum kOpenItemStatementSums[5];

// The design of an open-item form, for the layout editor.
std::unique_ptr<Report> CreateOpenItemForm(const OpenItemFormSpec& spec);
// The entry of an open-item form; nothing while the form prints already.
void RunOpenItemForm(const OpenItemFormSpec& spec, const QString& layoutFile, bool preview,
    const QString& filter = QString(), const QString& title = QString(),
    const QString& rangeText = QString());
