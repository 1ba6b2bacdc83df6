#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The emergency services of one object (form type 70000).

namespace
{

bool ObjNotdienst1Busy = false;

const ListFormSpec kObjNotdienst1Spec{
    .reportName = "QRObjNotdienst1",
    .reportTitle = "Druck Objekt-Notdienste",
    .title = "Notdienst-Liste zu Objekt-Nr. ",
    .tableName = "ObjektND.db",
    .indexName = "OND_I_ObjNd",
};

const std::vector<ListColumn> kObjNotdienst1Columns = {
    {"L_KundenNr", "Kd-Nr.", "K_NotdienstNr", "ND_Nr", 14, lcRight, nullptr},
    {"L_Branche", "Branche", "K_Branche", "ND_Branche", 30, lcOff, nullptr},
    {"L_Suchbegriff", "Firmenname", "K_Suchbegriff", "ND_Match", 44, 0, nullptr},
    {"L_Telefon1", "Telefon", "K_Telefon", "ND_Telefon", 28, 0, nullptr},
    {"L_Telefon2", "Handy", "K_Handy", "ND_Handy", 28, 0, nullptr},
    {"L_Strasse", "Straße", "K_Strasse", "ND_Strasse", 46, 0, nullptr},
    {"L_Plz", "Plz", nullptr, nullptr, 12, lcOff, nullptr},
    {"L_Ort", "Ort", nullptr, nullptr, 30, lcOff, nullptr},
    {"L_Name1", "Name 1", "K_Name1", "ND_Name1", 30, lcOff, nullptr},
    {"L_Name2", "Name 2", "K_Name2", "ND_Name2", 30, lcOff, nullptr},
    {"L_Bankname", "Bankname", "K_Bankname", "ND_Bankname", 30, lcOff, nullptr},
    {"L_Blz", "BLZ", "K_Blz", "ND_BankBlz", 20, lcOff, nullptr},
    {"L_KontoNr", "Konto-Nr.", "K_KontoNr", "ND_BankKontoNr", 20, lcOff, nullptr},
    {"L_Umsatz_ges", "Umsatz", nullptr, nullptr, 20, lcOff, nullptr},
    {"L_Zahlart", "Zahlart", nullptr, nullptr, 20, lcOff, nullptr},
    {"L_Fax", "Fax", "K_Fax", "ND_Fax", 25, lcOff, nullptr},
    {nullptr, nullptr, "K_Email", "ND_Email", 45, lcOff, nullptr},
    {nullptr, nullptr, "K_Memo", "ND_Memo", 90, lcOff, nullptr},
    {nullptr, nullptr, "OND_Info", "OND_Info", 60, lcOff, nullptr},
    {nullptr, nullptr, "K_Plz", "ND_Plz", 12, lcOff, nullptr},
    {nullptr, nullptr, "K_Ort", "ND_Ort", 30, lcOff, nullptr},
};

class TQRObjNotdienst1 : public SimpleListReport
{
public:
    TQRObjNotdienst1()
        : SimpleListReport(kObjNotdienst1Spec, kObjNotdienst1Columns)
    {
        // The object beside the title: the data module's current object.
        addCaptionBesideTitle(DataModule1 ? DataModule1->TabObjekt : nullptr, {"O_ObjektNr1", "O_Nr"},
            "L_Trenner1", {"O_Suchbegriff1", "O_Match"});
        // The emergency service of each row comes from its own table.
        Notdienst = addTable(QStringLiteral("Notdnst.DB"));
        Notdienst->setReadOnly(true);
        Notdienst->setIndexName(QStringLiteral("ND_I_Nr"));
        Notdienst->setMasterFields(QStringLiteral("OND_NdNr"));
        Notdienst->setMasterSource(TabList.get());
        for (ReportElement* e : detail()->elements())
            if (e->name() != QLatin1String("OND_Info"))
                e->dataSet = Notdienst;
    }

    void RunReport(int objektNr, bool preview)
    {
        runFiltered(QStringLiteral("OND_ObjNr=%1").arg(objektNr), preview);
    }

    Table* Notdienst = nullptr;
};

} // namespace

std::unique_ptr<Report> CreateTQRObjNotdienst1()
{
    return std::make_unique<TQRObjNotdienst1>();
}

void PrintObjektNotdienst1Report(int objektNr, bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRObjNotdienst1>(ObjNotdienst1Busy, layoutFile,
        [&](TQRObjNotdienst1& report) { report.RunReport(objektNr, preview); });
}
