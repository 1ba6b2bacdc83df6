#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The services of one object (form type 16000).

namespace
{

bool ObjTaetig1Busy = false;

const ListFormSpec kObjTaetig1Spec{
    .reportName = "QRObjTaetig1",
    .reportTitle = "Druck Objekt-Tätigkeiten",
    .title = "Tätigkeiten-Liste zu Objekt-Nr. ",
    .tableName = "ObjTaet.db",
    .indexName = "I_TsTaetig",
};

const std::vector<ListColumn> kObjTaetig1Columns = {
    {"L_TaetigNr", "T-Nr.", "O_TaetigNr", "TS_Taetigkeit", 14, lcRight, nullptr},
    {"L_TaetigKurz", "Beschreibung der Tätigkeit", "O_TaetigKurzname", "TsTaetigKurz", 56, 0, nullptr},
    {"L_Wochentag", "Wochentag", "O_Wochentag", "TS_Wtag", 20, 0, nullptr},
    {"L_Dienst", "D", "O_Dienst", "TS_ServiceID", 8, 0, nullptr},
    {"L_Beginn", "Beginn", "O_Beginn", "TS_StartDatum", 20, 0, "dd.mm.yyyy"},
    {"L_Modus", "Ausführungsintervall", "O_Intervall", "TsIntervallText", 50, 0, nullptr},
    {nullptr, nullptr, "O_TourText", "T_TextTour", 80, lcNewRow | lcWrap, nullptr},
    {nullptr, nullptr, "O_BerichtsText", "T_TextKontroll", 86, lcWrap, nullptr},
    {nullptr, nullptr, "O_FuncNo", "TS_Func", 15, lcOff, nullptr},
    {nullptr, nullptr, "O_Zusatztext", "TS_Param", 60, lcOff, nullptr},
};

class TQRObjTaetig1 : public SimpleListReport
{
public:
    TQRObjTaetig1()
        : SimpleListReport(kObjTaetig1Spec, kObjTaetig1Columns)
    {
        // The object beside the title: the data module's current object.
        addCaptionBesideTitle(DataModule1 ? DataModule1->TabObjekt : nullptr, {"O_ObjektNr1", "O_Nr"},
            "L_Trenner1", {"O_Suchbegriff1", "O_Match"});
        addLookup(QStringLiteral("TsTaetigKurz"), QStringLiteral("TS_Taetigkeit"),
            QStringLiteral("Taetig.DB"), QStringLiteral("T_Nr"), QStringLiteral("T_Match"));
        addLookup(QStringLiteral("TsIntervallText"), QStringLiteral("TS_Modus"), QStringLiteral("AusfIV.DB"),
            QStringLiteral("AI_ID"), QStringLiteral("AI_Text"));
        // The texts of the service come from its row in the service table.
        Taetig = addTable(QStringLiteral("Taetig.DB"));
        Taetig->setReadOnly(true);
        Taetig->setIndexName(QStringLiteral("I_TNr"));
        Taetig->setMasterFields(QStringLiteral("TS_Taetigkeit"));
        Taetig->setMasterSource(TabList.get());
        element(QStringLiteral("O_TourText"))->dataSet = Taetig;
        element(QStringLiteral("O_BerichtsText"))->dataSet = Taetig;
        element(QStringLiteral("O_TourText"))->left = element(QStringLiteral("O_TaetigKurzname"))->left;
        element(QStringLiteral("O_BerichtsText"))->left
            = element(QStringLiteral("O_TourText"))->left + element(QStringLiteral("O_TourText"))->width;
    }

    void RunReport(int objektNr, bool preview)
    {
        runFiltered(QStringLiteral("TS_Objekt=%1").arg(objektNr), preview);
    }

    Table* Taetig = nullptr;
};

} // namespace

std::unique_ptr<Report> CreateTQRObjTaetig1()
{
    return std::make_unique<TQRObjTaetig1>();
}

void PrintObjektTaetig1Report(int objektNr, bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRObjTaetig1>(
        ObjTaetig1Busy, layoutFile, [&](TQRObjTaetig1& report) { report.RunReport(objektNr, preview); });
}
