#include "platform/db/Table.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReports.h"
#include "printforms/masterdata/AddressEntryReport.h"

// The address protocols (form type 22100) with the order and selection of the address book.

namespace
{

bool AdrProtoBusy = false;

class TQRAdrProto : public AddressEntryReport
{
public:
    TQRAdrProto()
        : AddressEntryReport(AddressEntrySpec("QRAdrProto"))
    {
        FormDesigner* d = designer();
        Bold(d->label(QStringLiteral("QRLabel3"), QStringLiteral("Art"), Mm(45, 10, 30, 4)));
        Bold(d->label(QStringLiteral("lbProtoText"), QStringLiteral("Text"), Mm(75, 10, 105, 4)));
        for (int i = 1; i <= 4; ++i)
            Off(Bold(d->label(QStringLiteral("lb_Param%1").arg(i), QStringLiteral("Param %1").arg(i),
                Mm(10 + 25 * i, 15, 24, 4))));
        addEntries(QStringLiteral("AdrProto.DB"), QStringLiteral("I_AdrDateTime"), QStringLiteral("AP_Date"),
            QStringLiteral("AP_Time"));
        d->text(QStringLiteral("S_ProtokollArt"), Protokoll, QStringLiteral("Artbezeich"), Mm(45, 0, 30, 4));
        ReportElement* text = d->text(
            QStringLiteral("S_Protokolltext"), Protokoll, QStringLiteral("AP_Text"), Mm(75, 0, 105, 4));
        text->wordWrap = true;
        text->autoStretch = true;
        for (int i = 1; i <= 4; ++i)
            Off(d->text(QStringLiteral("S_Param%1").arg(i), Protokoll, QStringLiteral("AP_Param%1").arg(i),
                Mm(10 + 25 * i, 5, 24, 4)));
        addProtocolKindLookup();
        addListFooter(true);
    }

    void addProtocolKindLookup()
    {
        Table* kinds = addTable(QStringLiteral("Apnames.DB"));
        kinds->setReadOnly(true);
        Protokoll->addLookupField(QStringLiteral("Artbezeich"), ftString, 40, QStringLiteral("AP_Art"), kinds,
            QStringLiteral("AP_ID"), QStringLiteral("AP_Name"));
    }
};

} // namespace

std::unique_ptr<Report> CreateTQRAdrProto()
{
    return std::make_unique<TQRAdrProto>();
}

void PrintAdrProtoReport(bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRAdrProto>(
        AdrProtoBusy, layoutFile, [&](TQRAdrProto& report) { report.RunReport(preview); });
}
