/*
 * A modal dialog rebuilds the recurring-invoice templates from the billing slots of the object
 * table. The convert button opens the header and line tables and runs everything in one
 * transaction: old templates are deleted, then each slot in use gets a posted header followed by
 * its lines. Lines attach to whichever header is current, so a header must be posted before its
 * lines and stay current until the totals are done. The client is marked as converted only after
 * the commit, when the user skips, or when there is nothing to convert; the menu command reads
 * that mark before it opens the dialog.
 */
#include "schema/CnvRgv.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaInit.h"
#include "core/documents/Nummern.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRulesFurther.h"
#include "core/startup/Globals.h"
#include "core/startup/SettingsFiles.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/desktop/NewNamed.h"
#include "schema/CnvRgvPlanDate.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace
{

using RowValue::Date;
using RowValue::Float;
using RowValue::Int;
using RowValue::Set;
using RowValue::SetDate;
using RowValue::Str;

// The fields of one billing slot of Objekte.DB.
struct SlotFields {
    const char* nextBilling;
    const char* lastBilling;
    const char* calendar;
    const char* printForm;
    const char* account2;
    const char* bookingText;
    // Number of the head and foot text; 0 stands for none.
    const char* kopfNo;
    const char* zahlbed;
    // A total above 0.001 is one of the signs that the slot is in use.
    const char* formTotal;
    const char* copies;
};

// Indexed by slot - 1. The suffixes are irregular (O_PrintFormNo has none for slot 1,
// O_FibuKonto21 belongs to slot 1), so the names cannot be built from the slot number.
const SlotFields kSlots[3] = {
    {"O_DatumNextRechnung", "O_DatumLetzteRech", "O_Zahlintervall", "O_PrintFormNo", "O_FibuKonto21",
        "O_Buchtext1", "O_KopfNo1", "O_RgZahlbed1", "O_SummeForm1", "O_KopienRG"},
    {"O_DatumNextRechnung2", "O_DatumLetzteRech2", "O_Zahlintervall2", "O_PrintFormNo2", "O_FibuKonto22",
        "O_Buchtext2", "O_KopfNo2", "O_RgZahlbed2", "O_SummeForm2", "O_KopienRg2"},
    {"O_DatumNextRechnung3", "O_DatumLetzteRech3", "O_Zahlintervall3", "O_PrintFormNo3", "O_FibuKonto23",
        "O_Buchtext3", "O_KopfNo3", "O_RgZahlbed3", "O_SummeForm3", "O_KopienRg3"},
};

// An unknown calendar number gives an empty name instead of an error.
QString calendarName(int calendar)
{
    Table names(kTuloDB, QStringLiteral("IvDefH.DB"));
    names.open();
    return names.locate(QStringLiteral("I_DefNo"), calendar) ? Str(names, "I_Comment") : QString();
}

} // namespace

// Builds the window and wires the two tables, but leaves them closed; BitBtn1Click opens them for
// the run.
TF_CnvRgv::TF_CnvRgv(int mandantNr, QWidget* parent)
    : RunGuardedDialog(parent)
    , mandantNr_(mandantNr)
{
    setObjectName(QStringLiteral("F_CnvRgv"));
    setWindowTitle(QStringLiteral("Dauerrechnungen konvertieren"));
    resize(600, 400);

    auto* layout = new QVBoxLayout(this);
    Memo1 = NewNamed<QPlainTextEdit>("Memo1", this);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(
        QStringLiteral("Mit diesem Programmteil konvertieren Sie Ihre Dauerrechnungs-Definitionen in das\n"
                       "von Verimo Version 2.20 verwendete Format übersetzen lassen.\n\n"));
    layout->addWidget(Memo1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    BitBtn1 = NewNamed<QPushButton>("BitBtn1", QStringLiteral("&Konvertieren"), this);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_CnvRgv::BitBtn1Click);
    bottom->addWidget(BitBtn1);
    BitBtn3 = NewNamed<QPushButton>("BitBtn3", QStringLiteral("&Übergehen"), this);
    BitBtn3->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, &TF_CnvRgv::BitBtn3Click);
    bottom->addWidget(BitBtn3);
    BitBtn2 = NewNamed<QPushButton>("BitBtn2", QStringLiteral("&Schließen"), this);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_CnvRgv::reject);
    bottom->addWidget(BitBtn2);
    layout->addLayout(bottom);

    TabRgvKopf = NewNamed<Table>("TabRgvKopf", kTuloDB, QStringLiteral("RgvKopf.DB"), this);
    TabRgvKopf->onNewRecord = [](Table& t) { SetNextFreeID(t, QStringLiteral("R_ID")); };
    // Removes the lines along with their header, so that none stay behind with an S_Ref to a
    // deleted R_ID.
    TabRgvKopf->beforeDelete = [](Table& t) {
        const Field* id = t.fieldByName(QStringLiteral("R_ID"));
        if (!id->isNull())
            DeleteRecordsWhere(
                kTuloDB, QStringLiteral("RgvSatz.DB"), QStringLiteral("S_Ref"), id->asInteger());
    };
    TabRgvSatz = NewNamed<Table>("TabRgvSatz", kTuloDB, QStringLiteral("RgvSatz.DB"), this);
    TabRgvSatz->setIndexName(QStringLiteral("S_IRef"));
    // Links the lines to the current header. ConvertTemplateLines sets no S_Ref itself and depends
    // on this link to attach what it appends.
    TabRgvSatz->setMasterSource(TabRgvKopf);
    TabRgvSatz->setMasterFields(QStringLiteral("R_ID"));
    TabRgvSatz->onNewRecord = [](Table& t) { SetNextFreeID(t, QStringLiteral("S_ID")); };
}

