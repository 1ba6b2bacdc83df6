/*
 * Lists the services set up for one object, with a second printed row for the longer texts. Rows
 * come from ObjTaet.db; short name and interval text are looked up, the tour and report texts are
 * joined from Taetig.DB.
 */
#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The services of one object (form type 16000).

namespace
{

// TS_Taetigkeit serves both the lookup of the short name and the join for the texts. O_TourText
// starts under O_TaetigKurzname, which follows a column 14 wide, and O_BerichtsText comes after
// it: 14 + 80 + 86 = 180.
const ListForm kObjTaetig1{
    .spec = {"QRObjTaetig1", "Druck Objekt-Tätigkeiten", "Tätigkeiten-Liste zu Objekt-Nr. ", "ObjTaet.db", "I_TsTaetig"},
    .columns = {
        {"L_TaetigNr", "T-Nr.", "O_TaetigNr", "TS_Taetigkeit", 14, lcRight, nullptr},
        {"L_TaetigKurz", "Beschreibung der Tätigkeit", "O_TaetigKurzname", "TsTaetigKurz", 56, 0, nullptr},
        {"L_Wochentag", "Wochentag", "O_Wochentag", "TS_Wtag", 20, 0, nullptr},
        {"L_Dienst", "D", "O_Dienst", "TS_ServiceID", 8, 0, nullptr},
        {"L_Beginn", "Beginn", "O_Beginn", "TS_StartDatum", 20, 0, "dd.mm.yyyy"},
        {"L_Modus", "Ausführungsintervall", "O_Intervall", "TsIntervallText", 50, 0, nullptr},
        {nullptr, nullptr, "O_TourText", "T_TextTour", 80, lcNewRow | lcWrap | lcJoined, nullptr},
        {nullptr, nullptr, "O_BerichtsText", "T_TextKontroll", 86, lcWrap | lcJoined, nullptr},
        {nullptr, nullptr, "O_FuncNo", "TS_Func", 15, lcOff, nullptr},
        {nullptr, nullptr, "O_Zusatztext", "TS_Param", 60, lcOff, nullptr},
    },
    .lookups = {{"TsTaetigKurz", "TS_Taetigkeit", "Taetig.DB", "T_Nr", "T_Match"},
        {"TsIntervallText", "TS_Modus", "AusfIV.DB", "AI_ID", "AI_Text"}},
    .filter = "TS_Objekt=%1",
    // The texts of the service come from its row in the service table.
    .join = {"Taetig.DB", "I_TNr", "TS_Taetigkeit"},
    .aligns = {{"O_TourText", "O_TaetigKurzname"}, {"O_BerichtsText", "O_TourText", ListAlign::After}},
    // The object beside the title: the data module's current object.
    .beside = {&TDataModule1::TabObjekt, "O_ObjektNr1", "O_Nr", "L_Trenner1", "O_Suchbegriff1", "O_Match"},
};

} // namespace

std::unique_ptr<Report> CreateTQRObjTaetig1()
{
    return CreateListForm(kObjTaetig1);
}

// The key picks the rows through TS_Objekt, while the heading shows the current row of TabObjekt;
// both should be the same object.
void PrintObjektTaetig1Report(int objektNr, bool preview, const QString& layoutFile)
{
    RunListForm(kObjTaetig1, preview, layoutFile, {.key = objektNr});
}
