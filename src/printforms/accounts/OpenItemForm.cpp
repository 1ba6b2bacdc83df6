/*
 * Builds and prints the open-item forms for receivables and payables from a description in
 * OpenItemFormSpec. The constructor creates the tables the chosen body needs, lets design() place
 * the bands and columns on them, and then connects the sums and the date. RunReport opens the
 * tables, clears the sums, fills the changeable captions and outputs the form. The shown_ table
 * belongs to the data module and supplies heading fields, sort order and, for a payments form, the
 * current item; TabOP and TabZahl are the form's own tables.
 */
#include "printforms/accounts/OpenItemForm.h"

#include "core/data/Datamod1.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "platform/db/table/Table.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"

namespace
{

// The payments of each item of the receivables list, under the item.
const FormItem kItemPaymentCaptions[] = {
    {"L_Zahldatum", "Zahldatum", 17, 6, 38, 4, fiBold},
    {"L_Zahlbetrag", "Zahlbetrag", 34, 6, 20, 4, fiBold | fiRight},
    {"L_Bemerkung", "Bemerkung", 56, 6, 38, 4, fiBold},
};
const FormItem kItemPaymentTexts[] = {
    {"S_Zahldatum", "OZ_Datum", 17, 0, 16, 4, fiData | fiDate},
    {"S_Zahlbetrag", "OZ_Betrag", 34, 0, 20, 4, fiData | fiRight},
    {"S_Bemerkung", "OZ_Comment", 56, 0, 70, 4, fiData},
};

// The payments of the shown item.
const AmountColumn kPaymentColumns[] = {
    {"L_Zahldatum", "Zahldatum", "S_Zahldatum", "OZ_Datum", 0, 0, 21, acDate},
    {"L_Zahlbetrag", "Zahlbetrag", "S_Zahlbetrag", "OZ_Betrag", 21, 0, 26, acRight},
    {"L_Bemerkung", "Bemerkung", "S_Bemerkung", "OZ_Comment", 50, 0, 101},
};

const FormItem kOpenItemPageFooter[] = {
    {"L_Seite", "Seite", 150, 2, 12, 4},
    {"QRSeite", nullptr, 162, 2, 18, 4, fiPageNumber},
};

bool IsPayableForm(const OpenItemFormSpec& spec)
{
    return spec.side == OpenItemSide::Payables;
}

} // namespace

// The tables must exist before design(), which hands them to the columns, and the sums and the
// date handler come after it because they look up elements by name. Without a data module shown_
// keeps its initial value, and the form is built all the same.
OpenItemForm::OpenItemForm(const OpenItemFormSpec& spec)
    : Report(QString::fromLatin1(spec.reportName))
    , spec_(spec)
{
    const bool payables = IsPayableForm(spec);
    title = QString::fromUtf8(spec.jobTitle);
    if (payables) {
        topMargin = 20;
        bottomMargin = 15;
    }
    firstPageHeader = spec.firstPageHeader;
    if (DataModule1)
        shown_ = payables ? DataModule1->TabOErKopf : DataModule1->TabOposten;

    // List and Statement bodies run over their own item table, so printing does not move the row
    // in the window. A Payments form has no TabOP, which later code uses as the test for this
    // case.
    if (spec.body != OpenItemBody::Payments) {
        TabOP = std::make_unique<Table>(
            QStringLiteral("TuloDB"), payables ? QStringLiteral("OERkopf.DB") : QStringLiteral("OpKopf.DB"));
        SetUpFormTable(*TabOP, {"TabOP", "R_IDatumNr"});
        if (!payables) {
            // Receivables are filtered row by row through MatchOPFilter. Payables get their filter
            // as text in RunReport instead, so the filter argument has no effect for receivables.
            TabOP->onFilterRecord = [](Table& t, bool& accept) { accept = MatchOPFilter(t); };
            TabOP->setFiltered(true);
        }
        dataSet = TabOP.get();
    }
    if (spec.body == OpenItemBody::Payments || spec.paymentsUnderItems) {
        TabZahl = std::make_unique<Table>(
            QStringLiteral("TuloDB"), payables ? QStringLiteral("ERZahl.db") : QStringLiteral("OPZahl.db"));
        // The payments follow the item that is being printed if there is an item table, otherwise
        // the item shown in the window. Both cases link through R_Nr.
        SetUpFormTable(*TabZahl, {"TabZahl", "I_RgNo", TabOP ? TabOP.get() : shown_, "R_Nr"});
        // Payments drive the report only when they are its sole rows; below items they belong to
        // the sub-detail band, and TabOP stays the main data set.
        if (!TabOP)
            dataSet = TabZahl.get();
    }
    design();
    ConnectPrintedSums(*this, spec.sums, sums_);
    element(QString::fromLatin1(spec.dateElement))->onPrint
        = [](ReportElement&, QString& text) { text = PrintDateTimeText(); };
}

OpenItemForm::~OpenItemForm() = default;

