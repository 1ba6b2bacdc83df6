/*
 * Sets up the order print as a variation of the shared document form. AuftragSpec() describes the
 * differences as data, and the constructor passes that spec to DocumentForm, sets up the table of
 * objects and then calls build(). The overrides add contact elements bound to that table, open and
 * close it, and move it to the object named in the order's header. RunAuftragReport() is the entry
 * for callers.
 */
#include "printforms/sales/QRAuftrag.h"

#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/LookedUpRecord.h"
#include "platform/db/table/Table.h"
#include "printforms/frame/ReportFormDesign.h"

namespace
{

DocumentFormSpec AuftragSpec()
{
    DocumentFormSpec spec;
    spec.reportName = QStringLiteral("QR_Auftrag");
    spec.title = QStringLiteral("Druck Aufträge");
    spec.docTitle = QStringLiteral("Auftrag");
    spec.headerObjectName = QStringLiteral("TabAuftKopf");
    spec.linesObjectName = QStringLiteral("TabAuftSatz");
    spec.headerTable = QStringLiteral("Auftkopf.DB");
    spec.linesTable = QStringLiteral("Auftsatz.DB");
    spec.linesInSubDetail = true;
    // rightAligned, geometry and lineRules below address S_Art by its new name S_Posart, so a
    // change here has to be carried into them.
    spec.renames = {{QStringLiteral("R_Druckdatum"), QStringLiteral("R_Auftragsdatum")},
        {QStringLiteral("R_Vorspann"), QStringLiteral("R_Vorspanntext")},
        {QStringLiteral("S_Art"), QStringLiteral("S_Posart")},
        {QStringLiteral("R_NettoZahltage"), QStringLiteral("R_NettoTage")}};
    spec.removed = {QStringLiteral("L_Titel2"), QStringLiteral("R_Listenkopf2"), QStringLiteral("L_Kopie"),
        QStringLiteral("L_Zeitraum"), QStringLiteral("R_Zeitraumtext"), QStringLiteral("R_Plandatum"),
        QStringLiteral("R_KFibukonto"), QStringLiteral("R_Fibukonto2"), QStringLiteral("R_RgDatumLang"),
        QStringLiteral("R_Auiftragsnummer"), QStringLiteral("R_Ausdrucke"), QStringLiteral("R_Buchungstext"),
        QStringLiteral("R_Listenkopf"), QStringLiteral("R_Absenderzeile2"), QStringLiteral("L_ProvisID"),
        QStringLiteral("L_ProvisName"), QStringLiteral("L_ProvisDatum"), QStringLiteral("S_ProvisID"),
        QStringLiteral("S_ProvisName"), QStringLiteral("S_ErfassDatum"), QStringLiteral("S_Kostenart"),
        QStringLiteral("R_Faelligdatum")};
    spec.shown = {QStringLiteral("S_Art")};
    spec.hidden = {QStringLiteral("L_Titel")};
    spec.captions = {{QStringLiteral("L_RechNr2"), QStringLiteral("Auftrags-Nr.:")},
        {QStringLiteral("L_RechNr1"), QStringLiteral("Auftrags-Nr.")},
        {QStringLiteral("L_DruckDatum"), QStringLiteral("Auftragsdatum:")}};
    spec.masks = {{QStringLiteral("S_Menge"), QStringLiteral("###0.00")},
        {QStringLiteral("S_MwstSatz"), QStringLiteral("#0.00")}};
    // S_Posart fills 44 to 60 mm, which leaves 2 mm before S_Bezeichnung at 62 mm. Its heading
    // L_Posart in the items has the same left edge, width and alignment, so move both together.
    spec.rightAligned = {QStringLiteral("S_Posart")};
    // The kind of the line stands before its text.
    spec.geometry = {{QStringLiteral("S_Posart"), Mm(44, 0, 16, 4)},
        {QStringLiteral("S_Bezeichnung"), Mm(62, 0, 62, 4)}, {QStringLiteral("L_Bezeich"), Mm(62, 1, 62, 4)}};
    spec.vatSumCaption = QStringLiteral("zzgl. gesetzl. Mwst");
    spec.rateSuffix = QStringLiteral("%");
    spec.boldSubtotal = false;
    spec.subtotalNeedsNetOnly = true;
    spec.copyMark = false;
    spec.managePosArt = true;

    spec.lineRules = InvoiceLineRules();
    // r refers to the map inside spec, so the overrides must follow the assignment above, which
    // would otherwise wipe them out. Keys are element names, the text in a rule is a field name,
    // and QMap keys are case-sensitive: S_Epreis and S_EPreis are not interchangeable.
    QMap<QString, DocLineRule>& r = spec.lineRules;
    r[QStringLiteral("S_Menge")] = {kKinds345, QStringLiteral("S_Menge")};
    r[QStringLiteral("S_Epreis")] = {kKinds345, QStringLiteral("S_EPreis")};
    r[QStringLiteral("S_MwstSatz")] = {kKinds345, QStringLiteral("S_Mwst")};
    r[QStringLiteral("S_Posart")] = {kKinds345};
    r[QStringLiteral("S_AusfIntervall")] = {kKinds345};
    r[QStringLiteral("S_Brutto")] = {0, QStringLiteral("S_Brutto"), 'G', true};
    r[QStringLiteral("S_ArtLeistNr")] = {0, {}, 0, false, false};
    // Matches the line's S_AusfInterv with AI_ID and offers AI_Text as the field AusfIntervText,
    // to which the S_AusfIntervall element below is bound.
    spec.lookups = {{true, "AusfIntervText", ftString, 40, "S_AusfInterv", &TDataModule1::TabAusfInterv,
        "AI_ID", "AI_Text"}};
    spec.items = {
        {QStringLiteral("ColumnHeader"), {{"L_Posart", "Pos.-Art", 44, 1, 16, 4, fiBold | fiRight}}},
        {QStringLiteral("Lines"), {{"S_AusfIntervall", "AusfIntervText", 66, 10, 40, 4, fiData | fiOff}}}};
    return spec;
}

} // namespace

