#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ListColumnSets.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The address protocols (form type 22100) with the order and selection of the address book.

namespace
{

bool AdrProtoBusy = false;

const ListFormSpec kAdrProtoSpec{
    .reportName = "QRAdrProto",
    .reportTitle = "Adress-Protokolle",
    .title = "Adressen",
    .tableName = "Adress.DB",
    .indexName = "A_INr",
    .columnBand = nullptr,
    .endLabel = "L_Listend",
};

const std::vector<ListColumn> kAdrProtoColumns = AddressColumns();

class TQRAdrProto : public SimpleListReport
{
public:
    TQRAdrProto()
        : SimpleListReport(kAdrProtoSpec, kAdrProtoColumns)
    {
        // The captions of the entries stand in the address row; the entries follow as a sub-detail.
        FormDesigner* d = designer();
        d->setCurrent(detail());
        detail()->height = Mm(0, 0, 0, 15).height();
        Bold(d->label(QStringLiteral("lb_Datum"), QStringLiteral("Datum"), Mm(10, 10, 20, 4)));
        Bold(d->label(QStringLiteral("QRLabel2"), QStringLiteral("Uhrzeit"), Mm(30, 10, 15, 4)));
        Bold(d->label(QStringLiteral("QRLabel3"), QStringLiteral("Art"), Mm(45, 10, 30, 4)));
        Bold(d->label(QStringLiteral("lbProtoText"), QStringLiteral("Text"), Mm(75, 10, 105, 4)));
        for (int i = 1; i <= 4; ++i)
            Off(Bold(d->label(QStringLiteral("lb_Param%1").arg(i), QStringLiteral("Param %1").arg(i),
                Mm(10 + 25 * i, 15, 24, 4))));
        Protokoll = addLinkedRows(
            QStringLiteral("AdrProto.DB"), QStringLiteral("I_AdrDateTime"), QStringLiteral("A_ID"), 4.5);
        Masked(d->text(QStringLiteral("S_Datum"), Protokoll, QStringLiteral("AP_Date"), Mm(10, 0, 20, 4)),
            QStringLiteral("dd.mm.yyyy"));
        Masked(d->text(QStringLiteral("S_Uhrzeit"), Protokoll, QStringLiteral("AP_Time"), Mm(30, 0, 15, 4)),
            QStringLiteral("hh:nn"));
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

    void RunReport(bool preview) { runInOrderOf(DataModule1->TabAdress, true, true, preview); }

    void addProtocolKindLookup()
    {
        Table* kinds = addTable(QStringLiteral("Apnames.DB"));
        kinds->setReadOnly(true);
        Protokoll->addLookupField(QStringLiteral("Artbezeich"), ftString, 40, QStringLiteral("AP_Art"), kinds,
            QStringLiteral("AP_ID"), QStringLiteral("AP_Name"));
    }

    Table* Protokoll = nullptr;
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
