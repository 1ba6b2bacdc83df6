#include "printforms/sales/QREinrech01.h"

#include "core/data/Datamod1.h"
#include "core/documents/ReportSource.h"
#include "platform/db/Table.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"

namespace
{

bool Einrech01Busy = false;

DocumentFormSpec Einrech01Spec()
{
    DocumentFormSpec spec;
    spec.reportName = QStringLiteral("QR_ER01");
    spec.title = QStringLiteral("Druck Rechnungen (ER)");
    spec.docTitle = QStringLiteral("Eingangsrechnung");
    spec.headerObjectName = QStringLiteral("TabERKopf");
    spec.linesObjectName = QStringLiteral("TabERSatz");
    spec.linesInSubDetail = true;
    spec.renames = {{QStringLiteral("R_Firmenkopf2"), QStringLiteral("R_Briefkopf2")},
        {QStringLiteral("R_ObjektNr2"), QStringLiteral("R_LiefNr2")},
        {QStringLiteral("R_Firmenkopf"), QStringLiteral("F_Briefkopf")},
        {QStringLiteral("R_KundenNr"), QStringLiteral("R_LiefNr")},
        {QStringLiteral("R_KFibukonto"), QStringLiteral("R_FKontoNr")},
        {QStringLiteral("R_Fibukonto2"), QStringLiteral("R_FibuKonto2")},
        {QStringLiteral("S_Pos"), QStringLiteral("S_PosNr")},
        {QStringLiteral("S_Mgeinh"), QStringLiteral("S_Mengeneinh")},
        {QStringLiteral("R_NettoZahltage"), QStringLiteral("R_NettoTage")},
        {QStringLiteral("R_Firmenfuss"), QStringLiteral("R_Brieffuss")}};
    spec.removed = {QStringLiteral("L_Titel2"), QStringLiteral("L_Uebertrag"), QStringLiteral("lb_Uebertrag"),
        QStringLiteral("R_Listenkopf2"), QStringLiteral("R_Memo2"), QStringLiteral("R_Sachbearbeiter2"),
        QStringLiteral("R_Beschreibung2"), QStringLiteral("L_Kopie"), QStringLiteral("L_ObjektNr1"),
        QStringLiteral("R_ObjektNr"), QStringLiteral("L_DruckDatum"), QStringLiteral("R_Druckdatum"),
        QStringLiteral("L_Zeitraum"), QStringLiteral("R_Zeitraumtext"), QStringLiteral("R_Plandatum"),
        QStringLiteral("R_Ausdrucke"), QStringLiteral("R_RgDatumLang"), QStringLiteral("R_Sachbearbeiter"),
        QStringLiteral("R_Auiftragsnummer"), QStringLiteral("R_Beschreibung"), QStringLiteral("R_Memo"),
        QStringLiteral("R_Vorspann"), QStringLiteral("R_Listenkopf"), QStringLiteral("R_Absenderzeile2"),
        QStringLiteral("L_Seite_Titel"), QStringLiteral("QR_Seite_Titel"), QStringLiteral("L_ProvisID"),
        QStringLiteral("L_ProvisName"), QStringLiteral("L_ProvisDatum"), QStringLiteral("S_MwstSatz"),
        QStringLiteral("S_MwstBetrag"), QStringLiteral("S_Art"), QStringLiteral("PosartKz"),
        QStringLiteral("S_ProvisID"), QStringLiteral("S_ProvisName"), QStringLiteral("S_ErfassDatum"),
        QStringLiteral("S_ArtLeistNr"), QStringLiteral("R_Faelligdatum"), QStringLiteral("R_Nachspann"),
        QStringLiteral("L_Seite_Fuss"), QStringLiteral("QR_Seite_Fuss"), QStringLiteral("L_Uebertrag0"),
        QStringLiteral("lb_Uebertrag0")};
    for (const char* n : {"R_KName1", "R_KName2", "R_KName3", "R_KStrasse", "R_KPlz", "R_KOrt"})
        spec.removed << QString::fromLatin1(n);
    for (int n : {20, 21, 22, 23, 26, 27, 28, 29, 30, 31, 32, 33})
        spec.removed << QStringLiteral("L_Reserve%1").arg(n);
    // No extra addresses on incoming invoices.
    for (int block = 1; block <= 3; ++block) {
        for (const char* n : {"A_Nr#", "A_Match#", "A_Name#1", "A_Name#2", "A_Name#3", "A_Strasse#", "A_Plz#",
                 "A_Ort#", "A_Telefon#", "A_Fax#", "A_Handy#", "A_Email#", "A_WebSite#", "A_Sachbearbeiter#"})
            spec.removed << QString::fromLatin1(n).replace(QLatin1Char('#'), QString::number(block));
        spec.removed << QStringLiteral("A_AdressZweck%1").arg(block);
    }
    spec.hidden = {QStringLiteral("L_Titel"), QStringLiteral("L_Pos"), QStringLiteral("S_Pos")};
    spec.captions = {{QStringLiteral("L_RechNr2"), QStringLiteral("Rechnungs-Nr.:")},
        {QStringLiteral("L_ObjektSuch2"), QStringLiteral("Lieferant")},
        {QStringLiteral("L_RechNr1"), QStringLiteral("Rechnungs-Nr.")},
        {QStringLiteral("L_KundenNr"), QStringLiteral("Lieferanten-Nr.")},
        {QStringLiteral("L_ObjekSuch1"), QStringLiteral("Lieferant")}};
    spec.fields = {{QStringLiteral("R_Suchbegriff2"), QStringLiteral("R_KMatch")},
        {QStringLiteral("R_LiefNr2"), QStringLiteral("R_KundenNr")},
        {QStringLiteral("R_Suchbegriff1"), QStringLiteral("R_KMatch")},
        {QStringLiteral("R_Name1"), QStringLiteral("KundenName1")},
        {QStringLiteral("R_Name"), QStringLiteral("KundenName2")},
        {QStringLiteral("R_Name3"), QStringLiteral("KundenName3")},
        {QStringLiteral("R_Strasse"), QStringLiteral("KundenStrasse")},
        {QStringLiteral("R_Plz"), QStringLiteral("KundenPlz")},
        {QStringLiteral("R_Ort"), QStringLiteral("KundenOrt")},
        {QStringLiteral("S_Kostenart"), QStringLiteral("S_KostArt")}};
    spec.masks = {{QStringLiteral("S_Menge"), QStringLiteral("###0.00")}};
    // Object and cost type stand after the line's text.
    spec.geometry = {
        {QStringLiteral("S_Bezeichnung"), Mm(44, 0, 52, 4)}, {QStringLiteral("L_Bezeich"), Mm(44, 1, 52, 4)}};
    spec.vatSumCaption = QStringLiteral("zzgl. gesetzl. Mwst");
    spec.ratePrefix = QStringLiteral("Mwst ");
    spec.rateSumPrefix = QStringLiteral("Summe Mwst ");
    spec.rateSuffix = QStringLiteral("%");
    spec.readSuppress = false;
    spec.copyMark = false;
    spec.termsBaseDateField = QStringLiteral("R_DatumEingang");

    // No position kinds: amounts blank only when zero, no font styles.
    using K = DocLineRule::Kind;
    QMap<QString, DocLineRule>& r = spec.lineRules;
    r[QStringLiteral("S_PosNr")] = {0, {}, 0, false, false, K::PosNr};
    for (const char* field : {"S_Menge", "S_Netto", "S_Brutto"})
        r[QString::fromLatin1(field)] = {0, QString::fromLatin1(field), 0, false, false};
    r[QStringLiteral("S_Epreis")] = {0, QStringLiteral("S_EPreis"), 0, false, false};
    r[QStringLiteral("S_MwstBetrag16")] = {0, {}, 0, false, false, K::VatDefaultKey};
    r[QStringLiteral("S_MwstBetrag8")] = {0, {}, 0, false, false, K::VatOtherKey};
    return spec;
}

} // namespace

