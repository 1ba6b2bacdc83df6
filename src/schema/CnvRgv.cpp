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
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "schema/CnvRgvPlanDate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace
{

// The fields of one billing slot of Objekte.DB.
struct SlotFields {
    const char* nextBilling;
    const char* lastBilling;
    const char* calendar;
    const char* printForm;
    const char* account2;
    const char* bookingText;
    const char* kopfNo;
    const char* zahlbed;
    const char* formTotal;
    const char* copies;
};

const SlotFields kSlots[3] = {
    {"O_DatumNextRechnung", "O_DatumLetzteRech", "O_Zahlintervall", "O_PrintFormNo", "O_FibuKonto21",
        "O_Buchtext1", "O_KopfNo1", "O_RgZahlbed1", "O_SummeForm1", "O_KopienRG"},
    {"O_DatumNextRechnung2", "O_DatumLetzteRech2", "O_Zahlintervall2", "O_PrintFormNo2", "O_FibuKonto22",
        "O_Buchtext2", "O_KopfNo2", "O_RgZahlbed2", "O_SummeForm2", "O_KopienRg2"},
    {"O_DatumNextRechnung3", "O_DatumLetzteRech3", "O_Zahlintervall3", "O_PrintFormNo3", "O_FibuKonto23",
        "O_Buchtext3", "O_KopfNo3", "O_RgZahlbed3", "O_SummeForm3", "O_KopienRg3"},
};

int intOf(const Table& table, const char* field, int def = 0)
{
    return FieldAsIntDef(&table, QLatin1String(field), def);
}

double floatOf(const Table& table, const char* field)
{
    return FieldAsFloatDef(&table, QLatin1String(field), 0.0);
}

QString textOf(const Table& table, const char* field)
{
    return FieldAsStrDef(&table, QLatin1String(field), QString());
}

QDate dateOf(const Table& table, const char* field)
{
    const Field* f = table.findField(QLatin1String(field));
    return f && !f->isNull() ? f->asDate() : QDate();
}

void set(Table& table, const char* field, const QVariant& value)
{
    table.fieldByName(QLatin1String(field))->setValue(value);
}

// An empty date stays empty rather than becoming the date value 0 (30.12.1899).
void setDate(Table& table, const char* field, const QDate& date)
{
    set(table, field, date.isValid() ? QVariant(date) : QVariant());
}

QString calendarName(int calendar)
{
    Table names(kTuloDB, QStringLiteral("IvDefH.DB"));
    names.open();
    return names.locate(QStringLiteral("I_DefNo"), calendar) ? textOf(names, "I_Comment") : QString();
}

} // namespace

