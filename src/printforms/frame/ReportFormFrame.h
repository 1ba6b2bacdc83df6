#pragma once

#include <QString>

#include <functional>
#include <memory>

class Report;
class ReportElement;
class Table;

// What every entry of a report unit does around its report: the unit's busy flag refuses a
// second entry while one runs, the report is created, takes the variant's layout file, runs,
// and is freed; the busy flag is cleared also after an error, which reaches the caller. The
// report class R has one busy flag.
template <typename R, typename Run> void RunReportEntry(const QString& layoutFile, Run run);
// The same for a report that make() creates (a form configured by data).
template <typename Make, typename Run>
void RunReportEntryOf(bool& busy, const QString& layoutFile, Make make, Run run);

// The busy flag of a form given as data: one per form, found by the address of its data.
bool& FormBusyFlag(const void* form);
// RunReportEntry for a report R made of the form's data, with the form's busy flag.
template <typename R, typename Form, typename Run>
void RunFormEntry(const Form& form, const QString& layoutFile, Run run);

// Applies the variant's layout file (and sets the report services up once).
void PrepareReportForm(Report& report, const QString& layoutFile);

// Shows the preview (returns when it is closed) or prints on the printer the user chose
// (ChosenPrinter), else on the report's printer; afterwards the application processes its
// pending window messages once.
void OutputReportForm(Report& report, bool preview);

// Why a print of forms with this layout file would reach no printer, in German; empty where it
// would (the layout's or the default printer, the one chosen in the dialog, the output handler).
QString FormPrinterMissing(const QString& layoutFile);

// Where the entries' output goes instead of the preview window or the printer (tests write PDF
// files); returns the previous handler. Empty: preview window and printer.
using ReportOutputHandler = std::function<void(Report& report, bool preview)>;
ReportOutputHandler SetReportOutputHandler(ReportOutputHandler handler);

// The company logo into the image element, when the layout shows the element: it stays shown
// only with a logo.
void ApplyCompanyLogo(ReportElement* logo);

// How a form reads one of its tables: the name the layouts know it by, its order (an index name)
// and the master whose current row its rows follow (on masterFields).
struct FormTableSetUp {
    const char* objectName = nullptr;
    const char* index = nullptr;
    Table* master = nullptr;
    const char* masterFields = nullptr;
};
// Makes the table read only and gives it what the set-up names.
void SetUpFormTable(Table& table, const FormTableSetUp& setUp);

// Closes the tables when it goes out of scope, also after an error.
class CloseTablesGuard
{
public:
    CloseTablesGuard(std::initializer_list<Table*> tables);
    ~CloseTablesGuard();
    CloseTablesGuard(const CloseTablesGuard&) = delete;
    CloseTablesGuard& operator=(const CloseTablesGuard&) = delete;

private:
    Table* list_[8] = {};
    int count_ = 0;
};

template <typename R, typename Run> void RunReportEntry(const QString& layoutFile, Run run)
{
    static bool busy = false;
    RunReportEntryOf(
        busy, layoutFile, [] { return std::make_unique<R>(); }, run);
}

template <typename R, typename Form, typename Run>
void RunFormEntry(const Form& form, const QString& layoutFile, Run run)
{
    RunReportEntryOf(
        FormBusyFlag(&form), layoutFile, [&form] { return std::make_unique<R>(form); }, run);
}

template <typename Make, typename Run>
void RunReportEntryOf(bool& busy, const QString& layoutFile, Make make, Run run)
{
    if (busy)
        return;
    struct Busy {
        bool& flag;
        explicit Busy(bool& f)
            : flag(f)
        {
            flag = true;
        }
        ~Busy() { flag = false; }
    } guard(busy);
    auto report = make();
    PrepareReportForm(*report, layoutFile);
    run(*report);
}
