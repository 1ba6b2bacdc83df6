/*
 * Carries out the steps around a report form: a busy flag for each data-defined form, services and
 * layout file before the run, then output to a handler, the preview or a printer. An installed
 * handler and the user's chosen printer take precedence over the report's own printer, both when
 * printing and when checking for a missing one.
 */
#include "printforms/frame/ReportFormFrame.h"

#include "core/base/Money.h"
#include "platform/db/table/Table.h"
#include "platform/report/ReportDesign.h"
#include "platform/rtf/RtfReader.h"
#include "printforms/frame/PrinterChoice.h"
#include "printforms/layout/EditedReport.h"
#include "printforms/layout/FormLayout.h"

#include <QApplication>
#include <QPrinter>
#include <QTextDocument>

#include <unordered_map>

namespace
{

// Formatted memos hold RTF; older rows may hold plain text.
void LoadStoredRichText(const QString& stored, QTextDocument& doc)
{
    // Trimming serves this test alone; the text is loaded with its spaces. An empty memo takes the
    // plain-text path.
    if (!stored.trimmed().startsWith(QLatin1String("{\\rtf"))) {
        doc.setPlainText(stored);
        return;
    }
    // RTF is 7-bit text with escapes; anything else in it is taken as Latin-1.
    ReadRtf(stored.toLatin1(), doc);
}

void SetUpReportServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SetRichTextLoader(LoadStoredRichText);
    SetMoneyFormatter([](double amount) { return MoneyToStr(1, amount); });
}

ReportOutputHandler& OutputHandler()
{
    static ReportOutputHandler handler;
    return handler;
}

} // namespace

// A form seen for the first time gets a false flag. The key is the address, so callers must pass
// the same object each time; a copy would have its own flag.
bool& FormBusyFlag(const void* form)
{
    // Node-based: a flag keeps its place while others are added.
    static std::unordered_map<const void*, bool> flags;
    return flags[form];
}

void PrepareReportForm(Report& report, const QString& layoutFile)
{
    SetUpReportServices();
    ApplyFormLayout(&report, layoutFile);
}

ReportOutputHandler SetReportOutputHandler(ReportOutputHandler handler)
{
    // After the swap, handler holds the previous one, which the caller can pass in again to
    // restore it.
    std::swap(OutputHandler(), handler);
    return handler;
}

void OutputReportForm(Report& report, bool preview)
{
    if (OutputHandler())
        OutputHandler()(report, preview);
    else if (preview)
        report.preview(QApplication::activeWindow());
    else if (QPrinter* chosen = ChosenPrinter::current())
        report.printTo(*chosen);
    else
        report.print();
    // User actions may be dispatched here. When called from a run inside RunReportEntryOf, the
    // busy flag is still set, so re-entering the same form returns at once.
    QApplication::processEvents();
}

QString FormPrinterMissing(const QString& layoutFile)
{
    if (OutputHandler() || ChosenPrinter::current())
        return {};
    return UnreachablePrinterText(LayoutPrinterName(layoutFile));
}

void ApplyCompanyLogo(ReportElement* logo)
{
    if (!logo || !logo->enabled)
        return;
    QImage picture;
    logo->enabled = AssignCompanyLogo(picture);
    logo->picture = picture;
}

// Null members of the set-up leave the table's own settings alone; read-only is set regardless.
void SetUpFormTable(Table& table, const FormTableSetUp& setUp)
{
    if (setUp.objectName)
        table.setObjectName(QString::fromLatin1(setUp.objectName));
    table.setReadOnly(true);
    if (setUp.index)
        table.setIndexName(QString::fromLatin1(setUp.index));
    if (setUp.masterFields)
        table.setMasterFields(QString::fromLatin1(setUp.masterFields));
    if (setUp.master)
        table.setMasterSource(setUp.master);
}

CloseTablesGuard::CloseTablesGuard(std::initializer_list<Table*> tables)
{
    for (Table* t : tables)
        if (count_ < 8)
            list_[count_++] = t;
}

CloseTablesGuard::~CloseTablesGuard()
{
    // Reverse order closes a detail table listed after its master before that master; null entries
    // are skipped.
    for (int i = count_ - 1; i >= 0; --i)
        if (list_[i])
            list_[i]->close();
}
