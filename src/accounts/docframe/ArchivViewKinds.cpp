/*
 * Holds the fixed settings that turn the one archive window into a viewer for offers, orders,
 * delivery notes, invoices or credit notes. Small helpers build the grid columns, and one maker
 * function per kind fills a complete ArchivViewKind with tables, form type, preview rule,
 * questions and switches. ArchivViewKindOf builds all the records on its first call and then hands
 * out references to them. The records are shared and constant, so the viewers can keep a reference
 * for as long as they live. The last function decides when a line counts as delivered.
 */
#include "accounts/docframe/ArchivViewKinds.h"

namespace
{

// Pairs columns and widths by position, so widths must hold at least as many entries as cols; the
// length is not checked. With {90, 75}, R_Nr becomes 90 wide and R_DatumErstell 75. Titles are
// read as UTF-8 because they may contain umlauts.
QVector<DbGridColumn> ArchivCols(
    std::initializer_list<std::pair<const char*, const char*>> cols, int widths[])
{
    QVector<DbGridColumn> out;
    int i = 0;
    for (const auto& [field, title] : cols) {
        DbGridColumn c;
        c.fieldName = QString::fromLatin1(field);
        c.title = QString::fromUtf8(title);
        c.width = widths[i++];
        out << c;
    }
    return out;
}

// Header columns for offers, orders and delivery notes: 8 columns, or 9 when lieftermin puts the
// delivery date third. Each part has its own width array because ArchivCols starts counting at 0
// on every call.
QVector<DbGridColumn> ArchivHeaderCols(const char* nrTitle, const char* dateTitle, bool lieftermin)
{
    QVector<DbGridColumn> out;
    int w1[] = {90, 75};
    out << ArchivCols({{"R_Nr", nrTitle}, {"R_DatumErstell", dateTitle}}, w1);
    if (lieftermin) {
        int w[] = {75};
        out << ArchivCols({{"R_Lieftermin", "Liefertermin"}}, w);
    }
    int w2[] = {50, 150, 60, 150, 80, 40};
    out << ArchivCols(
        {{"R_ObjektNr", "Obj-Nr."}, {"R_OMatch", "Objekt-Bezeichnung"}, {"R_KundenNr", "Kunden-Nr."},
            {"R_KMatch", "Kundenname"}, {"R_Brutto", "Brutto"}, {"R_Selected", "Wahl"}},
        w2);
    return out;
}

// deliveredTitle is both the title and the switch: nullptr leaves out S_MengeGeliefert. Offers
// pass nullptr and true and get 8 columns with Mwst at the end; orders pass "Geliefert" and false
// and also get 8, with the delivered quantity after the unit.
QVector<DbGridColumn> ArchivLineCols(const char* deliveredTitle, bool mwst)
{
    QVector<DbGridColumn> out;
    int w1[] = {60, 60, 80, 50, 60};
    out << ArchivCols({{"S_PosNr", "Pos"}, {"PosartText", "Art"}, {"S_SrcNr", "Art./Lst-Nr."},
                          {"S_Menge", "Menge"}, {"S_MengBez", "Einheit"}},
        w1);
    if (deliveredTitle) {
        int w[] = {60};
        out << ArchivCols({{"S_MengeGeliefert", deliveredTitle}}, w);
    }
    int w2[] = {220, 80};
    out << ArchivCols({{"S_Kurztext", "Kurztext"}, {"S_Netto", "Netto"}}, w2);
    if (mwst) {
        int w[] = {50};
        out << ArchivCols({{"S_Mwst", "Mwst"}}, w);
    }
    return out;
}

// Built at program start, while the kinds are built on demand, so ArchivViewKindOf must not be
// called from a static initialiser of another source file.
const QString kArchivMarked = QStringLiteral("Es sind %1 Einträge markiert.\r");

ArchivViewKind MakeAngView()
{
    // The values are matched to the fields of ArchivViewKind by position. The four flags at the
    // end are printErrorEndsRun, storeFormOnPrint, showsDelivered and showsRemarks; two swapped
    // flags would still compile.
    return {ArchivKind::Angebote, QStringLiteral("F_AngView"), QStringLiteral("Angebote [Ablage]"), 43,
        QStringLiteral("Angkopf.DB"), QStringLiteral("AngSatz.DB"), QString(), QStringLiteral("R_Nr"), 12000,
        ArchivPreviewRule::AlwaysChoose,
        kArchivMarked + QStringLiteral("Möchten Sie diese Angebote wirklich drucken?"),
        kArchivMarked + QStringLiteral("Möchten Sie diese Angebote wirklich löschen?"),
        QStringLiteral("Angebotsablage"), QStringLiteral("AblgAN"),
        ArchivHeaderCols("Angebots-Nr.", "Angeb.-Dat.", false), ArchivLineCols(nullptr, true), QString(),
        QStringLiteral("R_KMatch"), -40, false, false, false, false};
}

ArchivViewKind MakeAuftView()
{
    // showsDelivered is on, which goes with the "Geliefert" column: without S_MengeGeliefert in
    // the grid there would be no cell to colour.
    return {ArchivKind::Auftraege, QStringLiteral("F_AuftView"), QStringLiteral("Aufträge [Ablage]"), 44,
        QStringLiteral("Auftkopf.DB"), QStringLiteral("Auftsatz.DB"), QString(), QStringLiteral("R_Nr"),
        13000, ArchivPreviewRule::AlwaysChoose,
        kArchivMarked + QStringLiteral("Möchten Sie diese Aufträge wirklich drucken?"),
        kArchivMarked + QStringLiteral("Möchten Sie diese Aufträge wirklich löschen?"),
        QStringLiteral("Auftrags-Ablage"), QStringLiteral("AblgAU"),
        ArchivHeaderCols("Auftrags-Nr.", "Auftragsdat.", false), ArchivLineCols("Geliefert", false),
        QString(), QStringLiteral("R_KMatch"), -40, false, false, true, false};
}

ArchivViewKind MakeLiefView()
{
    // %1 now stands twice in the question. QString::arg replaces every occurrence of the lowest
    // marker, so a single call fills both places with the same number.
    const QString marked = kArchivMarked + QStringLiteral("Sie haben %1 Lieferscheine gewählt.\r");
    // The only kind with storeFormOnPrint. Together with its preview rule, a variant chosen once,
    // in the preview or in the batch print, stays with the delivery note.
    return {ArchivKind::Lieferscheine, QStringLiteral("F_LiefView"), QStringLiteral("Lieferscheine [Ablage]"),
        45, QStringLiteral("LSkopf.DB"), QStringLiteral("LSsatz.DB"), QString(), QStringLiteral("R_Nr"),
        40000, ArchivPreviewRule::OwnFormElseChooseAndStore,
        marked + QStringLiteral("Möchten Sie diese Lieferscheine wirklich drucken?"),
        marked + QStringLiteral("Möchten Sie diese Lieferscheine wirklich löschen?"),
        QStringLiteral("Lieferschein-Ablage"), QStringLiteral("AblgLS"),
        ArchivHeaderCols("Lieferschein-Nr.", "LS-Datum", true), ArchivLineCols("Berechnet", false), QString(),
        QStringLiteral("R_KMatch"), -40, false, true, true, false};
}

ArchivViewKind MakeRechView()
{
    const QString marked = QStringLiteral("Rechnungsdruck:\r\r") + kArchivMarked
        + QStringLiteral("Sie haben %1 Rechnungen gewählt.\r");
    // One width for each of the 12 header columns below, in the same order; a column added or
    // moved there needs the same change here. wl does this for the 7 line columns.
    int wh[] = {50, 150, 80, 30, 90, 70, 70, 50, 130, 80, 80, 40};
    int wl[] = {60, 80, 50, 60, 220, 80, 50};
    // Invoices are read through the index R_IObjektNr and start sorted by object number, unlike
    // the first three kinds, which use the primary order and R_Nr. The preview asks each time,
    // even when a variant is stored.
    return {ArchivKind::Rechnungen, QStringLiteral("F_RechView"), QStringLiteral("Rechnungen [Ablage]"), 41,
        QStringLiteral("Rechkopf.DB"), QStringLiteral("Rechsatz.db"), QStringLiteral("R_IObjektNr"),
        QStringLiteral("R_ObjektNr"), 10000, ArchivPreviewRule::ChooseStoreWhenEmpty,
        marked + QStringLiteral("Möchten Sie diese Rechnung(en) wirklich drucken?"),
        marked + QStringLiteral("Möchten Sie diese Rechnung(en) wirklich löschen?"),
        QStringLiteral("Rechnungsablage"), QStringLiteral("AblgRG"),
        ArchivCols({{"R_ObjektNr", "O-Nr."}, {"R_OMatch", "Objekt-Bezeichnung"}, {"R_Nr", "Rech.-Nr."},
                       {"R_Intervall", "IV"}, {"R_IVname", "Art/Intervall"}, {"R_PlanDatum", "Plan-Dat."},
                       {"R_DatumDruck", "Rech.-D."}, {"R_KundenNr", "Kdnr."}, {"R_KMatch", "Kundenname"},
                       {"R_ANr", "Vorlage"}, {"R_Brutto", "Brutto"}, {"R_Selected", "Wahl"}},
            wh),
        ArchivCols(
            {{"S_PosNr", "Pos"}, {"S_SrcNr", "Art./Lst-Nr."}, {"S_Menge", "Menge"}, {"S_MengBez", "Einheit"},
                {"S_Kurztext", "Kurztext"}, {"S_Netto", "Netto"}, {"S_Mwst", "Mwst"}},
            wl),
        QStringLiteral("R_PlanDatum"), QStringLiteral("R_OMatch"), 30, true, false, false, false};
}

ArchivViewKind MakeGsView()
{
    const QString marked = kArchivMarked + QStringLiteral("Sie haben %1 Gutschrift(en) gewählt.\r");
    int wh[] = {90, 75, 90, 75, 50, 150, 50, 130, 80, 40};
    int wl[] = {60, 80, 50, 60, 220, 80, 50};
    // The only kind with showsRemarks. No column is resized while marking, hence the empty field
    // name with 0.
    return {ArchivKind::Gutschriften, QStringLiteral("F_GsView"), QStringLiteral("Gutschriften [Ablage]"), 42,
        QStringLiteral("GSkopf.DB"), QStringLiteral("GSSatz.DB"), QStringLiteral("R_IObjektNr"),
        QStringLiteral("R_ObjektNr"), 14000, ArchivPreviewRule::OwnFormElseChooseAndStore,
        marked + QStringLiteral("Möchten Sie diese Gutschrift(en) wirklich drucken?"),
        kArchivMarked + QStringLiteral("Möchten Sie diese Gutschrift(en) wirklich löschen?"),
        QStringLiteral("Gutschriftenablage"), QStringLiteral("AblgGS"),
        ArchivCols({{"R_Nr", "Gutschrift-Nr."}, {"R_DatumDruck", "GS-Datum"}, {"R_ANr", "Rechnungs-Nr."},
                       {"R_PlanDatum", "Rg.-Datum"}, {"R_ObjektNr", "O-Nr."},
                       {"R_OMatch", "Objekt-Bezeichnung"}, {"R_KundenNr", "Kdnr."},
                       {"R_KMatch", "Kundenname"}, {"R_Brutto", "Brutto"}, {"R_Selected", "Wahl"}},
            wh),
        ArchivCols(
            {{"S_PosNr", "Pos"}, {"S_SrcNr", "Art./Lst-Nr."}, {"S_Menge", "Menge"}, {"S_MengBez", "Einheit"},
                {"S_Kurztext", "Kurztext"}, {"S_Netto", "Netto"}, {"S_Mwst", "Mwst"}},
            wl),
        QStringLiteral("R_Brutto"), QString(), 0, true, false, false, true};
}

} // namespace

const ArchivViewKind& ArchivViewKindOf(ArchivKind kind)
{
    // The order must be that of the ArchivKind enumerators, since the enum value is the index:
    // Rechnungen is 3 and picks the fourth entry, MakeRechView(). A new kind needs its entry at
    // the same position.
    static const ArchivViewKind kinds[]
        = {MakeAngView(), MakeAuftView(), MakeLiefView(), MakeRechView(), MakeGsView()};
    return kinds[int(kind)];
}

bool ArchivLineFullyDelivered(int posArt, double menge, double geliefert)
{
    // The margin absorbs rounding in the doubles: 10 ordered and 9.9995 delivered leaves 0.0005
    // and counts as delivered, 9.9 leaves 0.1 and does not. More delivered than ordered gives a
    // negative difference and counts too.
    return posArt == 0 && menge - geliefert < 0.001;
}
