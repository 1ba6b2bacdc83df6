/*
 * Sets up the credit note as a variation of the invoice's document form. GutschriftSpec() renames
 * and removes elements, adjusts the invoice's line rules and names the credit-note tables; the
 * constructor passes the spec on and calls build(). RunGutschriftReport() is the entry for
 * callers.
 */
#include "printforms/sales/QRGutschrift.h"

#include "core/data/Datamod1.h"
#include "printforms/frame/ReportFormDesign.h"

namespace
{

DocumentFormSpec GutschriftSpec()
{
    DocumentFormSpec spec;
    spec.reportName = QStringLiteral("QR_Gutschrift1");
    spec.title = QStringLiteral("Druck Gutschriften");
    spec.docTitle = QStringLiteral("Gutschrift");
    // The names on the right are the ones that captions and fields below refer to. R_Positionen2,
    // for example, becomes R_RechnungNr, which fields binds to R_ANr, the number of the credited
    // invoice.
    spec.renames = {{QStringLiteral("L_RechNr2"), QStringLiteral("L_GsNr2")},
        {QStringLiteral("R_RgNr2"), QStringLiteral("R_GsNr2")},
        {QStringLiteral("L_RechNr1"), QStringLiteral("L_GsNr1")},
        {QStringLiteral("R_RgNr1"), QStringLiteral("R_GsNr1")},
        {QStringLiteral("R_Plandatum"), QStringLiteral("R_DatumRechnung")},
        {QStringLiteral("R_Positionen2"), QStringLiteral("R_RechnungNr")},
        {QStringLiteral("R_Vorspann"), QStringLiteral("QRDBRichText1")},
        {QStringLiteral("R_Faelligdatum"), QStringLiteral("QRDBText2")},
        {QStringLiteral("R_NettoZahltage"), QStringLiteral("QRDBText1")},
        {QStringLiteral("R_Nachspann"), QStringLiteral("QRDBRichText2")}};
    spec.removed = {QStringLiteral("R_Listenkopf2"), QStringLiteral("R_Memo2"),
        QStringLiteral("R_Beschreibung2"), QStringLiteral("R_RgDatumLang"),
        QStringLiteral("R_Auiftragsnummer"), QStringLiteral("R_Ausdrucke"), QStringLiteral("R_Beschreibung"),
        QStringLiteral("R_Absenderzeile2"), QStringLiteral("L_Reserve17"), QStringLiteral("L_ProvisID"),
        QStringLiteral("L_ProvisName"), QStringLiteral("L_ProvisDatum"), QStringLiteral("S_ProvisID"),
        QStringLiteral("S_ProvisName"), QStringLiteral("S_ErfassDatum"), QStringLiteral("PosartKz"),
        QStringLiteral("S_Kostenart"), QStringLiteral("L_Reserve30"), QStringLiteral("L_Reserve31"),
        QStringLiteral("L_Reserve32"), QStringLiteral("L_Reserve33")};
    spec.shown = {QStringLiteral("R_ObjektNr2")};
    // The element ends at 7 + 4 = 11 mm, which keeps it clear of the date and number of the
    // credited invoice that the items put at 13 mm.
    spec.geometry = {{QStringLiteral("R_ObjektNr2"), Mm(0, 7, 40, 4)}};
    spec.captions = {{QStringLiteral("L_GsNr2"), QStringLiteral("GsNo.")},
        {QStringLiteral("L_GsNr1"), QStringLiteral("GsNr:")}};
    spec.fields = {{QStringLiteral("R_RechnungNr"), QStringLiteral("R_ANr")}};
    spec.vatSumCaption = QStringLiteral("zzgl. gesetzl. Mwst");
    spec.boldSubtotal = false;
    spec.subtotalNeedsNetOnly = true;
    spec.readSuppress = false;
    spec.carryCaptionBlankAtEnd = true;

    spec.lineRules = InvoiceLineRules();
    // A reference into spec, so every change below lands in the copy of the invoice's rules made
    // just above. Assigning a rule in braces replaces it as a whole, and members not listed fall
    // back to their defaults.
    QMap<QString, DocLineRule>& r = spec.lineRules;
    r[QStringLiteral("S_Menge")] = {kKinds345, QStringLiteral("S_Menge")};
    r[QStringLiteral("S_MwstSatz")] = {kKinds345, QStringLiteral("S_Mwst")};
    r[QStringLiteral("S_MwstBetrag")] = {kKinds345, QStringLiteral("S_MwstBetrag")};
    r[QStringLiteral("S_Epreis")] = {kKinds345, QStringLiteral("S_EPreis")};
    // Empty braces put a default rule in place of whatever the invoice's rules hold for this
    // element; the key stays in the map.
    r[QStringLiteral("S_Mgeinh")] = {};
    r[QStringLiteral("S_MwstKz")] = {};
    r[QStringLiteral("S_Netto")] = {0, QStringLiteral("S_Netto"), 0, true};
    r[QStringLiteral("S_Brutto")] = {0, QStringLiteral("S_Brutto"), 0, false, false};
    // Only blankKinds and suppress change for the two VAT elements. The other members keep what
    // InvoiceLineRules() gave them, which a rule in braces would have reset.
    r[QStringLiteral("S_MwstBetrag16")].blankKinds = kKinds345;
    r[QStringLiteral("S_MwstBetrag16")].suppress = 0;
    r[QStringLiteral("S_MwstBetrag8")].blankKinds = kKinds345;
    r[QStringLiteral("S_MwstBetrag8")].suppress = 0;
    // Date and number of the credited invoice.
    spec.items = {{QStringLiteral("PageHeader"),
        {{"R_RechnungsDatum2", "R_PlanDatum", 0, 13, 25, 4, fiData | fiDate | fiOff},
            {"R_RechnungsNr2", "R_ANr", 25, 13, 30, 4, fiData | fiOff}}}};
    // Every source slot gets the same pair, so the choice of source makes no difference to the
    // tables read.
    spec.sources.fill({&TDataModule1::TabGsKopf, &TDataModule1::TabGsSatz});
    return spec;
}

} // namespace

TQR_Gutschrift1::TQR_Gutschrift1()
    : DocumentForm(GutschriftSpec())
{
    // The design is made only now, when the base class holds the finished spec.
    build();
}

void RunGutschriftReport(int rId, bool, bool preview, const QString& layoutFile)
{
    // The false is fixed; the caller's unnamed flag is not passed on.
    RunDocumentForm<TQR_Gutschrift1>(rId, false, preview, layoutFile);
}
