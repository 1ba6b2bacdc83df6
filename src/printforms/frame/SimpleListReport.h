#pragma once

#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportFormDesign.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Table;

// The common design of the simple list forms: the company's list heading in the page header
// (line below), title band with title, "Datum:" and the print date, one bold caption per column
// in the column header, one data text per column in the detail band (further fields switched
// off for the layout editor), "Ende der Liste" in the summary, "Seite" and the page number in
// the page footer, the page header on every page and the page footer on the last one too.

// One column (or switched-off field) of a list.
struct ListColumn {
    const char* label = nullptr; // caption label in the column header; nullptr for none
    const char* caption = nullptr;
    const char* text = nullptr; // data text in the detail band; nullptr for none
    const char* field = nullptr;
    double width = 25; // millimetres
    unsigned flags = 0;
    const char* mask = nullptr;
};

enum ListColumnFlags : unsigned {
    lcRight = 1, // right-aligned
    lcOff = 2, // data text switched off (its caption too unless lcCaptionOn)
    lcCaptionOff = 4, // caption switched off while the text prints
    lcCaptionOn = 8, // caption shown although the text is off
    lcWrap = 16, // long text: word-wrapped, stretching its band
    lcRich = 32, // a formatted memo
    lcNewRow = 64, // starts a second row of printed columns below the first
};

// The names and texts that differ between the members.
struct ListFormSpec {
    const char* reportName; // the report class's component name, e.g. "QRMwstList1"
    const char* reportTitle; // print job title
    const char* title; // caption of the title label
    const char* tableName = nullptr; // the member's own table in TuloDB
    const char* indexName = nullptr; // its order in the design
    const char* titleLabel = "L_Titel";
    const char* heading = "R_Firmenkopf"; // list heading element of the page header
    const char* dateLabel = "L_Datum";
    const char* dateElement = "QRDruckdatum";
    const char* timeElement = nullptr; // with DateOnly: the switched-off time label
    const char* columnBand = "QRBand1"; // nullptr: no column header band
    const char* endLabel = "L_Listenende";
    const char* pageElement = "QRSeiten_Nr";
    bool reserves = true; // L_Reserve1 .. L_Reserve21
    // "dd.mm.yyyy hh:nn Uhr" (default), with three blanks before the time, or the date alone.
    enum class DateText { DateTime, DateWideTime, DateOnly } dateText = DateText::DateTime;
};

class SimpleListReport : public Report
{
public:
    SimpleListReport(const ListFormSpec& spec, const std::vector<ListColumn>& columns);
    ~SimpleListReport() override;

    // The member's own table (TuloDB unless the run says otherwise).
    std::unique_ptr<Table> TabList;

    ReportBand* pageHeader() const { return pageHeader_; }
    ReportBand* titleBand() const { return titleBand_; }
    ReportBand* columnHeader() const { return columnHeader_; }
    ReportBand* detail() const { return detail_; }
    ReportBand* summary() const { return summary_; }
    ReportBand* pageFooter() const { return pageFooter_; }

    // A further table of the report on TuloDB (detail or look-up), owned by it.
    Table* addTable(const QString& tableName);
    // A look-up field of TabList: resultField of the row of lookupTable whose keyField holds the
    // value of TabList's field.
    void addLookup(const QString& name, const QString& field, const QString& lookupTableName,
        const QString& keyField, const QString& resultField, int size = 40);

    // Rows of another table that follow each row of TabList (linked on masterFields through the
    // index), printed by the sub-detail band "QRSubDetail1" of that height, which becomes the
    // designer's current band.
    Table* addLinkedRows(
        const QString& tableName, const QString& index, const QString& masterFields, double heightMm);
    // The company's list footer (F_REBrieffussKA) in the page footer, as "REBerichtsfuss".
    void addListFooter(bool shown);
    // Texts of a table beside the title: number, an optional separator "--", name.
    struct TitleField {
        const char* element;
        const char* field;
    };
    void addCaptionBesideTitle(Table* source, TitleField number, const char* separator, TitleField name);

    // The runs: the design's table and order; the order (withSelection: and the rows) of the
    // table a window shows, withTable also its database and table; the design's table filtered.
    void runDesigned(bool preview);
    void runInOrderOf(const Table* shown, bool withSelection, bool withTable, bool preview);
    void runFiltered(const QString& filter, bool preview);

    // The print date text of the member's kind.
    QString printDateText() const;

    // Runs over TabList (and the further tables), opened by the caller's set-up: preview or
    // print, then every table closed, also after an error.
    void runList(bool preview);

protected:
    FormDesigner* designer() { return designer_.get(); }

private:
    void design(const ListFormSpec& spec, const std::vector<ListColumn>& columns);

    ListFormSpec::DateText dateText_;
    std::unique_ptr<FormDesigner> designer_;
    std::vector<std::unique_ptr<Table>> tables_;
    ReportBand* pageHeader_ = nullptr;
    ReportBand* titleBand_ = nullptr;
    ReportBand* columnHeader_ = nullptr;
    ReportBand* detail_ = nullptr;
    ReportBand* summary_ = nullptr;
    ReportBand* pageFooter_ = nullptr;
};

// The entry of a list that prints its table in the design's order.
void RunDesignedList(bool& busy, const ListFormSpec& spec, const std::vector<ListColumn>& columns,
    bool preview, const QString& layoutFile);

// Takes the order (and with filter also the selection) of a table of the data module.
void TakeOrderOf(Table& target, const Table* source, bool withFilter);
