/*
 * Describes a supplier's articles as one constant and runs it through the shared list code with a
 * caption built from the supplier's number and name. Each article takes a row of figures, and its
 * description follows in a wrapped row of its own. The print function adds nothing but the
 * caption, the preview switch and the layout file to what the constant fixes.
 */
#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The supplier's article range (form type 56000) as the supplier article window shows it.

namespace
{

// The first row's widths add up to 180: 20 + 28 + 44 + 16 + 14 + 20 + 20 + 18. MengEinh is
// declared under lookups and gives the short unit name VE_Kurz.
const ListForm kLiefArt01{
    .spec = {"QRLiefArt01", "Druck Lieferantenartikel", "Lieferantenartikel", "Liefart.DB", "A_IArtNo"},
    .frame = {.dateLabel = "L_DruckDatum", .columnBand = "ColumnHeaderBand1"},
    .columns = {
        {"L_ArtNr", "Art-Nr.", "A_ArtNr", "A_ArtNo", 20, 0, nullptr},
        {"L_LiefArtNo", "Lieferanten-Art-Nr.", "A_LiefArtNo", "A_LiefArtNo", 28, 0, nullptr},
        {"L_ArtBezeich", "Materialbezeichnung", "A_Artbezeich", "A_Bezeich1", 44, 0, nullptr},
        {"L_MengEH", "Meng.-Einh.", "A_Mengeneinheit", "MengEinh", 16, 0, nullptr},
        {"L_Umverpackung", "Gebinde", "A_Umverpackung", "A_VerpackMenge", 14, lcRight, nullptr},
        {"L_Ekpreis", "Ek-Preis", "A_Ekpreis", "A_EkPreis", 20, lcRight, nullptr},
        {"L_MinBestMenge", "Minbestellm.", "A_MinBestMenge", "A_BestellmengeMin", 20, lcRight, nullptr},
        {"L_Liefertage", "Liefertage", "A_Lieferzeit", "A_Liefertage", 18, lcRight, nullptr},
        {nullptr, nullptr, "A_Bezeich2", "A_Bezeich2", 44, lcOff, nullptr},
        {nullptr, nullptr, "A_Bezeich3", "A_Bezeich3", 44, lcOff, nullptr},
        {nullptr, nullptr, "A_Gewicht", "A_Gewicht", 15, lcOff, nullptr},
        {nullptr, nullptr, "A_MwstKz", "A_Mwst", 12, lcOff, nullptr},
        {nullptr, nullptr, "A_Beschreibung", "A_Beschreibung", 132, lcNewRow | lcWrap, nullptr},
    },
    .lookups = {{"MengEinh", "A_VerpackEinheit", "MgEinh.db", "VE_ID", "VE_Kurz"}},
    .shown = &TDataModule1::TabLiefArt,
    .withSelection = true,
    .aligns = {{"A_Beschreibung", "A_LiefArtNo"}},
    .titleItems = {{"L_Lieferant", nullptr, 40, 8, 120, 4, fiBold}},
    .runCaption = "L_Lieferant",
};

} // namespace

std::unique_ptr<Report> CreateTQRLiefArt01()
{
    return CreateListForm(kLiefArt01);
}

void PrintLiefart01Report(
    bool preview, int lieferantNr, const QString& lieferantName, const QString& layoutFile)
{
    // Number 12 and name "Muster" give "Lieferant 12 [Muster]". Neither value is passed as a
    // filter.
    RunListForm(kLiefArt01, preview, layoutFile,
        {.caption = QStringLiteral("Lieferant %1 [%2]").arg(lieferantNr).arg(lieferantName)});
}
