/*
 * Describes the quotation as a set of departures from the shared document design and prints it.
 * AngebotSpec collects table names, renamed and removed elements, captions, positions and line
 * rules in one value; the constructor passes it to DocumentForm and then has the design built.
 * RunAngebotReport leaves choosing the record and the output to RunDocumentForm.
 */
#include "printforms/sales/QRAngebot.h"

#include "core/data/Datamod1.h"
#include "printforms/frame/ReportFormDesign.h"

namespace
{

DocumentFormSpec AngebotSpec()
{
    DocumentFormSpec spec;
    spec.reportName = QStringLiteral("QRAngebot");
    spec.title = QStringLiteral("Druck Angebote");
    spec.docTitle = QStringLiteral("Angebot ");
    spec.headerObjectName = QStringLiteral("TabAngKopf");
    spec.linesObjectName = QStringLiteral("TabAngSatz");
    spec.headerTable = QStringLiteral("Angkopf.DB");
    spec.linesTable = QStringLiteral("AngSatz.DB");
    spec.linesInSubDetail = true;
    // The left name is the one in the shared design, the right one the quotation's: R_RgNr1
    // becomes R_AngNr1. Some pairs differ only in capitals, such as R_Faelligdatum and
    // R_FaelligDatum, and these count as different names because QString compares with regard to
    // case.
    spec.renames = {{QStringLiteral("R_Sachbearbeiter2"), QStringLiteral("R_Betreuer2")},
        {QStringLiteral("R_RgNr1"), QStringLiteral("R_AngNr1")},
        {QStringLiteral("R_Druckdatum"), QStringLiteral("R_Angebotsdatum")},
        {QStringLiteral("R_Listenkopf"), QStringLiteral("R_ListenKopf")},
        {QStringLiteral("R_Sachbearbeiter"), QStringLiteral("R_Betreuer")},
        {QStringLiteral("R_Vorspann"), QStringLiteral("QRDBRichText1")},
        {QStringLiteral("R_NettoZahltage"), QStringLiteral("R_TageNetto")},
        {QStringLiteral("R_Faelligdatum"), QStringLiteral("R_FaelligDatum")},
        {QStringLiteral("R_Nachspann"), QStringLiteral("QRDBRichText2")},
        {QStringLiteral("R_Listenfuss"), QStringLiteral("R_Firmenfuss2")}};
    spec.removed = {QStringLiteral("L_Titel2"), QStringLiteral("L_Kopie"), QStringLiteral("L_Zeitraum"),
        QStringLiteral("R_Zeitraumtext"), QStringLiteral("R_Plandatum"), QStringLiteral("R_KFibukonto"),
        QStringLiteral("R_Fibukonto2"), QStringLiteral("R_RgDatumLang"), QStringLiteral("R_Auiftragsnummer"),
        QStringLiteral("R_Ausdrucke"), QStringLiteral("R_Buchungstext"), QStringLiteral("L_ProvisID"),
        QStringLiteral("L_ProvisName"), QStringLiteral("L_ProvisDatum"), QStringLiteral("S_ProvisID"),
        QStringLiteral("S_ProvisName"), QStringLiteral("S_ErfassDatum"), QStringLiteral("S_Kostenart")};
    spec.shown = {QStringLiteral("S_Art")};
    spec.captions = {{QStringLiteral("L_RechNr2"), QStringLiteral("Angebots-Nr.")},
        {QStringLiteral("L_RechNr1"), QStringLiteral("Angebots-Nr:")}};
    spec.masks = {{QStringLiteral("S_Menge"), QStringLiteral("###0.00")}};
    // The kind of the line stands before its text.
    spec.geometry = {{QStringLiteral("S_Art"), Mm(44, 0, 16, 4)},
        {QStringLiteral("S_Bezeichnung"), Mm(61, 0, 63, 4)}, {QStringLiteral("L_Bezeich"), Mm(61, 1, 63, 4)}};
    spec.vatSumCaption = QStringLiteral("zzgl. gesetzl. Mwst");
    spec.subtotalNeedsNetOnly = true;
    // Goes with the removal of L_Kopie above.
    spec.copyMark = false;
    spec.managePosArt = true;
    spec.lineRules = InvoiceLineRules();
    // Has to follow the assignment of the invoice rules, which would otherwise overwrite this
    // entry.
    spec.lineRules[QStringLiteral("S_IntervallText")] = {kKinds345};
    // Supplies the field Intervalltext, a string of 30 characters: S_Intervall is matched with
    // CI_ID and CI_Text is the result. The table is named by a pointer to member, so the data
    // module need not exist while the spec is put together.
    spec.lookups = {
        {true, "Intervalltext", ftString, 30, "S_Intervall", &TDataModule1::TabCalcIV, "CI_ID", "CI_Text"}};
    // The heading L_Art has the left edge 44 and the width 16 of S_Art in the geometry above, so a
    // change to one needs the same change in the other. S_IntervallText shows the look-up field
    // Intervalltext, so that name has to agree with the look-up entry.
    spec.items = {{QStringLiteral("ColumnHeader"), {{"L_Art", "Art", 44, 1, 16, 4, fiBold}}},
        {QStringLiteral("Lines"), {{"S_IntervallText", "Intervalltext", 66, 10, 40, 4, fiData | fiOff}}}};
    return spec;
}

} // namespace

TQRAngebot::TQRAngebot()
    : DocumentForm(AngebotSpec())
{
    // Runs in the constructor body, when the base already has its spec.
    build();
}

void RunAngebotReport(int rId, bool preview, const QString& layoutFile)
{
    RunDocumentForm<TQRAngebot>(rId, false, preview, layoutFile);
}