TQR_ER01::TQR_ER01()
    : DocumentForm(Einrech01Spec())
{
    if (DataModule1) {
        const char* const supplier[][2]
            = {{"KundenName1", "K_Name1"}, {"KundenName2", "K_Name2"}, {"KundenName3", "K_Name3"},
                {"KundenPlz", "K_Plz"}, {"KundenOrt", "K_Ort"}, {"KundenStrasse", "K_Strasse"}};
        for (const auto& s : supplier)
            TabRgKopf->addLookupField(QString::fromLatin1(s[0]), ftString, 40, QStringLiteral("R_KundenNr"),
                DataModule1->TabLieferant, QStringLiteral("K_Nr"), QString::fromLatin1(s[1]));
        TabRgSatz->addLookupField(QStringLiteral("KostenartText"), ftString, 40, QStringLiteral("S_KostArt"),
            DataModule1->TabKostart, QStringLiteral("A_Nr"), QStringLiteral("A_Text"));
        TabRgSatz->addLookupField(QStringLiteral("ObjektNr"), ftInteger, 0, QStringLiteral("S_ObjID"),
            DataModule1->TabLUObjekt, QStringLiteral("O_ID"), QStringLiteral("O_Nr"));
    }
    build();
    // Incoming invoices have no head and foot texts and their lines no position numbers: these
    // elements print nothing.
    for (const char* name : {"R_Kopfzeile", "R_Fusszeile", "S_PosNr"})
        element(QString::fromLatin1(name))->dataSet = nullptr;
    ReportElement* titel = element(QStringLiteral("L_Titel"));
    titel->font.size = 12;
    Right(titel);
}