// The parameter title is the heading to print and hides the member of the same name, which holds
// the job title set in the constructor.
void OpenItemForm::RunReport(
    const QString& filter, const QString& title, const QString& rangeText, bool preview)
{
    CloseTablesGuard closing({TabZahl.get(), TabOP.get()});
    if (TabOP) {
        TabOP->close();
        TabOP->setDatabaseName(QStringLiteral("TuloDB"));
        // The list should appear in the same order as in the window; a statement keeps the
        // R_IDatumNr index from the constructor.
        if (spec_.body == OpenItemBody::List)
            TakeOrderOf(*TabOP, shown_, false);
        if (IsPayableForm(spec_)) {
            TabOP->setFilter(filter);
            // An empty text switches filtering off, so every payable prints.
            TabOP->setFiltered(!filter.isEmpty());
        }
        TabOP->open();
    }
    if (TabZahl)
        TabZahl->open();
    // The totals belong to the form object, so they are cleared here to keep amounts of an earlier
    // run out of this one.
    std::fill(sums_.begin(), sums_.end(), 0.0);
    // Every List spec must therefore place all four elements, L_Bereich, L_Bereich2, L_Titel and
    // L_Titel2, under exactly these names.
    if (spec_.body == OpenItemBody::List) {
        element(QStringLiteral("L_Bereich"))->caption = rangeText;
        element(QStringLiteral("L_Bereich2"))->caption = rangeText;
        if (!title.isEmpty()) {
            element(QStringLiteral("L_Titel"))->caption = title;
            element(QStringLiteral("L_Titel2"))->caption = title;
        }
    }
    OutputReportForm(*this, preview);
}

void OpenItemForm::design()
{
    FormDesigner d(*this);
    // Heading and summary fields read the shown table, while the detail columns read the form's
    // own tables.
    PlaceFormBands(d, shown_, spec_.heading);
    ReportBand* header = LineBelow(
        d.band(QString::fromLatin1(spec_.columnBand), BandType::ColumnHeader, spec_.columnBandHeight));
    ReportBand* rows = d.band(QStringLiteral("DetailBand1"), BandType::Detail, 4.5);
    if (spec_.body == OpenItemBody::Payments) {
        PlaceAmountColumns(d, header, rows, TabZahl.get(), kPaymentColumns);
    } else {
        PlaceAmountColumns(d, header, rows, TabOP.get(), spec_.columns);
        // The second column table is optional and goes into the same header and row bands, so its
        // positions must not collide with the first.
        if (!spec_.moreColumns.empty())
            PlaceAmountColumns(d, header, rows, TabOP.get(), spec_.moreColumns);
        if (spec_.paymentsUnderItems)
            placePaymentsUnderItems(d, header, rows);
    }
    // PlaceFormBands expects a range of bands, so the single summary band is passed as a range of
    // length 1.
    PlaceFormBands(d, shown_, {&spec_.summary, 1});
    const FormBand footer[] = {{"PageFooterBand1", BandType::PageFooter, 8, false, kOpenItemPageFooter}};
    // The footer holds only a label and the page number, so it needs no table.
    PlaceFormBands(d, nullptr, footer);
}

// Called only when the spec asks for payments under items, the same condition under which the
// constructor creates TabZahl beside TabOP. The captions start at 6 and are 4 high, so the column
// band must be at least 10 high to hold them below the item captions.
void OpenItemForm::placePaymentsUnderItems(FormDesigner& d, ReportBand* header, ReportBand* rows)
{
    d.setCurrent(header);
    PlaceFormItems(d, nullptr, kItemPaymentCaptions);
    d.reserves(6, 10, Mm(100, 6, 16, 4));
    d.setCurrent(rows);
    d.reserves(20, 24, Mm(14, 5, 30, 4));
    d.setCurrent(addSubDetail(QStringLiteral("QRSubDetail1"), TabZahl.get(), Mm(0, 0, 0, 4.5).height()));
    PlaceFormItems(d, TabZahl.get(), kItemPaymentTexts);
    d.reserves(25, 29, Mm(130, 0, 10, 4));
}

// Shared by several specs. In the two sum tables below, each pair names the row element that is
// added up and the element that shows the total; a spec that uses one must place every element
// named in it.
const FormItem kOpenItemCompanyHeading[1] = {
    {"F_Listenkopf", "F_REListenkopf", 0, 0, 180, 12, fiCompany},
};
const PrintedSum kOpenItemListSums[3]
    = {{"R_Brutto", "L_SummeBrutto"}, {"R_Zahlung", "L_SummeZahlung"}, {"R_Offen", "L_SummeOffen"}};
const PrintedSum kOpenItemStatementSums[5] = {{"R_Netto", "L_SummeNetto"}, {"R_Mwst", "L_SummeMwst"},
    {"R_Brutto", "L_SummeBrutto"}, {"R_Zahlung", "L_SummeZahlung"}, {"R_Offen", "L_SummeOffen"}};

std::unique_ptr<Report> CreateOpenItemForm(const OpenItemFormSpec& spec)
{
    return std::make_unique<OpenItemForm>(spec);
}

void RunOpenItemForm(const OpenItemFormSpec& spec, const QString& layoutFile, bool preview,
    const QString& filter, const QString& title, const QString& rangeText)
{
    RunFormEntry<OpenItemForm>(
        spec, layoutFile, [&](OpenItemForm& report) { report.RunReport(filter, title, rangeText, preview); });
}
