#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReports.h"
#include "printforms/masterdata/AddressEntryReport.h"

// The address journal (form type 22200) with the order and selection of the address book.

namespace
{

bool AdrJourBusy = false;

class TQRAdrJour : public AddressEntryReport
{
public:
    TQRAdrJour()
        : AddressEntryReport(AddressEntrySpec("QRAdrJour"))
    {
        FormDesigner* d = designer();
        Bold(d->label(QStringLiteral("lbProtoText"), QStringLiteral("Text"), Mm(45, 10, 135, 4)));
        addEntries(QStringLiteral("AdrJour.db"), QStringLiteral("I_AdrDT"), QStringLiteral("AJ_Date"),
            QStringLiteral("AJ_TIme"));
        d->rich(QStringLiteral("RE_Info"), Protokoll, QStringLiteral("AJ_Info"), Mm(45, 0, 135, 4));
        addListFooter(true);
    }
};

} // namespace

std::unique_ptr<Report> CreateTQRAdrJour()
{
    return std::make_unique<TQRAdrJour>();
}

void PrintAdrJourReport(bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRAdrJour>(
        AdrJourBusy, layoutFile, [&](TQRAdrJour& report) { report.RunReport(preview); });
}
