/*
 * Builds the delivery note by listing its differences from the shared document form as data and
 * leaving the rest to DocumentForm. LieferscheinSpec() fills a DocumentFormSpec with tables,
 * captions, positions and line rules, the constructor hands it to the base class, and build() then
 * creates the form from it. RunLieferscheinReport() runs that form for one R_ID. Element names are
 * the keys that tie the lists together, so a name must be spelled the same wherever it occurs.
 */
#include "printforms/sales/QRLieferschein.h"

#include "printforms/frame/ReportFormDesign.h"

namespace
{

DocumentFormSpec LieferscheinSpec()
{
    DocumentFormSpec spec;
    spec.reportName = QStringLiteral("QR_LSchein");
    spec.title = QStringLiteral("Druck Lieferscheine");
    spec.docTitle = QStringLiteral("Lieferschein");
    spec.headerObjectName = QStringLiteral("TabLSKopf");
    spec.linesObjectName = QStringLiteral("TabLsSatz");
    spec.headerTable = QStringLiteral("LSkopf.DB");
    spec.linesTable = QStringLiteral("LSsatz.DB");
    spec.linesInSubDetail = true;
    spec.emptyLineWithoutLines = true;
    spec.renames = {{QStringLiteral("R_Druckdatum"), QStringLiteral("R_LSdatum")},
        {QStringLiteral("R_Vorspann"), QStringLiteral("R_Vorspanntext")}};
    // None of these names occurs in the renames, captions, geometry, masks or items of this spec.
    // Before using one of them there, take it out of this list.
    spec.removed = {QStringLiteral("L_Titel2"), QStringLiteral("R_Listenkopf2"),
        QStringLiteral("R_Beschreibung2"), QStringLiteral("L_Kopie"), QStringLiteral("L_Zeitraum"),
        QStringLiteral("R_Zeitraumtext"), QStringLiteral("R_Plandatum"), QStringLiteral("R_KFibukonto"),
        QStringLiteral("R_Fibukonto2"), QStringLiteral("R_RgDatumLang"), QStringLiteral("R_Auiftragsnummer"),
        QStringLiteral("R_Ausdrucke"), QStringLiteral("R_Buchungstext"), QStringLiteral("R_Beschreibung"),
        QStringLiteral("R_Listenkopf"), QStringLiteral("R_Absenderzeile2"), QStringLiteral("S_Kostenart"),
        QStringLiteral("R_Zahlungsbed"), QStringLiteral("R_SkontoTage1"), QStringLiteral("R_SkontoTage2"),
        QStringLiteral("R_SkontoProz1"), QStringLiteral("R_SkontoProz2"), QStringLiteral("R_NettoZahltage"),
        QStringLiteral("R_Faelligdatum")};
    spec.hidden = {QStringLiteral("L_Titel")};
    spec.captions = {{QStringLiteral("L_RechNr2"), QStringLiteral("Lieferschein-Nr.:")},
        {QStringLiteral("L_RechNr1"), QStringLiteral("Lieferschein-Nr.")}};
    // The longer number caption of the continuation header moves the number and the object along.
    spec.geometry = {{QStringLiteral("L_RechNr2"), Mm(0, 2, 28, 4)},
        {QStringLiteral("R_RgNr2"), Mm(28, 2, 24, 4)}, {QStringLiteral("L_ObjektSuch2"), Mm(56, 2, 14, 4)},
        {QStringLiteral("R_Suchbegriff2"), Mm(70, 2, 78, 4)}};
    spec.masks = {{QStringLiteral("S_Menge"), QStringLiteral("###0.00")},
        {QStringLiteral("S_MwstSatz"), QStringLiteral("#0.00")}};
    spec.vatSumCaption = QStringLiteral("zzgl. gesetzl. Mwst");
    spec.boldSubtotal = false;
    spec.subtotalNeedsNetOnly = true;
    spec.copyMark = false;

    // The invoice's rules must be assigned before the edits below, because a later assignment
    // would overwrite them.
    spec.lineRules = InvoiceLineRules();
    // The reference points into spec, so the edits through it are part of the returned value.
    QMap<QString, DocLineRule>& r = spec.lineRules;
    // Delivered quantities print for every kind of line.
    r[QStringLiteral("S_Menge")] = {0, QStringLiteral("S_Menge"), 0, true};
    // Map keys are case-sensitive: the key is S_Epreis, and writing S_EPreis there would address a
    // different rule.
    r[QStringLiteral("S_Epreis")] = {0, QStringLiteral("S_EPreis"), 0, true};
    r[QStringLiteral("S_MwstKz")] = {0, QStringLiteral("S_MwstKz"), 0, true};
    r[QStringLiteral("S_MwstSatz")] = {0, QStringLiteral("S_Mwst"), 0, true};
    r[QStringLiteral("S_Brutto")] = {0, QStringLiteral("S_Brutto"), 'G', true};
    // From here only single members change, and the rest of the invoice's rule stays; the
    // assignments above replace whole rules.
    r[QStringLiteral("S_Pos")].style = false;
    r[QStringLiteral("S_MwstBetrag16")].zeroField.clear();
    r[QStringLiteral("S_MwstBetrag8")].zeroField.clear();
    // The two dates sit side by side: the first spans 0 to 35 mm, the second 36 to 71 mm.
    spec.items = {{QStringLiteral("Title"),
                      {{"R_VerrechnungNichtVor", "R_LiefDatum", 0, 108, 35, 4, fiData | fiDate | fiOff},
                          {"R_Liefertermin", "R_Lieftermin", 36, 108, 35, 4, fiData | fiDate | fiOff}}},
        {QStringLiteral("ColumnHeader"), {{"L_Art", "Art", 146, 6, 19, 4, fiBold | fiOff}}}};
    return spec;
}

} // namespace

TQR_LSchein::TQR_LSchein()
    : DocumentForm(LieferscheinSpec())
{
    build();
}

void RunLieferscheinReport(int rId, bool preview, const QString& layoutFile)
{
    // The false stands where the invoice passes maskNumber, so this form is never asked to mask
    // its number.
    RunDocumentForm<TQR_LSchein>(rId, false, preview, layoutFile);
}
