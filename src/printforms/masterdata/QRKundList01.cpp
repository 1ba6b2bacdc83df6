#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ListColumnSets.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The customer list (form type 18000) of the named table in the order (and with useSelection the selection)
// of its window.

namespace
{

bool KundList01Busy = false;

const ListFormSpec kKundList01Spec{
    .reportName = "QRKundList01",
    .reportTitle = "Druck Kundenliste",
    .title = "Kundenliste",
    .tableName = "Kunden.DB",
    .indexName = "K_IMatch",
};

const std::vector<ListColumn> kKundList01Columns = CustomerColumns(false);

class TQRKundList01 : public SimpleListReport
{
public:
    TQRKundList01()
        : SimpleListReport(kKundList01Spec, kKundList01Columns)
    {
    }

    void RunReport(bool preview, bool useSelection, const QString& tableName)
    {
        TabList->close();
        TabList->setTableName(tableName);
        // The customer table's order for its own table, else the supplier window's.
        const bool customers
            = tableName.compare(DataModule1->TabKunden->tableName(), Qt::CaseInsensitive) == 0;
        runInOrderOf(
            customers ? DataModule1->TabKunden : DataModule1->TabLieferant, useSelection, false, preview);
    }
};

} // namespace

std::unique_ptr<Report> CreateTQRKundList01()
{
    return std::make_unique<TQRKundList01>();
}

void PrintKundlist01Report(
    bool preview, bool useSelection, const QString& tableName, const QString& layoutFile)
{
    RunReportEntry<TQRKundList01>(KundList01Busy, layoutFile,
        [&](TQRKundList01& report) { report.RunReport(preview, useSelection, tableName); });
}
