#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ListColumnSets.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The address list (form type 22000) with the order and selection of the address book.

namespace
{

bool Adress1Busy = false;

const ListFormSpec kAdress1Spec{
    .reportName = "QRAdress1",
    .reportTitle = "Objektliste Format 01",
    .title = "Adressen",
    .tableName = "Adress.DB",
    .indexName = "A_INr",
};

const std::vector<ListColumn> kAdress1Columns = AddressColumns();

class TQRAdress1 : public SimpleListReport
{
public:
    TQRAdress1()
        : SimpleListReport(kAdress1Spec, kAdress1Columns)
    {
        addListFooter(false);
    }

    void RunReport(bool preview) { runInOrderOf(DataModule1->TabAdress, true, true, preview); }
};

} // namespace

std::unique_ptr<Report> CreateTQRAdress1()
{
    return std::make_unique<TQRAdress1>();
}

void PrintAdress01Report(bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRAdress1>(
        Adress1Busy, layoutFile, [&](TQRAdress1& report) { report.RunReport(preview); });
}