TQR_Auftrag::TQR_Auftrag()
    : DocumentForm(AuftragSpec())
    , TabObjekt(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Objekte.DB")))
{
    SetUpFormTable(*TabObjekt, {"TabObjekt"});
    // Called here because virtual calls made while the DocumentForm constructor runs do not reach
    // this class, and TabObjekt does not exist yet at that point.
    build();
}

// Defaulted here, where Table.h is included: destroying the unique_ptr needs Table as a complete
// type.
TQR_Auftrag::~TQR_Auftrag() = default;

void TQR_Auftrag::addElements(const QString& band, FormDesigner& d)
{
    DocumentForm::addElements(band, d);
    if (band == QLatin1String("Title")) {
        // Contact data of the order's object; empty when no object has the order's number.
        const char* const contact[][2] = {{"Obj_PlanInfo", "O_PlanInfo"}, {"Obj_Telefon", "O_Telefon"},
            {"Obj_Fax", "O_Fax"}, {"Obj_Handy", "O_Handy"}, {"Obj_Email", "O_Email"}};
        // Rows are 4.5 mm apart: O_PlanInfo at 66, O_Telefon at 70.5, O_Email at 84 mm. The bound
        // 5 is the number of pairs in contact and must change with it.
        for (int i = 0; i < 5; ++i) {
            Off(Size(d.text(QString::fromLatin1(contact[i][0]), TabObjekt.get(),
                         QString::fromLatin1(contact[i][1]), Mm(110, 66 + 4.5 * i, 70, 4.5)),
                10));
        }
    }
}

void TQR_Auftrag::openExtraTables()
{
    TabObjekt->open();
}

void TQR_Auftrag::closeExtraTables()
{
    TabObjekt->close();
}

// Reads R_ObjektNr from the current header record, so the header must already stand on the order.
// A header with R_ObjektNr 120 looks for O_Nr 120; 0 is the fallback number.
void TQR_Auftrag::afterLocate()
{
    LocateOrEmpty(
        *TabObjekt, QStringLiteral("O_Nr"), FieldAsIntDef(TabRgKopf.get(), QStringLiteral("R_ObjektNr"), 0));
}

void RunAuftragReport(int rId, bool preview, const QString& layoutFile)
{
    RunDocumentForm<TQR_Auftrag>(rId, false, preview, layoutFile);
}