TF_CnvRgv::TF_CnvRgv(int mandantNr, QWidget* parent)
    : QDialog(parent)
    , mandantNr_(mandantNr)
{
    setObjectName(QStringLiteral("F_CnvRgv"));
    setWindowTitle(QStringLiteral("Dauerrechnungen konvertieren"));
    resize(600, 400);

    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(
        QStringLiteral("Mit diesem Programmteil konvertieren Sie Ihre Dauerrechnungs-Definitionen in das\n"
                       "von Verimo Version 2.20 verwendete Format übersetzen lassen.\n\n"));
    layout->addWidget(Memo1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("&Konvertieren"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_CnvRgv::BitBtn1Click);
    bottom->addWidget(BitBtn1);
    BitBtn3 = new QPushButton(QStringLiteral("&Übergehen"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, &TF_CnvRgv::BitBtn3Click);
    bottom->addWidget(BitBtn3);
    BitBtn2 = new QPushButton(QStringLiteral("&Schließen"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_CnvRgv::reject);
    bottom->addWidget(BitBtn2);
    layout->addLayout(bottom);

    TabRgvKopf = new Table(kTuloDB, QStringLiteral("RgvKopf.DB"), this);
    TabRgvKopf->setObjectName(QStringLiteral("TabRgvKopf"));
    TabRgvKopf->onNewRecord = [](Table& t) { set(t, "R_ID", NextFreeID(t, QStringLiteral("R_ID"))); };
    TabRgvKopf->beforeDelete = [](Table& t) {
        const Field* id = t.fieldByName(QStringLiteral("R_ID"));
        if (!id->isNull())
            DeleteRecordsWhere(
                kTuloDB, QStringLiteral("RgvSatz.DB"), QStringLiteral("S_Ref"), id->asInteger());
    };
    TabRgvSatz = new Table(kTuloDB, QStringLiteral("RgvSatz.DB"), this);
    TabRgvSatz->setObjectName(QStringLiteral("TabRgvSatz"));
    TabRgvSatz->setIndexName(QStringLiteral("S_IRef"));
    TabRgvSatz->setMasterSource(TabRgvKopf);
    TabRgvSatz->setMasterFields(QStringLiteral("R_ID"));
    TabRgvSatz->onNewRecord = [](Table& t) { set(t, "S_ID", NextFreeID(t, QStringLiteral("S_ID"))); };
}

void TF_CnvRgv::addLine(const QString& line)
{
    Memo1->appendPlainText(line);
}

void TF_CnvRgv::setRunning(bool running)
{
    running_ = running;
    BitBtn1->setEnabled(!running);
    BitBtn2->setEnabled(!running);
    BitBtn3->setEnabled(!running);
}

void TF_CnvRgv::reject()
{
    if (!running_)
        QDialog::reject();
}

void TF_CnvRgv::closeEvent(QCloseEvent* event)
{
    if (running_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TF_CnvRgv::BitBtn1Click()
{
    if (running_)
        return;
    setRunning(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool done = false;
    QString error;
    try {
        TabRgvKopf->open();
        TabRgvSatz->open();
        Transaction tx(Session::instance().database(kTuloDB));
        ConvertTemplates();
        tx.commit();
        done = true;
    } catch (const EAbort&) {
        // A rule has shown why.
    } catch (const std::exception& e) {
        error = ExceptionText(e);
    }
    for (Table* t : {TabRgvSatz, TabRgvKopf}) {
        try {
            t->close();
        } catch (...) {
            // Nothing is pending after the commit or the rollback.
        }
    }
    QApplication::restoreOverrideCursor();
    setRunning(false);
    if (!done) {
        if (!error.isEmpty())
            ShowErrorBox(error);
        addLine(QStringLiteral("Abbruch: Die Rechnungsvorlagen sind unverändert."));
        return;
    }
    SetRgvConverted(mandantNr_);
    addLine(QStringLiteral("Konvertierung der Dauerrechnungen beendet"));
    addLine(RepeatChar(QLatin1Char('-'), 53));
    ShowNoticeBox(QStringLiteral("Konvertierung der Dauerrechnungen beendet"));
}

void TF_CnvRgv::BitBtn3Click()
{
    if (running_)
        return;
    SetRgvConverted(mandantNr_);
    done(QDialog::Rejected);
}

void TF_CnvRgv::ConvertTemplates()
{
    Memo1->clear();
    addLine(QStringLiteral("Konvertiere Rechnungsvorlagen"));
    addLine(QStringLiteral("Daten in ") + MandantDataPath);
    addLine(RepeatChar(QLatin1Char('-'), 53));

    // Every template goes, also those made in the template editor since an earlier run.
    TabRgvKopf->first();
    while (!TabRgvKopf->isEmpty())
        TabRgvKopf->deleteRecord();

    Table objekte(kTuloDB, QStringLiteral("Objekte.DB"));
    objekte.setIndexName(QStringLiteral("O_INr"));
    objekte.open();
    for (objekte.first(); !objekte.eof(); objekte.next()) {
        const int objektNr = intOf(objekte, "O_Nr");
        const int formZusatzpos = intOf(objekte, "O_FormZusatzpos");
        for (int slot = 1; slot <= 3; ++slot) {
            const bool inUse = formZusatzpos == slot || floatOf(objekte, kSlots[slot - 1].formTotal) > 0.001
                || RecordExistsInt2(
                    kTuloDB, QStringLiteral("ORgDef.db"), QStringLiteral("T_ObjektNr;T_Nr"), objektNr, slot);
            if (!inUse)
                continue;
            if (BuildTemplateHeader(objekte, objektNr, slot))
                ConvertTemplateLines(objektNr, slot);
            QApplication::processEvents();
        }
    }
}

bool TF_CnvRgv::BuildTemplateHeader(const Table& objekt, int objektNr, int slot)
{
    const SlotFields& f = kSlots[slot - 1];
    const QDate nextBilling = dateOf(objekt, f.nextBilling);
    const QDate lastBilling = dateOf(objekt, f.lastBilling);
    const QDate contractStart = dateOf(objekt, "O_Vertragsbeginn");
    const int calendar = intOf(objekt, f.calendar, 1);
    int kopfNo = intOf(objekt, f.kopfNo);
    if (kopfNo < std::numeric_limits<qint16>::min() || kopfNo > std::numeric_limits<qint16>::max())
        kopfNo = 0;
    const int zahlbed = intOf(objekt, f.zahlbed);
    QString head;
    QString foot;
    // Number 0 is "no head and foot text" for a template.
    if (kopfNo != 0)
        GetKopfFussText(kopfNo, head, foot);

    Table& h = *TabRgvKopf;
    h.append();
    addLine(QStringLiteral("Objekt: ") + PadLeft(QString::number(objektNr), 8)
        + QStringLiteral(" Rg-Formular ") + QString::number(slot));
    set(h, "R_RgState", 7);
    set(h, "R_Nr", NextRgvNumber(objektNr));
    set(h, "R_Anr", IntToStrZero(objektNr, 8));
    set(h, "R_Ausgesetzt", FieldAsBoolDef(&objekt, QStringLiteral("O_Rechnungsstellung"), false));
    for (const char* empty : {"R_Betreuer", "R_ZeitraumTxt", "R_AdrZweck0", "R_AdrZweck1", "R_AdrZweck2",
             "R_VorspannText", "R_NachspannText", "R_SammelRgText", "R_FaelligDatum"})
        set(h, empty, QVariant());
    for (const char* zero : {"R_Creator", "R_Buchung", "R_Jahr", "R_Monat", "R_Anzpos", "R_AnrID0",
             "R_AnrID1", "R_AnrID2", "R_Netto", "R_Netto0", "R_Netto1", "R_Netto2", "R_Brutto", "R_Mwst",
             "R_Mwst0", "R_Mwst1", "R_Mwst2"})
        set(h, zero, 0);
    set(h, "R_Intervall", calendar);
    set(h, "R_IVname", calendarName(calendar));
    setDate(h, "R_PlanDatum", CnvRgvPlanDate(calendar, nextBilling, lastBilling, contractStart, Today));
    setDate(h, "R_DatumErstell", lastBilling);
    setDate(h, "R_DatumDruck", nextBilling);
    set(h, "R_FibuKonto2", intOf(objekt, f.account2));
    set(h, "R_Buchtext", textOf(objekt, f.bookingText));
    set(h, "R_Drucke", intOf(objekt, f.copies));
    set(h, "R_PrintFormNo", intOf(objekt, f.printForm));
    set(h, "R_ObjektNr", objektNr);
    set(h, "R_Selected", false);
    set(h, "R_LeerRechnungErlaubt", false);
    set(h, "R_AutoLS", intOf(objekt, "O_FormZusatzpos") == slot);
    set(h, "R_KFID", kopfNo);
    set(h, "R_KopfText", head);
    set(h, "R_FussText", foot);
    set(h, "R_Memo", textOf(objekt, "O_Langbezeich"));

    // Object address and long description, the slot's payment term, the correspondence address,
    // then the customer (whose term counts only when the slot has none).
    TFakturaInitRec rec;
    ClearFakturaInitRec(rec);
    FillFakturaInitObjektData(objektNr, rec);
    const TFakturaInitRec cleared;
    rec.ZahlBedID = cleared.ZahlBedID;
    rec.ZahlBed = cleared.ZahlBed;
    rec.ZahlBedSkonto = cleared.ZahlBedSkonto;
    rec.ZahlBedSkonto2 = cleared.ZahlBedSkonto2;
    rec.ZahlBedTage = cleared.ZahlBedTage;
    rec.ZahlBedTage2 = cleared.ZahlBedTage2;
    rec.ZahlBedNettoTage = cleared.ZahlBedNettoTage;
    if (GetZahlbedData(zahlbed, rec.ZahlBed, rec.ZahlBedSkonto, rec.ZahlBedTage, rec.ZahlBedSkonto2,
            rec.ZahlBedTage2, rec.ZahlBedNettoTage))
        rec.ZahlBedID = zahlbed;
    FillFakturaInitObjektRgAdresse(objektNr, rec);
    rec.KundenNr = intOf(objekt, "O_Kunde");
    if (rec.KundenNr != 0)
        FillFakturaInitFromKunde(rec.KundenNr, rec);
    ApplyFakturaInitObjekt(h, rec);
    ApplyFakturaInitZahlbed(h, rec, true);
    ApplyFakturaInitKunde(h, rec);
    h.post();
    return true;
}

void TF_CnvRgv::ConvertTemplateLines(int objektNr, int slot)
{
    Table defs(kTuloDB, QStringLiteral("ORgDef.db"));
    defs.setFilter(FilterEquals(QStringLiteral("T_ObjektNr"), ftInteger, objektNr) + QStringLiteral(" AND ")
        + FilterEquals(QStringLiteral("T_Nr"), ftInteger, slot));
    defs.setFiltered(true);
    defs.open();
    Table& s = *TabRgvSatz;
    int k = 0;
    for (defs.first(); !defs.eof(); defs.next()) {
        ++k;
        s.append();
        set(s, "S_PosNr", NormalizePosNr(k));
        for (const char* zero : {"S_Posart", "S_Origin", "S_RefID", "S_ProvisID"})
            set(s, zero, 0);
        set(s, "S_Quelle", 6);
        set(s, "S_QuellNr", QStringLiteral("Dauerrechnung"));
        set(s, "S_PosTyp", intOf(defs, "T_PosTyp", 4));
        set(s, "S_MatID", intOf(defs, "T_SrcID"));
        set(s, "S_SrcNr", textOf(defs, "T_SrcNr"));
        set(s, "S_Rechmode", intOf(defs, "T_TxtNr"));
        set(s, "S_Netto", floatOf(defs, "T_Netto"));
        set(s, "S_Brutto", floatOf(defs, "T_Brutto"));
        set(s, "S_MwstBetrag", floatOf(defs, "T_MwstBetrag"));
        set(s, "S_Menge", floatOf(defs, "T_Menge"));
        set(s, "S_EPreis", floatOf(defs, "T_Epreis"));
        const Field* rate = defs.findField(QStringLiteral("T_Mwst"));
        set(s, "S_Mwst", rate && !rate->isNull() ? rate->asFloat() : GetDefaultMwstSatz());
        set(s, "S_MwstKz", intOf(defs, "T_MwstKz", DefaultMwstKz));
        set(s, "S_ErloesKonto", intOf(defs, "T_ErloesKonto"));
        set(s, "S_Kurztext", textOf(defs, "T_Kurz"));
        set(s, "S_Text", textOf(defs, "T_Text"));
        set(s, "S_MengBez", textOf(defs, "T_MengBez"));
        s.post();
    }
    s.checkBrowseMode();
    TabRgvKopf->checkBrowseMode();
    CalcDocTotalsKeepLines(s, *TabRgvKopf);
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
    TF_CnvRgv form(mandantNr);
    PlaceBelowMainForm(&form, 0, 0, -200);
    form.exec();
}

void StartCnvRgvFromMenu(int mandantNr)
{
    if (IsRgvConverted(mandantNr)
        && !AskYesNo(
            QStringLiteral("Die Rechnungsvorlagen wurden bereits konvertiert.\rTrotzdem fortfahren?")))
        return;
    ShowCnvRgvForm(mandantNr);
}
