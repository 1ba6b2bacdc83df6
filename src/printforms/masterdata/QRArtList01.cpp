/*
 * Turns one constant description of columns, lookups and title items into an article list, either
 * as an unprinted form or as a preview or print run. What is fixed stands in kArtList01, and the
 * run adds the preview switch, the layout file and a caption. Both entry functions read the same
 * constant, so a column changed there changes in the form and in the printed list alike.
 */
#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The article list (form type 19000): the stock the article window shows, in its order.

namespace
{

// The eight columns without lcOff are 20, 44, 18, 14, 20, 20, 20 and 24 wide, 180 together, so
// widening one means narrowing another to keep that sum. VerpackEinheit, HauptLiefNr and
// HauptLiefName are declared under lookups, and a rename must be made in both places. The member
// pointer in shown names a table without touching the data module, so the constant can be
// initialised before that module exists.
const ListForm kArtList01{
    .spec = {"QRArtList01", "Druck Artikelliste", "Materialliste", "Artikel.DB", "A_IArtNo"},
    .frame = {.dateLabel = "L_DruckDatum", .dateElement = "R_Druckdatum", .timeElement = "R_Druckzeit", .columnBand = "ColumnHeaderBand1", .dateText = ListFrame::DateText::DateOnly},
    .columns = {
        {"L_ArtNr", "Art-Nr.", "A_ArtNr", "A_ArtNo", 20, 0, nullptr},
        {"L_ArtBezeich", "Materialbezeichnung", "A_Artbezeich", "A_Bezeich1", 44, 0, nullptr},
        {"L_MengEH", "Meng.-Einh.", "A_MengEH", "VerpackEinheit", 18, 0, nullptr},
        {"L_Gruppe", "Gruppe", "A_Gruppe", "A_Gruppe", 14, 0, nullptr},
        {"L_Ekpreis", "Ek-Preis", "A_Ekpreis1", "A_EkPreis", 20, lcRight, nullptr},
        {"L_Vkpreis1", "VK 1", "A_VkPreis", "A_Preis1", 20, lcRight, nullptr},
        {"L_LagerBestand", "Bestand", "A_Lagermenge", "A_Lagermenge", 20, lcRight | lcCaptionOff, "###0.00"},
        {"L_Lagerwert", "Lagerwert", "A_Lagerwert", "A_Lagerwert", 24, lcRight | lcCaptionOff, nullptr},
        {nullptr, nullptr, "A_Bezeich2", "A_Bezeich2", 44, lcOff, nullptr},
        {nullptr, nullptr, "A_Bezeich3", "A_Bezeich3", 44, lcOff, nullptr},
        {nullptr, nullptr, "A_Lagerort", "A_Lagerort", 25, lcOff, nullptr},
        {nullptr, nullptr, "A_Regal", "A_Regal", 15, lcOff, nullptr},
        {nullptr, nullptr, "A_Lagerplatz", "A_Lagerplatz", 15, lcOff, nullptr},
        {nullptr, nullptr, "A_Gewicht", "A_Gewicht", 15, lcOff, nullptr},
        {nullptr, nullptr, "A_Verpackeinh", "A_VerpackEinheit", 15, lcOff, nullptr},
        {nullptr, nullptr, "A_Verpackmenge", "A_VerpackMenge", 15, lcOff, nullptr},
        {nullptr, nullptr, "A_MwstKz", "A_Mwst", 12, lcOff, nullptr},
        {nullptr, nullptr, "A_Sollbestand", "A_SollBestand", 18, lcOff, nullptr},
        {nullptr, nullptr, "A_Bestellschwelle", "A_BestellBestand", 18, lcOff, nullptr},
        {nullptr, nullptr, "A_Beschreibung", "A_Beschreibung", 90, lcOff, nullptr},
        {nullptr, nullptr, "A_EinmengeTotal", "A_EinMengeTotal", 18, lcOff, nullptr},
        {nullptr, nullptr, "A_Istbestand", "A_EinMengeTotal", 18, lcOff, nullptr},
        {nullptr, nullptr, "A_EinwertTotal", "A_EinWertTotal", 20, lcOff, nullptr},
        {nullptr, nullptr, "A_Aufschlag", "A_Aufschlag1", 15, lcOff, nullptr},
        {nullptr, nullptr, "A_Bestandsfuehr", "A_Bestandsfuehrung", 15, lcOff, nullptr},
        {nullptr, nullptr, "A_HauptliefNr", "HauptLiefNr", 16, lcOff, nullptr},
        {nullptr, nullptr, "A_HauptLiefname", "HauptLiefName", 40, lcOff, nullptr},
    },
    .lookups = {{"VerpackEinheit", "A_VerpackEinheit", "MgEinh.db", "VE_ID", "VE_Lang"},
        {"HauptLiefNr", "A_HauptLiefID", "Liefrnt.DB", "K_ID", "K_Nr"},
        {"HauptLiefName", "A_HauptLiefID", "Liefrnt.DB", "K_ID", "K_Match"}},
    .shown = &TDataModule1::TabArtikel,
    .withSelection = true,
    .titleItems = {{"L_Lager", nullptr, 60, 3, 50, 5, fiBold}},
    .runCaption = "L_Lager",
};

} // namespace

std::unique_ptr<Report> CreateTQRArtList01()
{
    return CreateListForm(kArtList01);
}

void PrintArtlist01Report(bool preview, int objektNr, const QString& layoutFile)
{
    // objektNr is handed on only as part of the caption, not as a filter for the rows: 3 gives
    // "[Lager3]", meant for the title item L_Lager that runCaption names.
    RunListForm(kArtList01, preview, layoutFile, {.caption = QStringLiteral("[Lager%1]").arg(objektNr)});
}
