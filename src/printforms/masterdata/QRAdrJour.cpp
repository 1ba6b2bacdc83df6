#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ListColumnSets.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The address journal (form type 22200) with the order and selection of the address book.

namespace
{

bool AdrJourBusy = false;

const ListFormSpec kAdrJourSpec{
    .reportName = "QRAdrJour",
    .reportTitle = "Adress-Protokolle",
    .title = "Adressen",
    .tableName = "Adress.DB",
    .indexName = "A_INr",
    .columnBand = nullptr,
    .endLabel = "L_Listend",
};

const std::vector<ListColumn> kAdrJourColumns = AddressColumns();

class TQRAdrJour : public SimpleListReport
{
public:
    TQRAdrJour()
        : SimpleListReport(kAdrJourSpec, kAdrJourColumns)
    {
        // The captions of the entries stand in the address row; the entries follow as a sub-detail.
        FormDesigner* d = designer();
        d->setCurrent(detail());
        detail()->height = Mm(0, 0, 0, 15).height();
        Bold(d->label(QStringLiteral("lb_Datum"), QStringLiteral("Datum"), Mm(10, 10, 20, 4)));
        Bold(d->label(QStringLiteral("QRLabel2"), QStringLiteral("Uhrzeit"), Mm(30, 10, 15, 4)));
        Bold(d->label(QStringLiteral("lbProtoText"), QStringLiteral("Text"), Mm(45, 10, 135, 4)));
        Protokoll = addLinkedRows(
            QStringLiteral("AdrJour.db"), QStringLiteral("I_AdrDT"), QStringLiteral("A_ID"), 4.5);
        Masked(d->text(QStringLiteral("S_Datum"), Protokoll, QStringLiteral("AJ_Date"), Mm(10, 0, 20, 4)),
            QStringLiteral("dd.mm.yyyy"));
        Masked(d->text(QStringLiteral("S_Uhrzeit"), Protokoll, QStringLiteral("AJ_TIme"), Mm(30, 0, 15, 4)),
            QStringLiteral("hh:nn"));
        d->rich(QStringLiteral("RE_Info"), Protokoll, QStringLiteral("AJ_Info"), Mm(45, 0, 135, 4));
        addListFooter(true);
    }

    void RunReport(bool preview) { runInOrderOf(DataModule1->TabAdress, true, true, preview); }

    Table* Protokoll = nullptr;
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
