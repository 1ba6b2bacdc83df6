#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The object address list (form type 17000) with the order and selection of the object window; no page header
// on page 1.

namespace
{

bool ObjList2Busy = false;

const ListFormSpec kObjList2Spec{
    .reportName = "QRObjList2",
    .reportTitle = "Druck Objektliste Adressen",
    .title = "Objekte",
    .tableName = "Objekte.DB",
    .indexName = "O_INr",
};

const std::vector<ListColumn> kObjList2Columns = {
    {"L_ObjektNr", "Obj.-Nr.", "O_ObjektNr", "O_Nr", 12, lcRight, nullptr},
    {"L_Suchbegriff", "Suchbegriff", "O_Suchbegriff", "O_Match", 26, 0, nullptr},
    {"L_Strasse", "Straße", "O_Strasse", "O_Strasse", 28, 0, nullptr},
    {"L_Plz", "Plz", "O_Plz", "O_Plz", 11, 0, nullptr},
    {"L_Ort", "Ort", "O_Ort", "O_Ort", 24, 0, nullptr},
    {"L_Kunde", "Kunde", "O_Kundenname", "KundenName", 25, 0, nullptr},
    {"L_Name1", "Name 1", "O_Name1", "O_Name1", 18, 0, nullptr},
    {"L_Name2", "Name 2", "O_Name2", "O_Name2", 18, 0, nullptr},
    {"L_Name3", "Name 3", "O_Name3", "O_Name3", 18, 0, nullptr},
};

class TQRObjList2 : public SimpleListReport
{
public:
    TQRObjList2()
        : SimpleListReport(kObjList2Spec, kObjList2Columns)
    {
        addLookup(QStringLiteral("KundenName"), QStringLiteral("O_Kunde"), QStringLiteral("Kunden.DB"),
            QStringLiteral("K_Nr"), QStringLiteral("K_Match"));
        // Page 1 carries the list heading in its title band instead of the page header.
        firstPageHeader = false;
        designer()->setCurrent(titleBand());
        titleBand()->height += Mm(0, 0, 0, 16).height();
        for (ReportElement* e : titleBand()->elements())
            e->top += Mm(0, 0, 0, 16).height();
        designer()->companyText(
            QStringLiteral("R_Firmenkopf_Titel"), QStringLiteral("F_REListenKopf"), Mm(0, 0, 180, 15));
    }

    void RunReport(bool preview) { runInOrderOf(DataModule1->TabObjekt, true, true, preview); }
};

} // namespace

std::unique_ptr<Report> CreateTQRObjList2()
{
    return std::make_unique<TQRObjList2>();
}

void PrintObjlist02Report(bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRObjList2>(
        ObjList2Busy, layoutFile, [&](TQRObjList2& report) { report.RunReport(preview); });
}
