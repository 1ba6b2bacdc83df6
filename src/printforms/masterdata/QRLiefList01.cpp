#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ListColumnSets.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The supplier list (form type 79000) of the named table in the order (and with useSelection the selection)
// of the supplier window.

namespace
{

bool LiefList01Busy = false;

const ListFormSpec kLiefList01Spec{
    .reportName = "QRLiefList01",
    .reportTitle = "Kundenliste Format 01",
    .title = "Lieferantenliste",
    .tableName = "Liefrnt.DB",
    .indexName = "K_IMatch",
};

const std::vector<ListColumn> kLiefList01Columns = CustomerColumns(true);

class TQRLiefList01 : public SimpleListReport
{
public:
    TQRLiefList01()
        : SimpleListReport(kLiefList01Spec, kLiefList01Columns)
    {
    }

    void RunReport(bool preview, bool useSelection, const QString& tableName)
    {
        TabList->close();
        TabList->setTableName(tableName);
        runInOrderOf(DataModule1->TabLieferant, useSelection, false, preview);
    }
};

} // namespace

std::unique_ptr<Report> CreateTQRLiefList01()
{
    return std::make_unique<TQRLiefList01>();
}

void PrintLieflist01Report(
    bool preview, bool useSelection, const QString& tableName, const QString& layoutFile)
{
    RunReportEntry<TQRLiefList01>(LiefList01Busy, layoutFile,
        [&](TQRLiefList01& report) { report.RunReport(preview, useSelection, tableName); });
}
