#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The tenants of the data module's current object (form type 36000).

namespace
{

bool MieterList1Busy = false;

const ListFormSpec kMieterList1Spec{
    .reportName = "QRMieterList1",
    .reportTitle = "Druck Mieterliste",
    .title = "Mieter zu Objekt",
    .tableName = "OMieter.DB",
    .indexName = "OM_I_OBN",
};

const std::vector<ListColumn> kMieterList1Columns = {
    {"L_Kundenname", "Name", nullptr, nullptr, 0, lcOff | lcCaptionOn, nullptr},
    {"L_ObjNr", "Mieter-Nr.", "M_MieterNr", "OM_Nr", 18, lcRight, nullptr},
    {"L_Suchbegriff", "Bereich", "M_Bereich", "OM_Bereich", 30, 0, nullptr},
    {nullptr, nullptr, "M_Name", "OM_Name", 40, 0, nullptr},
    {"L_Strasse", "Telefon", "M_Telefon", "OM_Telefon", 28, 0, nullptr},
    {"L_Plz", "Familie", "M_Familie", "OM_Familie", 30, 0, nullptr},
    {"L_Ort", "Untermieter", "M_Untermieter", "OM_Untermieter", 34, 0, nullptr},
    {nullptr, nullptr, "M_Memo", "OM_Memo", 132, lcNewRow | lcWrap, nullptr},
};

class TQRMieterList1 : public SimpleListReport
{
public:
    TQRMieterList1()
        : SimpleListReport(kMieterList1Spec, kMieterList1Columns)
    {
        // The name caption stands over the name column.
        ReportElement* nameCaption = element(QStringLiteral("L_Kundenname"));
        nameCaption->setGeometry(element(QStringLiteral("M_Name"))->geometry());
        element(QStringLiteral("M_Memo"))->left = element(QStringLiteral("M_Bereich"))->left;
        addCaptionBesideTitle(DataModule1 ? DataModule1->TabObjekt : nullptr, {"O_ObjektNr", "O_Nr"}, nullptr,
            {"O_ObjektName", "O_Match"});
    }

    void RunReport(bool preview)
    {
        runFiltered(
            QStringLiteral("OM_Onr=%1").arg(FieldAsIntDef(DataModule1->TabObjekt, QStringLiteral("O_Nr"), 0)),
            preview);
    }
};

} // namespace

std::unique_ptr<Report> CreateTQRMieterList1()
{
    return std::make_unique<TQRMieterList1>();
}

void PrintMieterList1Report(bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRMieterList1>(
        MieterList1Busy, layoutFile, [&](TQRMieterList1& report) { report.RunReport(preview); });
}