void TF_CnvRgv::addLine(const QString& line)
{
    Memo1->appendPlainText(line);
}

// ConvertTemplates lets events through while it works, so the buttons must be off or a click could
// start a second run inside the first.
void TF_CnvRgv::setRunning(bool running)
{
    setRunGuard(running);
    BitBtn1->setEnabled(!running);
    BitBtn2->setEnabled(!running);
    BitBtn3->setEnabled(!running);
}

void TF_CnvRgv::BitBtn1Click()
{
    if (isRunning())
        return;
    setRunning(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool done = false;
    QString error;
    try {
        // The header table is opened first because it is the master of the line table.
        TabRgvKopf->open();
        TabRgvSatz->open();
        // Declared inside the try block, so an exception destroys it uncommitted, which rolls the
        // run back before the tables are closed below.
        Transaction tx(Session::instance().database(kTuloDB));
        ConvertTemplates();
        tx.commit();
        done = true;
    } catch (const EAbort&) {
        // A rule has shown why.
    } catch (const std::exception& e) {
        error = ExceptionText(e);
    }
    // The detail table goes before its master, and each close has its own try so that a failure in
    // one does not skip the other.
    for (Table* t : {TabRgvSatz, TabRgvKopf}) {
        try {
            t->close();
        } catch (...) {
            // Nothing is pending after the commit or the rollback.
        }
    }
    QApplication::restoreOverrideCursor();
    setRunning(false);
    // After an EAbort the error text is empty, so no second message box follows the one already
    // shown.
    if (!done) {
        if (!error.isEmpty())
            ShowErrorBox(error);
        addLine(QStringLiteral("Abbruch: Die Rechnungsvorlagen sind unverändert."));
        return;
    }
    // Reached only after the commit; a failed run returns above and leaves the client unmarked.
    SetRgvConverted(mandantNr_);
    addLine(QStringLiteral("Konvertierung der Dauerrechnungen beendet"));
    addLine(RepeatChar(QLatin1Char('-'), 53));
    ShowNoticeBox(QStringLiteral("Konvertierung der Dauerrechnungen beendet"));
}

void TF_CnvRgv::BitBtn3Click()
{
    if (isRunning())
        return;
    SetRgvConverted(mandantNr_);
    // The result is the same as for the close button; the difference is the mark set just before.
    done(QDialog::Rejected);
}

// Expects both template tables open and a transaction around it, since it deletes the old
// templates before it builds new ones.
void TF_CnvRgv::ConvertTemplates()
{
    Memo1->clear();
    addLine(QStringLiteral("Konvertiere Rechnungsvorlagen"));
    addLine(QStringLiteral("Daten in ") + MandantDataPath);
    addLine(RepeatChar(QLatin1Char('-'), 53));

    // Every template goes, also those made in the template editor since an earlier run.
    TabRgvKopf->first();
    // Deleting record by record runs the beforeDelete handler, which takes the lines along. The
    // loop needs no next() because each deletion shortens the table.
    while (!TabRgvKopf->isEmpty())
        TabRgvKopf->deleteRecord();

    Table objekte(kTuloDB, QStringLiteral("Objekte.DB"));
    objekte.setIndexName(QStringLiteral("O_INr"));
    objekte.open();
    for (objekte.first(); !objekte.eof(); objekte.next()) {
        const int objektNr = Int(objekte, "O_Nr");
        const int formZusatzpos = Int(objekte, "O_FormZusatzpos");
        for (int slot = 1; slot <= 3; ++slot) {
            // One sign is enough. Slot 2 with a total of 0 still counts when O_FormZusatzpos is 2
            // or when ORgDef.db holds lines for it.
            const bool inUse = formZusatzpos == slot || Float(objekte, kSlots[slot - 1].formTotal) > 0.001
                || RecordExistsInt2(
                    kTuloDB, QStringLiteral("ORgDef.db"), QStringLiteral("T_ObjektNr;T_Nr"), objektNr, slot);
            if (!inUse)
                continue;
            if (BuildTemplateHeader(objekte, objektNr, slot))
                ConvertTemplateLines(objektNr, slot);
            // Lets the memo repaint during a long run; this is also where clicks can arrive, hence
            // the run guard.
            QApplication::processEvents();
        }
    }
}

// Fills and posts one header from the current object record; slot must be 1 to 3. The result is
// true once the header is posted, while errors leave as exceptions.
bool TF_CnvRgv::BuildTemplateHeader(const Table& objekt, int objektNr, int slot)
{
    const SlotFields& f = kSlots[slot - 1];
    const QDate nextBilling = Date(objekt, f.nextBilling);
    const QDate lastBilling = Date(objekt, f.lastBilling);
    const QDate contractStart = Date(objekt, "O_Vertragsbeginn");
    // The fallback is calendar 1. A calendar of 0 yields no planned date.
    const int calendar = Int(objekt, f.calendar, 1);
    int kopfNo = Int(objekt, f.kopfNo);
    // Numbers outside the 16-bit range count as no text: 40000 becomes 0, so nothing is looked up
    // and R_KFID is stored as 0.
    if (kopfNo < std::numeric_limits<qint16>::min() || kopfNo > std::numeric_limits<qint16>::max())
        kopfNo = 0;
    const int zahlbed = Int(objekt, f.zahlbed);
    QString head;
    QString foot;
    // Number 0 is "no head and foot text" for a template.
    if (kopfNo != 0)
        GetKopfFussText(kopfNo, head, foot);

    Table& h = *TabRgvKopf;
    h.append();
    addLine(QStringLiteral("Objekt: ") + PadLeft(QString::number(objektNr), 8)
        + QStringLiteral(" Rg-Formular ") + QString::number(slot));
    Set(h, "R_RgState", 7);
    Set(h, "R_Nr", NextRgvNumber(objektNr));
    Set(h, "R_Anr", IntToStrZero(objektNr, 8));
    Set(h, "R_Ausgesetzt", FieldAsBoolDef(&objekt, QStringLiteral("O_Rechnungsstellung"), false));
    for (const char* empty : {"R_Betreuer", "R_ZeitraumTxt", "R_AdrZweck0", "R_AdrZweck1", "R_AdrZweck2",
             "R_VorspannText", "R_NachspannText", "R_SammelRgText", "R_FaelligDatum"})
        Set(h, empty, QVariant());
    for (const char* zero : {"R_Creator", "R_Buchung", "R_Jahr", "R_Monat", "R_Anzpos", "R_AnrID0",
             "R_AnrID1", "R_AnrID2", "R_Netto", "R_Netto0", "R_Netto1", "R_Netto2", "R_Brutto", "R_Mwst",
             "R_Mwst0", "R_Mwst1", "R_Mwst2"})
        Set(h, zero, 0);
    Set(h, "R_Intervall", calendar);
    Set(h, "R_IVname", calendarName(calendar));
    SetDate(h, "R_PlanDatum", CnvRgvPlanDate(calendar, nextBilling, lastBilling, contractStart, Today));
    SetDate(h, "R_DatumErstell", lastBilling);
    SetDate(h, "R_DatumDruck", nextBilling);
    Set(h, "R_FibuKonto2", Int(objekt, f.account2));
    Set(h, "R_Buchtext", Str(objekt, f.bookingText));
    Set(h, "R_Drucke", Int(objekt, f.copies));
    Set(h, "R_PrintFormNo", Int(objekt, f.printForm));
    Set(h, "R_ObjektNr", objektNr);
    Set(h, "R_Selected", false);
    Set(h, "R_LeerRechnungErlaubt", false);
    // True for at most one slot of an object: with O_FormZusatzpos 2, slot 2 gets true and slots 1
    // and 3 get false.
    Set(h, "R_AutoLS", Int(objekt, "O_FormZusatzpos") == slot);
    Set(h, "R_KFID", kopfNo);
    Set(h, "R_KopfText", head);
    Set(h, "R_FussText", foot);
    Set(h, "R_Memo", Str(objekt, "O_Langbezeich"));

    // Object address and long description, the slot's payment term, the correspondence address,
    // then the customer (whose term counts only when the slot has none).
    TFakturaInitRec rec;
    ClearFakturaInitRec(rec);
    FillFakturaInitObjektData(objektNr, rec);
    SetFakturaInitZahlbed(zahlbed, rec);
    FillFakturaInitObjektRgAdresse(objektNr, rec);
    rec.KundenNr = Int(objekt, "O_Kunde");
    // Without a customer the lookup is skipped, and the record keeps what the object steps put
    // into it.
    if (rec.KundenNr != 0)
        FillFakturaInitFromKunde(rec.KundenNr, rec);
    ApplyFakturaInitObjekt(h, rec);
    ApplyFakturaInitZahlbed(h, rec, true);
    ApplyFakturaInitKunde(h, rec);
    // Posting here gives the lines a stored header to link to.
    h.post();
    return true;
}

// Copies the definitions of one object and slot to the current header, which BuildTemplateHeader
// must have just posted.
void TF_CnvRgv::ConvertTemplateLines(int objektNr, int slot)
{
    Table defs(kTuloDB, QStringLiteral("ORgDef.db"));
    defs.setFilter(FilterEquals(QStringLiteral("T_ObjektNr"), ftInteger, objektNr) + QStringLiteral(" AND ")
        + FilterEquals(QStringLiteral("T_Nr"), ftInteger, slot));
    defs.setFiltered(true);
    defs.open();
    Table& s = *TabRgvSatz;
    // Positions are numbered afresh from 1 in the order the filtered table delivers the lines.
    int k = 0;
    for (defs.first(); !defs.eof(); defs.next()) {
        ++k;
        s.append();
        Set(s, "S_PosNr", NormalizePosNr(k));
        for (const char* zero : {"S_Posart", "S_Origin", "S_RefID", "S_ProvisID"})
            Set(s, zero, 0);
        Set(s, "S_Quelle", 6);
        Set(s, "S_QuellNr", QStringLiteral("Dauerrechnung"));
        Set(s, "S_PosTyp", Int(defs, "T_PosTyp", 4));
        Set(s, "S_MatID", Int(defs, "T_SrcID"));
        Set(s, "S_SrcNr", Str(defs, "T_SrcNr"));
        Set(s, "S_Rechmode", Int(defs, "T_TxtNr"));
        Set(s, "S_Netto", Float(defs, "T_Netto"));
        Set(s, "S_Brutto", Float(defs, "T_Brutto"));
        Set(s, "S_MwstBetrag", Float(defs, "T_MwstBetrag"));
        Set(s, "S_Menge", Float(defs, "T_Menge"));
        Set(s, "S_EPreis", Float(defs, "T_Epreis"));
        const Field* rate = defs.findField(QStringLiteral("T_Mwst"));
        // A missing column and an empty field both take the default rate, while a stored rate of 0
        // is kept.
        Set(s, "S_Mwst", rate && !rate->isNull() ? rate->asFloat() : GetDefaultMwstSatz());
        Set(s, "S_MwstKz", Int(defs, "T_MwstKz", DefaultMwstKz));
        Set(s, "S_ErloesKonto", Int(defs, "T_ErloesKonto"));
        Set(s, "S_Kurztext", Str(defs, "T_Kurz"));
        Set(s, "S_Text", Str(defs, "T_Text"));
        Set(s, "S_MengBez", Str(defs, "T_MengBez"));
        s.post();
    }
    // Both tables must have no edit pending before the totals are worked out. The header has held
    // zeros in its amount fields until now.
    s.checkBrowseMode();
    TabRgvKopf->checkBrowseMode();
    CalcDocTotalsKeepLines(s, *TabRgvKopf);
    // Ends an edit that the totals may have left open on the header, before the next slot appends
    // another.
    TabRgvKopf->checkBrowseMode();
}

void ShowCnvRgvForm(int mandantNr)
{
    if (CountMasterRecords(RequireDataModule()) == 0) {
        // An empty database has nothing to convert.
        SetRgvConverted(mandantNr);
        return;
    }
    AutoRefreshGuard refresh;
    // The form owns both tables, so they go away with it when the modal loop ends.
    TF_CnvRgv form(mandantNr);
    PlaceBelowMainForm(&form, 0, 0, -200);
    form.exec();
}

void StartCnvRgvFromMenu(int mandantNr)
{
    // The question comes only for a client already marked; answering no leaves everything as it
    // is.
    if (IsRgvConverted(mandantNr)
        && !AskYesNo(
            QStringLiteral("Die Rechnungsvorlagen wurden bereits konvertiert.\rTrotzdem fortfahren?")))
        return;
    ShowCnvRgvForm(mandantNr);
}