void TQR_ER01::addElements(const QString& band, FormDesigner& d)
{
    Table* kopf = TabRgKopf.get();
    if (band == QLatin1String("Title")) {
        d.label(QStringLiteral("L_LiefRechNo"), QStringLiteral("Lief.-Rech.-Nr."), Mm(110, 61, 28, 4));
        Right(d.text(QStringLiteral("R_LiefRechNo"), kopf, QStringLiteral("E_LiefRgNr"), Mm(138, 61, 42, 4)));
        const char* const dates[][4] = {{"L_ErstellDatum", "Erstell-Dat.", "R_Erstelldatum", ""},
            {"L_EingangDatum", "Eingangsd.", "R_Eingangsdatum", "R_DatumEingang"},
            {"L_FaelligDatum", "Fälligkeit", "R_Faelligdatum", "R_FaelligDatum"},
            {"L_rechnungsdatum", "Rechn.-Dat.", "R_Rechnungsdatum", "R_DatumDruck"}};
        for (int i = 0; i < 4; ++i) {
            Off(d.label(QString::fromLatin1(dates[i][0]), QString::fromUtf8(dates[i][1]),
                Mm(110, 70 + 4 * i, 28, 4)));
            // The creation date element is the invoice's; the others are the incoming invoice's own.
            if (*dates[i][3])
                Off(Masked(d.text(QString::fromLatin1(dates[i][2]), kopf, QString::fromLatin1(dates[i][3]),
                               Mm(138, 70 + 4 * i, 42, 4)),
                    QStringLiteral("dd.mm.yyyy")));
        }
    }
    if (band == QLatin1String("ColumnHeader")) {
        Bold(d.label(QStringLiteral("QRLabel1"), QStringLiteral("Obj-Nr."), Mm(97, 1, 12, 4)));
        Bold(d.label(QStringLiteral("QRLabel2"), QStringLiteral("Kostenart"), Mm(110, 1, 14, 4)));
    }
    if (band == QLatin1String("Lines")) {
        d.text(QStringLiteral("S_ObjektNr"), TabRgSatz.get(), QStringLiteral("ObjektNr"), Mm(97, 0, 12, 4));
        d.text(QStringLiteral("S_KostartText"), TabRgSatz.get(), QStringLiteral("KostenartText"),
            Mm(110, 0, 14, 4));
        Off(d.text(QStringLiteral("S_LiefArtNr"), TabRgSatz.get(), QStringLiteral("S_LiefArtNr"),
            Mm(106, 10, 20, 4)));
    }
}

void TQR_ER01::setTableNames()
{
    const bool open = ReportSourceKind != ReportSourceDocuments;
    TabRgKopf->setTableName((open ? DataModule1->TabOErKopf : DataModule1->TabERKopf)->tableName());
    TabRgSatz->setTableName((open ? DataModule1->TabOErSatz : DataModule1->TabERSatz)->tableName());
}

void RunEinrech01Report(int rId, bool preview, const QString& layoutFile)
{
    RunReportEntry<TQR_ER01>(Einrech01Busy, layoutFile, [&](TQR_ER01& report) {
        report.ReportLayoutFile = layoutFile;
        report.RunReport(rId, preview);
    });
}
