#include "printforms/sales/QRLieferschein.h"

#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"

namespace
{

bool LieferscheinBusy = false;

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
    spec.renames = {{QStringLiteral("R_Druckdatum"), QStringLiteral("R_LSdatum")},
        {QStringLiteral("R_Vorspann"), QStringLiteral("R_Vorspanntext")}};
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
    spec.masks = {{QStringLiteral("S_Menge"), QStringLiteral("###0.00")},
        {QStringLiteral("S_MwstSatz"), QStringLiteral("#0.00")}};
    spec.vatSumCaption = QStringLiteral("zzgl. gesetzl. Mwst");
    spec.boldSubtotal = false;
    spec.subtotalNeedsNetOnly = true;
    spec.copyMark = false;

    spec.lineRules = InvoiceLineRules();
    QMap<QString, DocLineRule>& r = spec.lineRules;
    // Delivered quantities print for every kind of line.
    r[QStringLiteral("S_Menge")] = {0, QStringLiteral("S_Menge"), 0, true};
    r[QStringLiteral("S_Epreis")] = {0, QStringLiteral("S_EPreis"), 0, true};
    r[QStringLiteral("S_MwstKz")] = {0, QStringLiteral("S_MwstKz"), 0, true};
    r[QStringLiteral("S_MwstSatz")] = {0, QStringLiteral("S_Mwst"), 0, true};
    r[QStringLiteral("S_Brutto")] = {0, QStringLiteral("S_Brutto"), 'G', true};
    r[QStringLiteral("S_Pos")].style = false;
    r[QStringLiteral("S_MwstBetrag16")].zeroField.clear();
    r[QStringLiteral("S_MwstBetrag8")].zeroField.clear();
    return spec;
}

} // namespace

TQR_LSchein::TQR_LSchein()
    : DocumentForm(LieferscheinSpec())
{
    if (DataModule1)
        TabRgSatz->addLookupField(QStringLiteral("ProvisName"), ftString, 40, QStringLiteral("S_ProvisID"),
            DataModule1->TabPersonal, QStringLiteral("P_ID"), QStringLiteral("P_Match"));
    build();
}

void TQR_LSchein::addElements(const QString& band, FormDesigner& d)
{
    if (band == QLatin1String("Title")) {
        Off(Masked(d.text(QStringLiteral("R_VerrechnungNichtVor"), TabRgKopf.get(),
                       QStringLiteral("R_LiefDatum"), Mm(0, 108, 35, 4)),
            QStringLiteral("dd.mm.yyyy")));
        Off(Masked(d.text(QStringLiteral("R_Liefertermin"), TabRgKopf.get(), QStringLiteral("R_Lieftermin"),
                       Mm(36, 108, 35, 4)),
            QStringLiteral("dd.mm.yyyy")));
    }
    if (band == QLatin1String("ColumnHeader"))
        Off(Bold(d.label(QStringLiteral("L_Art"), QStringLiteral("Art"), Mm(146, 6, 19, 4))));
}

void RunLieferscheinReport(int rId, bool preview, const QString& layoutFile)
{
    RunReportEntry<TQR_LSchein>(LieferscheinBusy, layoutFile, [&](TQR_LSchein& report) {
        report.SuppressNet = false;
        report.SuppressGross = false;
        report.SuppressVat = false;
        report.ReportLayoutFile = layoutFile;
        report.RunReport(rId, preview);
    });
}
