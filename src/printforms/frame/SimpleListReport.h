#pragma once

#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportFormDesign.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TDataModule1;
class Table;

// The common design of the simple list forms: the company's list heading in the page header
// (line below), title band with title, "Datum:" and the print date, one bold caption per column
// in the column header, one data text per column in the detail band (further fields switched
// off for the layout editor), "Ende der Liste" in the summary, "Seite" and the page number in
// the page footer, the page header on every page and the page footer on the last one too.
// A list is data (ListForm); one class builds and runs every list.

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
    lcJoined = 128, // the text reads the list's joined table (ListJoin)
    lcYesNo = 256, // a flag printed as "Ja" or "Nein"
};

// The element names of a list's frame: the lists of master data and those of the reference
// tables each have their own set; a member may name single elements otherwise.
enum class ListStyle {
    MasterData, // L_Titel, R_Firmenkopf, QRDruckdatum, QRBand1, QRSeiten_Nr, the reserves
    Reference, // L_Titel, F_Listenkopf, U_Datum, ColumnHeaderBand1, QR_Seite, no reserves
};

// What names a member: the report class's component name (e.g. "QRMwstList1"), the print job
// title, the caption of the title label, its own table in TuloDB and the table's order.
struct ListFormSpec {
    const char* reportName;
    const char* reportTitle;
    const char* title;
    const char* tableName = nullptr;
    const char* indexName = nullptr;
};

// The frame of a member: its style, the element names it has otherwise (nullptr: the style's) and
// its print date.
struct ListFrame {
    ListStyle style = ListStyle::MasterData;
    const char* titleLabel = nullptr;
    const char* heading = nullptr; // list heading element of the page header
    const char* dateLabel = nullptr;
    const char* dateElement = nullptr;
    const char* timeElement = nullptr; // with DateOnly: the switched-off time label
    const char* columnBand = nullptr;
    bool noColumnBand = false;
    const char* endLabel = nullptr;
    const char* pageElement = nullptr;
    // "dd.mm.yyyy hh:nn Uhr" (default), with three blanks before the time, or the date alone.
    enum class DateText { DateTime, DateWideTime, DateOnly } dateText = DateText::DateTime;
};

// A look-up field: resultField of the row of table whose keyField holds the value of field.
struct ListLookup {
    const char* name;
    const char* field;
    const char* table;
    const char* keyField;
    const char* resultField;
};

// The row of another table that belongs to each row of the list (master fields through the
// index); the texts flagged lcJoined read it.
struct ListJoin {
    const char* table = nullptr;
    const char* index = nullptr;
    const char* masterFields = nullptr;
};

// An element moved after the design: to the left edge of another (Left), right after it (After)
// or onto its place (Place).
struct ListAlign {
    enum Kind { Left, After, Place };
    const char* element;
    const char* to;
    Kind kind = Left;
};

// Texts of a table of the data module beside the title: number, an optional separator "--", name.
struct ListTitleCaption {
    Table* TDataModule1::*source = nullptr;
    const char* numberElement = nullptr;
    const char* numberField = nullptr;
    const char* separator = nullptr;
    const char* nameElement = nullptr;
    const char* nameField = nullptr;
};

// Rows of another table after each row of the list, linked on masterFields through the index, in
// the sub-detail band "QRSubDetail1" with their items and look-ups.
struct ListLinkedRows {
    const char* table = nullptr;
    const char* index = nullptr;
    const char* masterFields = nullptr;
    double height = 4.5;
    std::vector<FormItem> items = {};
    std::vector<ListLookup> lookups = {};
};

// The company's list footer (F_REBrieffussKA) in the page footer, as "REBerichtsfuss".
enum class ListFooter { None, Hidden, Shown };

// A list form as data. A run takes its rows from the design's table in the design's order, in the
// order (withSelection: and the rows; withTable: of the table too) of the window's table shown, or
// filtered by filter with the run's key for %1.
struct ListForm {
    ListFormSpec spec;
    ListFrame frame;
    std::vector<ListColumn> columns;
    std::vector<ListLookup> lookups = {};
    Table* TDataModule1::*shown = nullptr;
    bool withSelection = false;
    bool withTable = false;
    const char* filter = nullptr;
    ListJoin join = {};
    std::vector<ListAlign> aligns = {};
    ListTitleCaption beside = {};
    std::vector<FormItem> titleItems = {};
    const char* runCaption = nullptr; // the title item that shows the run's caption
    // Page 1 carries the list heading in its title band instead of the page header.
    bool headingInTitle = false;
    double detailHeight = 0; // millimetres; 0: one row of columns
    std::vector<FormItem> detailItems = {};
    ListLinkedRows linked = {};
    ListFooter footer = ListFooter::None;
};

// What one run of a list is given besides its form.
struct ListRun {
    int key = 0; // for %1 of the form's filter
    QString caption; // of the form's run caption
    QString tableName; // the list's table instead of the design's
    const Table* shown = nullptr; // instead of the form's shown table
    std::optional<bool> withSelection; // instead of the form's
};

class SimpleListReport : public Report
{
public:
    explicit SimpleListReport(const ListForm& form);
    ~SimpleListReport() override;

    // The member's own table (TuloDB unless the run says otherwise).
    std::unique_ptr<Table> TabList;

    // The print date text of the member's kind.
    QString printDateText() const;

    // Opens the rows the run asks for and previews or prints them, then closes every table, also
    // after an error.
    void run(const ListRun& run, bool preview);

private:
    void design();
    void addExtras();
    Table* addTable(const QString& tableName);
    void addLookups(Table* target, const std::vector<ListLookup>& lookups);
    void addCaptionBesideTitle();
    void moveHeadingIntoTitle();
    void addLinkedRows();
    void runList(bool preview);

    const ListForm& form_;
    std::unique_ptr<FormDesigner> designer_;
    std::vector<std::unique_ptr<Table>> tables_;
    ReportBand* titleBand_ = nullptr;
    ReportBand* detail_ = nullptr;
    ReportBand* pageFooter_ = nullptr;
};

// The design of the list, for the layout editor.
std::unique_ptr<Report> CreateListForm(const ListForm& form);
// The entry of a list: prints (preview false) or previews it with the variant's layout file and
// returns when done; while the same list runs already it does nothing.
void RunListForm(const ListForm& form, bool preview, const QString& layoutFile, const ListRun& run = {});

// Takes the order (and with filter also the selection) of a table of the data module.
void TakeOrderOf(Table& target, const Table* source, bool withFilter);
