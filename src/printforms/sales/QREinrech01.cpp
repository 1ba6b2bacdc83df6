/*
 * Describes the incoming invoice as a list of differences from the shared document form.
 * Einrech01Spec() strips the elements this document does not use, binds the address elements to
 * looked-up supplier fields, and adds the document's own dates, object and cost type columns. The
 * constructor hands the spec to DocumentForm and then calls build(). The parts of the spec depend
 * on each other by name: renamed elements, looked-up fields and added items must be spelled alike
 * wherever they appear.
 */
#include "printforms/sales/QREinrech01.h"

#include "core/data/Datamod1.h"
#include "printforms/frame/ReportFormDesign.h"

#include <utility>

namespace
{

DocumentFormSpec Einrech01Spec()
{
    DocumentFormSpec spec;
    spec.reportName = QStringLiteral("QR_ER01");
    spec.title = QStringLiteral("Druck Rechnungen (ER)");
    spec.docTitle = QStringLiteral("Eingangsrechnung");
    spec.headerObjectName = QStringLiteral("TabERKopf");
    spec.linesObjectName = QStringLiteral("TabERSatz");
    spec.linesInSubDetail = true;
    // The fields, lineRules and unbound entries below use the new names. R_ObjektNr2, for example,
    // becomes R_LiefNr2 here, and fields then binds R_LiefNr2 to R_KundenNr, the supplier's
    // number.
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
    // R_Faelligdatum is taken out here and comes back under the same name among the title items
    // below, bound to R_FaelligDatum and with its own place and label.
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
    // Expands to L_Reserve20 to L_Reserve23 and L_Reserve26 to L_Reserve33. The numbers 24 and 25
    // are left out of the list on the way, so those two are not removed.
    for (int n : {20, 21, 22, 23, 26, 27, 28, 29, 30, 31, 32, 33})
        spec.removed << QStringLiteral("L_Reserve%1").arg(n);
    // No extra addresses on incoming invoices.
    for (int block = 1; block <= 3; ++block) {
        // "#" stands for the block number: in block 2, A_Nr# gives A_Nr2 and A_Name#1 gives
        // A_Name21. A QString place marker would not work for the names, since "%11" is read as
        // marker 11 and the final 1 would be lost. With A_AdressZweck each block removes 15
        // elements, 45 in total.
        for (const char* n : {"A_Nr#", "A_Match#", "A_Name#1", "A_Name#2", "A_Name#3", "A_Strasse#", "A_Plz#",
                 "A_Ort#", "A_Telefon#", "A_Fax#", "A_Handy#", "A_Email#", "A_WebSite#", "A_Sachbearbeiter#"})
            spec.removed << QString::fromLatin1(n).replace(QLatin1Char('#'), QString::number(block));
        spec.removed << QStringLiteral("A_AdressZweck%1").arg(block);
    }
    // L_Titel is hidden rather than removed, and fontSizes and rightAligned below still address
    // it.
    spec.hidden = {QStringLiteral("L_Titel"), QStringLiteral("L_Pos"), QStringLiteral("S_Pos")};
    spec.captions = {{QStringLiteral("L_RechNr2"), QStringLiteral("Rechnungs-Nr.:")},
        {QStringLiteral("L_ObjektSuch2"), QStringLiteral("Lieferant")},
        {QStringLiteral("L_RechNr1"), QStringLiteral("Rechnungs-Nr.")},
        {QStringLiteral("L_KundenNr"), QStringLiteral("Lieferanten-Nr.")},
        {QStringLiteral("L_ObjekSuch1"), QStringLiteral("Lieferant")}};
    // Pairs of element and field. The Kunden... fields are not columns of the header table but
    // look-ups defined further down, so both places must use the same names. Note the order of the
    // name lines: R_Name1, then R_Name without a digit for KundenName2, then R_Name3.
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
    // The payment terms count from R_DatumEingang, the date that R_Eingangsdatum prints, and not
    // from R_DatumDruck, which prints as "Rechn.-Dat.".
    spec.termsBaseDateField = QStringLiteral("R_DatumEingang");

    // No position kinds: amounts blank only when zero, no font styles.
    using K = DocLineRule::Kind;
    // Unlike the order and the credit note, this spec does not start from InvoiceLineRules(); the
    // rules are entered one by one, under the element names that hold after the renames.
    QMap<QString, DocLineRule>& r = spec.lineRules;
    r[QStringLiteral("S_PosNr")] = {0, {}, 0, false, false, K::PosNr};
    for (const char* field : {"S_Menge", "S_Netto", "S_Brutto"})
        r[QString::fromLatin1(field)] = {0, QString::fromLatin1(field), 0, false, false};
    r[QStringLiteral("S_Epreis")] = {0, QStringLiteral("S_EPreis"), 0, false, false};
    // The two VAT elements name no field. What tells them apart is the rule's kind, VatDefaultKey
    // for one and VatOtherKey for the other.
    r[QStringLiteral("S_MwstBetrag16")] = {0, {}, 0, false, false, K::VatDefaultKey};
    r[QStringLiteral("S_MwstBetrag8")] = {0, {}, 0, false, false, K::VatOtherKey};

    // The supplier's address, the line's cost type and object.
    for (const auto& [name, field] :
        {std::pair{"KundenName1", "K_Name1"}, {"KundenName2", "K_Name2"}, {"KundenName3", "K_Name3"},
            {"KundenPlz", "K_Plz"}, {"KundenOrt", "K_Ort"}, {"KundenStrasse", "K_Strasse"}})
        spec.lookups.push_back(
            {false, name, ftString, 40, "R_KundenNr", &TDataModule1::TabLieferant, "K_Nr", field});
    // The leading true goes with a key from the lines; the supplier look-ups above pass false and
    // use the header's R_KundenNr. A line whose S_KostArt is 4 gets the A_Text of the record with
    // A_Nr 4.
    spec.lookups.push_back(
        {true, "KostenartText", ftString, 40, "S_KostArt", &TDataModule1::TabKostart, "A_Nr", "A_Text"});
    // The line stores the object's O_ID, while the reader needs its O_Nr, so the key and the
    // result are different columns. S_ObjektNr prints the number at 97 mm, just past the line
    // text, which geometry ends at 44 + 52 = 96 mm.
    spec.lookups.push_back(
        {true, "ObjektNr", ftInteger, 0, "S_ObjID", &TDataModule1::TabLUObjekt, "O_ID", "O_Nr"});
    // The creation date element is the invoice's; the other dates are the incoming invoice's own.
    spec.items = {{QStringLiteral("Title"),
                      {
                          {"L_LiefRechNo", "Lief.-Rech.-Nr.", 110, 61, 28, 4},
                          {"R_LiefRechNo", "E_LiefRgNr", 138, 61, 42, 4, fiData | fiRight},
                          {"L_ErstellDatum", "Erstell-Dat.", 110, 70, 28, 4, fiOff},
                          {"L_EingangDatum", "Eingangsd.", 110, 74, 28, 4, fiOff},
                          {"R_Eingangsdatum", "R_DatumEingang", 138, 74, 42, 4, fiData | fiDate | fiOff},
                          {"L_FaelligDatum", "Fälligkeit", 110, 78, 28, 4, fiOff},
                          {"R_Faelligdatum", "R_FaelligDatum", 138, 78, 42, 4, fiData | fiDate | fiOff},
                          {"L_rechnungsdatum", "Rechn.-Dat.", 110, 82, 28, 4, fiOff},
                          {"R_Rechnungsdatum", "R_DatumDruck", 138, 82, 42, 4, fiData | fiDate | fiOff},
                      }},
        {QStringLiteral("ColumnHeader"),
            {{"QRLabel1", "Obj-Nr.", 97, 1, 12, 4, fiBold},
                {"QRLabel2", "Kostenart", 110, 1, 14, 4, fiBold}}},
        {QStringLiteral("Lines"),
            {{"S_ObjektNr", "ObjektNr", 97, 0, 12, 4, fiData},
                {"S_KostartText", "KostenartText", 110, 0, 14, 4, fiData},
                {"S_LiefArtNr", "S_LiefArtNr", 106, 10, 20, 4, fiData | fiOff}}}};
    // Incoming invoices have no head and foot texts and their lines no position numbers: these
    // elements print nothing.
    spec.unbound = {QStringLiteral("R_Kopfzeile"), QStringLiteral("R_Fusszeile"), QStringLiteral("S_PosNr")};
    spec.fontSizes = {{QStringLiteral("L_Titel"), 12}};
    spec.rightAligned = {QStringLiteral("L_Titel")};
    // Three pairs of header and lines table. The second and third are the same, so the open
    // payables are read for either of them. Header and lines of a pair belong together and must be
    // changed together.
    spec.sources = {{{&TDataModule1::TabERKopf, &TDataModule1::TabERSatz},
        {&TDataModule1::TabOErKopf, &TDataModule1::TabOErSatz},
        {&TDataModule1::TabOErKopf, &TDataModule1::TabOErSatz}}};
    return spec;
}

} // namespace

TQR_ER01::TQR_ER01()
    : DocumentForm(Einrech01Spec())
{
    // Runs after the base class has taken over the spec, because the elements are made from it.
    build();
}

void RunEinrech01Report(int rId, bool preview, const QString& layoutFile)
{
    RunDocumentForm<TQR_ER01>(rId, false, preview, layoutFile);
}
