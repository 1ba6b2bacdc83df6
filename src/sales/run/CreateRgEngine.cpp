/*
 * Bills the recurring invoice templates of the active objects for a period, or passes the same
 * events to a plan writer instead. run walks objects and templates, and processTemplate turns each
 * template's calendar into due events, tests them and looks for an existing invoice.
 * CreateRechnung then wraps writeInvoice in one transaction per invoice, so a failure undoes just
 * that invoice. createFromPlan takes the same route for a single template and plan date. The
 * helpers share the run tables and caches, so openRunTables must come before them and
 * closeRunTables after them.
 */
#include "sales/run/CreateRgEngine.h"

#include "core/base/Common.h"
#include "core/base/InterruptionPoint.h"
#include "core/base/Money.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/MwstLookup.h"
#include "core/data/RechTables.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DataTool.h"
#include "core/documents/DataToolKosten.h"
#include "core/documents/Nummern.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/StockBookings.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/PassOnRefusal.h"
#include "sales/plan/RechplanWriter.h"
#include "sales/run/CreateRgQuantity.h"

#include <algorithm>

namespace
{

using RowValue::Bool;
using RowValue::Date;
using RowValue::Float;
using RowValue::Int;
using RowValue::IsNull;
using RowValue::Str;

const QString kRunArchiveDB = QStringLiteral("AblageDB");
// These three fields identify an invoice of a run. writeInvoice fills all of them, and
// RechnungExists passes its values in this same order.
const QString kExistKeys = QStringLiteral("R_ObjektNr;R_ANr;R_PlanDatum");

// Header fields the invoice takes over from its template unchanged.
constexpr const char* kTemplateHeaderFields[]
    = {"R_PrintFormNo", "R_FibuKonto2", "R_Buchtext", "R_OMatch", "R_OName1", "R_OName2", "R_OName3",
        "R_OPlz", "R_OOrt", "R_OStrasse", "R_KundenNr", "R_KMatch", "R_Kname1", "R_Kname2", "R_Kname3",
        "R_KPlz", "R_KOrt", "R_KStrasse", "R_ZahlBedID", "R_ZahlBed", "R_ZahlBedSkonto", "R_ZahlBedTage",
        "R_ZahlBedSkonto2", "R_ZahlBedTage2", "R_ZahlBedNettoTage", "R_AnrID0", "R_AnrID1", "R_AnrID2",
        "R_AdrZweck0", "R_AdrZweck1", "R_AdrZweck2", "R_KFID", "R_VorspannText", "R_NachspannText", "R_Memo"};

constexpr int kDraftInvoiceKind = 2;
constexpr int kSourceTemplate = 6;
constexpr int kSourceDeliveryNote = 4;

QString RunDateText(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

QString RunAmountText(double amount)
{
    return PadLeft(MoneyToStr(0, amount), 12);
}

void CopyIfBoth(const Table& from, Table& to, const char* name)
{
    // A name missing from either table is skipped silently, so the template and invoice tables
    // need not have identical columns.
    const QString field = QString::fromLatin1(name);
    if (from.findField(field) && to.findField(field))
        RowValue::Set(to, field, RowValue::Value(from, field));
}

std::unique_ptr<Table> OpenRunTable(const QString& db, const QString& name, const QString& index = {})
{
    auto t = std::make_unique<Table>(db, name);
    if (!index.isEmpty())
        t->setIndexName(index);
    t->open();
    return t;
}

// The archive's invoices, or null when the client has no archive table yet.
std::unique_ptr<Table> OpenArchivedInvoices()
{
    const std::shared_ptr<Database> db = Session::instance().database(kRunArchiveDB);
    if (!db || !db->tableExists(QStringLiteral("Rechkopf.DB")))
        return nullptr;
    return OpenRunTable(kRunArchiveDB, QStringLiteral("Rechkopf.DB"));
}

bool FoundAmount(const Table* t, const QVariantList& key, double& amount)
{
    if (!t)
        return false;
    // An invalid value means that no row has this key; only then does the search go on to the next
    // table.
    const QVariant v = const_cast<Table*>(t)->lookup(kExistKeys, key, QStringLiteral("R_Brutto"));
    if (!v.isValid())
        return false;
    amount = v.toDouble();
    return true;
}

} // namespace

RecurringInvoiceRun::RecurringInvoiceRun(TDataModule1& dm)
    : dm_(dm)
{
}

RecurringInvoiceRun::~RecurringInvoiceRun() = default;

QString RecurringInvoiceRun::LogHeader()
{
    // The captions match the widths used in processTemplate: object 5 plus a space, template
    // number 13, two dates of 10 each with a space, and the amount right-aligned in 12. The amount
    // column therefore ends at character 53.
    return QStringLiteral("ObjNr Formular     Rg-Datum   Plandatum        Betrag Zeitraumtext");
}

void RecurringInvoiceRun::log(const QString& line) const
{
    if (onLog)
        onLog(line);
}

void RecurringInvoiceRun::openRunTables()
{
    // Templates and delivery notes are opened on an index by object, their lines on one by header
    // reference, because the later setRange calls pass exactly these single values.
    templates_ = OpenRunTable(kTuloDB, QStringLiteral("RgvKopf.DB"), QStringLiteral("R_IObjektNr"));
    templateLines_ = OpenRunTable(kTuloDB, QStringLiteral("RgvSatz.DB"), QStringLiteral("S_IRef"));
    workInvoices_ = OpenRunTable(kTuloDB, QStringLiteral("Rechkopf.DB"));
    openItems_ = OpenRunTable(kTuloDB, QStringLiteral("OpKopf.DB"));
    archivedInvoices_ = OpenArchivedInvoices();
    deliveryNotes_ = OpenRunTable(kTuloDB, QStringLiteral("LSkopf.DB"), QStringLiteral("R_IObjektNr"));
    deliveryLines_ = OpenRunTable(kTuloDB, QStringLiteral("LSsatz.DB"), QStringLiteral("S_IRef"));
    visits_ = std::make_unique<RecurringVisitCounter>();
    Table company(kTuloDB, QStringLiteral("Firmen.DB"));
    company.open();
    company.first();
    // Taken from the first company row and kept for the whole run; writeInvoice derives the first
    // position number from it.
    firstPosNo_ = Int(company, "F_ErstePosNo");
}

const std::vector<BillingCalendarRow>& RecurringInvoiceRun::calendar(int calendarNr)
{
    // Each calendar is loaded once per run, however many templates use it.
    auto it = calendars_.find(calendarNr);
    if (it == calendars_.end())
        it = calendars_.emplace(calendarNr, LoadBillingCalendar(calendarNr)).first;
    return it->second;
}

const RecurringInvoiceRun::CalendarTexts& RecurringInvoiceRun::calendarTexts(int calendarNr)
{
    auto it = calendarTexts_.find(calendarNr);
    if (it == calendarTexts_.end()) {
        CalendarTexts texts;
        // Calendar 0 stands for no calendar: its plan days stay empty, yet the result is still
        // cached.
        if (calendarNr != 0)
            texts.planDays = PlanCalendarDays(calendarNr);
        dm_.GetIvDefComment(calendarNr, texts.name);
        it = calendarTexts_.emplace(calendarNr, std::move(texts)).first;
    }
    return it->second;
}

const std::pair<QString, QString>& RecurringInvoiceRun::kopfFussText(int kfId)
{
    auto it = kopfFussTexts_.find(kfId);
    if (it == kopfFussTexts_.end()) {
        std::pair<QString, QString> texts;
        GetKopfFussText(kfId, texts.first, texts.second);
        it = kopfFussTexts_.emplace(kfId, std::move(texts)).first;
    }
    return it->second;
}

void RecurringInvoiceRun::closeRunTables()
{
    // The caches go together with the tables, so the next run reads calendars and texts afresh.
    // This also works on tables that were never opened.
    calendars_.clear();
    calendarTexts_.clear();
    kopfFussTexts_.clear();
    templates_.reset();
    templateLines_.reset();
    workInvoices_.reset();
    openItems_.reset();
    archivedInvoices_.reset();
    deliveryNotes_.reset();
    deliveryLines_.reset();
    visits_.reset();
}

bool RecurringInvoiceRun::RechnungExists(
    int objektNr, const QString& templateNr, const QDate& planDate, double& amount) const
{
    amount = 0;
    const QVariantList key{objektNr, templateNr, planDate};
    // The search stops at the first table with a match, and amount takes that invoice's gross
    // total. It stays 0 when none matches.
    return FoundAmount(workInvoices_.get(), key, amount) || FoundAmount(openItems_.get(), key, amount)
        || FoundAmount(archivedInvoices_.get(), key, amount);
}

bool RecurringInvoiceRun::TemplateQualifies(int objektNr, const QDate& billDate, Qualification& q) const
{
    Table& t = *templates_;
    // Judges the template on which templates_ stands and changes no data, but it does move the
    // ranges and cursors of the line and delivery-note tables. Code that reads these tables
    // afterwards has to set its own range, as writeInvoice does.
    q.zeroAllowed = Bool(t, "R_LeerrechnungErlaubt");
    const int templateId = Int(t, "R_ID");
    templateLines_->setRange({templateId}, {templateId});
    q.hasLines = !templateLines_->isEmpty();
    q.hasDeliveryNotes = false;
    if (Bool(t, "R_AutoLS")) {
        deliveryNotes_->setRange({objektNr}, {objektNr});
        // One note with an open quantity is enough, so the scan ends there; which notes get billed
        // is decided again in writeInvoice.
        for (deliveryNotes_->first(); !deliveryNotes_->eof() && !q.hasDeliveryNotes; deliveryNotes_->next()) {
            const Table& note = *deliveryNotes_;
            const QDate delivered = Date(note, "R_LiefDatum");
            // A note billed before is left alone, so a later run does not bill it again.
            if (!Bool(note, "R_AutoLS") || Int(note, "R_Buchung") != 0
                || (delivered.isValid() && delivered > billDate))
                continue;
            const int noteId = Int(note, "R_ID");
            deliveryLines_->setRange({noteId}, {noteId});
            // With S_Menge 10 and S_MengeGeliefert 4 there are 6 open, so the note counts; with 10
            // and 10 it does not.
            for (deliveryLines_->first(); !deliveryLines_->eof(); deliveryLines_->next())
                if (Float(*deliveryLines_, "S_Menge") - Float(*deliveryLines_, "S_MengeGeliefert") > 0) {
                    q.hasDeliveryNotes = true;
                    break;
                }
        }
    }
    // A template with neither lines nor open notes still qualifies if it allows empty invoices.
    return q.hasDeliveryNotes || q.hasLines || q.zeroAllowed;
}

void RecurringInvoiceRun::writeInvoice(
    int objektNr, const BillingEvent& event, const Qualification& q, double& amount, bool& kept)
{
    // Needs templates_ on the template being billed and a transaction opened by the caller,
    // because header, lines, delivery notes, stock and template dates have to stand or fall
    // together.
    Table& tpl = *templates_;
    Table& head = *dm_.TabRechKopf;
    Table& lines = *dm_.TabRechSatz;
    const QString templateNr = Str(tpl, "R_Nr");
    const int calendar = Int(tpl, "R_Intervall");

    head.append();
    // The id is needed before the first post: the draft number is formed from it, and the lines
    // and billed notes refer to it.
    const int id = Int(head, "R_ID");
    RowValue::SetInt(head, "R_RgState", 2);
    RowValue::SetStr(head, "R_Nr", FormatDocNumberOrDraft(kDraftInvoiceKind, id, 0, 0, true));
    // Together with R_PlanDatum and R_ObjektNr this is the key by which a later run recognises the
    // invoice and does not bill the date twice.
    RowValue::SetStr(head, "R_ANr", templateNr);
    RowValue::SetInt(head, "R_Creator", 0);
    RowValue::SetDate(head, "R_PlanDatum", event.planDate);
    RowValue::SetInt(head, "R_Intervall", calendar);
    RowValue::SetStr(head, "R_IVname", calendarTexts(calendar).name);
    RowValue::SetInt(head, "R_Jahr", event.planDate.year());
    RowValue::SetInt(head, "R_Monat", event.planDate.month());
    RowValue::SetDate(head, "R_DatumErstell", today);
    RowValue::SetInt(head, "R_Drucke", 0);
    RowValue::SetInt(head, "R_ObjektNr", objektNr);
    RowValue::SetInt(head, "R_FormNr", 0);
    RowValue::SetStr(head, "R_ZeitraumTxt", event.periodText());
    RowValue::SetInt(head, "R_Anzpos", 0);
    for (const char* name : {"R_Netto", "R_Netto0", "R_Netto1", "R_Netto2", "R_Brutto", "R_Mwst", "R_Mwst0",
             "R_Mwst1", "R_Mwst2"})
        RowValue::SetMoney(head, name, 0);
    RowValue::SetInt(head, "R_Buchung", 0);
    RowValue::Set(head, "R_Selected", false);
    for (const char* name : kTemplateHeaderFields)
        CopyIfBoth(tpl, head, name);
    // The invoice is dated by the event, not by the day of the run. A bill date of 01.03.2024 with
    // 14 net days falls due on 15.03.2024.
    RowValue::SetDate(head, "R_DatumDruck", event.billDate);
    RowValue::SetDate(head, "R_FaelligDatum", event.billDate.addDays(Int(tpl, "R_ZahlBedNettoTage")));
    const auto& [kopf, fuss] = kopfFussText(Int(tpl, "R_KFID"));
    RowValue::SetStr(head, "R_KopfText", kopf);
    RowValue::SetStr(head, "R_FussText", fuss);
    // The header is stored before its lines are added; totals and line count follow in a second
    // edit at the end.
    head.post();
    PassInterruptionPoint("RecurringRunHeader");

    // Counting starts one below the first number because each line increments before use: a
    // setting of 10 gives 9 here and 10 on the first line. Settings of 0 and 1 both start at 1.
    int posNr = std::max(0, firstPosNo_ - 1);
    int lineCount = 0;
    // Each line is calculated as it is posted; the invoice's totals once, after the last line.
    const auto postLine = [this, &lines] {
        const LineCalcLockScope calcLock(dm_);
        lines.post();
    };
    if (q.hasLines) {
        const int templateId = Int(tpl, "R_ID");
        Table& src = *templateLines_;
        src.setRange({templateId}, {templateId});
        for (src.first(); !src.eof(); src.next()) {
            // Lines of kind 1 or 2 are left out altogether and use up no position number.
            const int posArt = Int(src, "S_Posart");
            if (posArt == 1 || posArt == 2)
                continue;
            ++posNr;
            const int posTyp = IsNull(src, "S_PosTyp") ? 4 : Int(src, "S_PosTyp");
            const double menge = LineQuantity(objektNr, src, event);
            lines.append();
            {
                // Filled as a new record: the change rules wait for the post, which calculates.
                NewRecordScope filling(dm_);
                RowValue::SetInt(lines, "S_Ref", id);
                RowValue::SetInt(lines, "S_PosNr", NormalizePosNr(posNr));
                RowValue::SetInt(lines, "S_PosArt", posArt);
                RowValue::SetInt(lines, "S_Quelle", kSourceTemplate);
                RowValue::SetStr(lines, "S_QuellNr", QStringLiteral("Dauerrechnung"));
                RowValue::SetInt(lines, "S_Origin", 0);
                RowValue::SetInt(lines, "S_PosTyp", posTyp);
                RowValue::SetInt(lines, "S_MatID", Int(src, "S_MatID"));
                RowValue::SetStr(lines, "S_SrcNr", Str(src, "S_SrcNr"));
                RowValue::SetInt(lines, "S_RefID", 0);
                // The template line's own revenue account goes in as a starting value; lines from
                // delivery notes pass 0 instead.
                RowValue::SetInt(
                    lines, "S_ErloesKonto", GetLineErloesKonto(dm_, src, Int(src, "S_ErloesKonto")));
                RowValue::SetStr(lines, "S_MengBez", Str(src, "S_MengBez"));
                RowValue::SetStr(lines, "S_Kurztext", Str(src, "S_Kurztext"));
                RowValue::Set(lines, "S_Text", RowValue::Value(src, "S_Text"));
                RowValue::SetMoney(lines, "S_EPreis", Float(src, "S_EPreis"));
                RowValue::SetInt(lines, "S_MwstKz", IsNull(src, "S_MwstKz") ? 1 : Int(src, "S_MwstKz"));
                RowValue::SetFloat(lines, "S_Menge", menge);
            }
            // The post comes after the inner block on purpose: the new-record scope has ended by
            // then, so posting calculates the line.
            postLine();
            ++lineCount;
            PassInterruptionPoint("RecurringRunLine");
        }
    }

    if (q.hasDeliveryNotes) {
        Table& notes = *deliveryNotes_;
        notes.setRange({objektNr}, {objektNr});
        // Which notes are still unbilled, and what of them is open, is read again inside the
        // invoice's transaction: another workstation may have billed them since the qualification.
        notes.refresh();
        for (notes.first(); !notes.eof(); notes.next()) {
            // The same conditions as in TemplateQualifies; a change to one has to be made in the
            // other. A note without a delivery date is not held back.
            const QDate delivered = Date(notes, "R_LiefDatum");
            if (!Bool(notes, "R_AutoLS") || Int(notes, "R_Buchung") != 0
                || (delivered.isValid() && delivered > event.billDate))
                continue;
            const int noteId = Int(notes, "R_ID");
            Table& src = *deliveryLines_;
            src.setRange({noteId}, {noteId});
            src.refresh();
            bool billed = false;
            for (src.first(); !src.eof(); src.next()) {
                const double open = Float(src, "S_Menge") - Float(src, "S_MengeGeliefert");
                // The value decides here, not just the quantity: 6 open at 2.50 make 15.00 and are
                // billed, while lines priced at 0, or worth less than rounds up to a cent, are
                // passed over.
                if (RoundMoney(open * Float(src, "S_EPreis")) <= 0)
                    continue;
                ++posNr;
                lines.append();
                {
                    NewRecordScope filling(dm_);
                    RowValue::SetInt(lines, "S_Ref", id);
                    RowValue::SetInt(lines, "S_PosNr", NormalizePosNr(posNr));
                    RowValue::SetInt(lines, "S_Origin", Int(src, "S_Origin"));
                    RowValue::SetInt(lines, "S_Quelle", kSourceDeliveryNote);
                    RowValue::SetStr(lines, "S_QuellNr", Str(notes, "R_Nr"));
                    // Links the invoice line to the delivery-note line it bills; template lines
                    // carry 0 here.
                    RowValue::SetInt(lines, "S_RefID", Int(src, "S_ID"));
                    RowValue::SetInt(lines, "S_PosTyp", Int(src, "S_PosTyp"));
                    RowValue::SetInt(lines, "S_MatID", Int(src, "S_MatID"));
                    RowValue::SetStr(lines, "S_SrcNr", Str(src, "S_SrcNr"));
                    RowValue::SetStr(lines, "S_MengBez", Str(src, "S_MengBez"));
                    RowValue::SetStr(lines, "S_Kurztext", Str(src, "S_Kurztext"));
                    RowValue::Set(lines, "S_Text", RowValue::Value(src, "S_Text"));
                    RowValue::SetMoney(lines, "S_EPreis", Float(src, "S_EPreis"));
                    RowValue::SetInt(lines, "S_MwstKz", IsNull(src, "S_MwstKz") ? 1 : Int(src, "S_MwstKz"));
                    RowValue::SetInt(lines, "S_ErloesKonto", GetLineErloesKonto(dm_, src, 0));
                    RowValue::SetFloat(lines, "S_Menge", open);
                }
                postLine();
                ++lineCount;
                billed = true;
            }
            // A note is marked only if at least one of its lines was taken. The invoice id in
            // R_Buchung is what keeps later runs away from it.
            if (billed) {
                notes.edit();
                RowValue::SetInt(notes, "R_Buchung", id);
                RowValue::SetStr(notes, "R_RechNr", Str(head, "R_Nr"));
                RowValue::SetDate(notes, "R_BuchDat", today);
                notes.post();
            }
        }
    }

    CalcDocTotalsKeepLines(lines, head);
    // The totals calculation may leave the header in browse or in edit state, so edit is called
    // only when needed.
    if (head.state() == dsBrowse)
        head.edit();
    RowValue::SetInt(head, "R_Anzpos", lineCount);
    head.post();
    // Stock is booked once the lines and the header are posted, still inside the caller's
    // transaction, so a rollback takes the bookings back too.
    BookAllRechSatzStock(dm_);
    amount = Float(head, "R_Brutto");
    // Half a cent is the limit, so a tiny floating-point remainder does not count as an amount.
    // Negative totals fall below it as well and are kept only when the template allows empty
    // invoices.
    kept = amount >= 0.005 || q.zeroAllowed;
    if (kept) {
        tpl.edit();
        // On the template this field receives the plan date just billed, whereas the invoice's
        // field of the same name holds the day of the run. The next plan date is then derived from
        // the calendar's days.
        RowValue::SetDate(tpl, "R_DatumErstell", event.planDate);
        CalcNextPlanDatum(tpl, calendarTexts(calendar).planDays);
        tpl.post();
    }
}

double RecurringInvoiceRun::LineQuantity(int objektNr, const Table& line, const BillingEvent& event) const
{
    // Only lines of type 1 are multiplied, by tour days in mode 1 and by service weeks in mode 2.
    // A quantity of 2 with 5 tour days gives 10; with no tour days it gives 0. A missing type
    // counts as 4, so such a line keeps its plain quantity.
    double menge = Float(line, "S_Menge");
    const int posTyp = IsNull(line, "S_PosTyp") ? 4 : Int(line, "S_PosTyp");
    const int mode = Int(line, "S_Rechmode");
    if (mode == 1 && posTyp == 1)
        menge *= visits_->tourDays(objektNr, event.rangeStart, event.rangeEnd);
    else if (mode == 2 && posTyp == 1) {
        const int taetigNr = dm_.GetTaetigNrById(Int(line, "S_MatID"));
        // If the service number cannot be determined, the quantity stays unmultiplied instead of
        // dropping to 0.
        if (taetigNr != 0)
            menge *= visits_->serviceWeeks(objektNr, taetigNr, event.rangeStart, event.rangeEnd);
    }
    return menge;
}

bool RecurringInvoiceRun::CreateRechnung(
    int objektNr, const BillingEvent& event, const Qualification& q, double& amount)
{
    // One transaction per invoice: those committed earlier in the run survive when a later one
    // fails.
    Transaction tx(dm_.TabRechKopf->database());
    bool kept = false;
    try {
        writeInvoice(objektNr, event, q, amount, kept);
        if (!kept) {
            // A total of nothing is not kept: the whole invoice goes, with all it booked.
            tx.rollback();
            dm_.TabRechKopf->refresh();
            dm_.TabRechSatz->refresh();
            amount = 0;
            return true;
        }
        PassInterruptionPoint("RecurringRunCommit");
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        // Rows still being edited are cancelled before the rollback, so no half-filled record
        // remains pending and the next invoice can start from browse state.
        for (Table* t : {dm_.TabRechSatz, dm_.TabRechKopf, templates_.get(), deliveryNotes_.get()})
            if (t->state() != dsBrowse && t->state() != dsInactive)
                t->cancel();
        tx.rollback();
        // The data module's tables are read again because their rows from this invoice no longer
        // exist after the rollback.
        dm_.TabRechKopf->refresh();
        dm_.TabRechSatz->refresh();
        PassOnFileRefusal();
        log(QStringLiteral("%1 %2 Fehler: %3")
                .arg(PadLeft(QString::number(objektNr), 5), PadRight(Str(*templates_, "R_Nr"), 13),
                    QString::fromUtf8(e.what())));
        // The error is logged and reported as false, so the run counts it and goes on with the
        // next event.
        return false;
    }
}

void RecurringInvoiceRun::processTemplate(
    int objektNr, const QDate& contractStart, const QDate& from, const QDate& to, RecurringRunResult& result)
{
    Table& tpl = *templates_;
    BillingDuePolicy policy;
    // The template's R_DatumDruck is handed over as the earliest date for its events.
    policy.notBefore = Date(tpl, "R_DatumDruck");
    const std::vector<BillingEvent> events
        = DueBillingEvents(calendar(Int(tpl, "R_Intervall")), from, to, policy);
    const QString templateNr = Str(tpl, "R_Nr");
    for (const BillingEvent& event : events) {
        Qualification q;
        // Events planned before the contract starts are dropped; an object without a contract date
        // has no such limit. The qualification is made per event, because a later bill date can
        // bring in more delivery notes.
        if ((contractStart.isValid() && contractStart > event.planDate)
            || !TemplateQualifies(objektNr, event.billDate, q))
            continue;
        const QString start = PadLeft(QString::number(objektNr), 5) + QLatin1Char(' ')
            + PadRight(templateNr, 13) + RunDateText(event.billDate) + QLatin1Char(' ')
            + RunDateText(event.planDate) + QLatin1Char(' ');
        double amount = 0;
        const bool exists = RechnungExists(objektNr, templateNr, event.planDate, amount);
        if (plan) {
            // The plan shows an existing invoice's amount as already invoiced.
            const RechplanSource source{templates_.get(), templateLines_.get(), deliveryNotes_.get(),
                deliveryLines_.get(), [&](const Table& line) { return LineQuantity(objektNr, line, event); }};
            // The writer gets LineQuantity as a callback, so planned quantities follow the same
            // multiplication as real invoices. Nothing is written through CreateRechnung in this
            // branch.
            const RechplanAmounts planned = plan->writeRow(objektNr, event, source, amount);
            log(start + RunAmountText(planned.total) + QLatin1Char(' ') + event.periodText());
            ++result.created;
        } else if (exists) {
            // An invoice found from an earlier run is logged with its amount but not counted as
            // created, which makes repeating a period possible.
            log(start + RunAmountText(amount) + QStringLiteral(" (bereits vorhanden)"));
        } else if (CreateRechnung(objektNr, event, q, amount)) {
            log(start + RunAmountText(amount) + QLatin1Char(' ') + event.periodText());
            ++result.created;
        } else {
            ++result.errors;
        }
        if (onProgress)
            onProgress(result.created);
    }
}

RecurringRunResult RecurringInvoiceRun::run(const QDate& from, const QDate& to)
{
    made_ = {};
    // Counts go straight into the member, so the caller can still read what was made before an
    // exception ended the run.
    RecurringRunResult& result = made_;
    const MwstRatesSnapshot rates;
    OpenRechTables(dm_, true);
    // A destructor does the release, so the invoice tables are unlocked and closed on a normal
    // return as well as on an exception.
    struct ReleaseRechTables {
        TDataModule1& dm;
        ~ReleaseRechTables()
        {
            UnlockRechTables(dm);
            CloseRechTables(dm);
        }
    } release{dm_};
    openRunTables();
    SetPosNrInsertKey(0);
    Table objects(kTuloDB, QStringLiteral("Objekte.DB"));
    objects.setIndexName(QStringLiteral("O_INr"));
    objects.open();
    try {
        // The run writes each billed template's dates: holding the table keeps those row locks
        // in memory instead of two registry commits per invoice. Closing the table ends it.
        if (!plan)
            templates_->lockTable(ltWriteLock);
        if (plan)
            plan->begin();
        for (objects.first(); !objects.eof(); objects.next()) {
            // Cancelling is checked between objects, so an object already begun is completed with
            // all its templates.
            if (cancelRequested && cancelRequested()) {
                result.cancelled = true;
                break;
            }
            // O_Rechnungsstellung works as an off switch: when it is set, the object is not
            // billed. createFromPlan answers the same flag with a message that billing is
            // deactivated.
            if (!Bool(objects, "O_Aktiv", true) || Bool(objects, "O_Rechnungsstellung"))
                continue;
            const int objektNr = Int(objects, "O_Nr");
            const QDate contractStart = Date(objects, "O_Vertragsbeginn");
            templates_->setRange({objektNr}, {objektNr});
            for (templates_->first(); !templates_->eof(); templates_->next())
                if (!Bool(*templates_, "R_Ausgesetzt"))
                    processTemplate(objektNr, contractStart, from, to, result);
        }
        // Only a complete plan is finished and totalled; a cancelled one skips this. Width 53 puts
        // the sum right under the amount column.
        if (plan && !result.cancelled)
            log(PadLeft(MoneyToStr(0, plan->finish(from, to)), 53) + QStringLiteral(" (Gesamt-Bruttosumme)"));
    } catch (...) {
        // Closed before the exception travels on, which also ends the lock on the templates.
        closeRunTables();
        throw;
    }
    closeRunTables();
    return result;
}

QString RecurringInvoiceRun::createFromPlan(
    int objektNr, const QString& templateNr, const QDate& planDate, bool* created)
{
    // The result is an error text. An empty one does not prove that an invoice was made, since an
    // inactive object or a date without an event returns it too; created stays false in those
    // cases.
    if (created)
        *created = false;
    OpenRechTables(dm_, true);
    struct ReleasePlanTables {
        TDataModule1& dm;
        ~ReleasePlanTables()
        {
            UnlockRechTables(dm);
            CloseRechTables(dm);
        }
    } release{dm_};
    openRunTables();
    // Declared after release, so it is destroyed first: the run tables close before the invoice
    // tables are unlocked, whichever return is taken.
    struct ClosePlanRunTables {
        RecurringInvoiceRun* run;
        ~ClosePlanRunTables() { run->closeRunTables(); }
    } closer{this};
    Table objects(kTuloDB, QStringLiteral("Objekte.DB"));
    objects.open();
    if (!objects.locate(QStringLiteral("O_Nr"), objektNr))
        return QStringLiteral("Das Objekt wurde nicht gefunden!");
    if (!Bool(objects, "O_Aktiv", true))
        return {};
    if (Bool(objects, "O_Rechnungsstellung"))
        return QStringLiteral("Rechnungserstellung ist deaktiviert!");
    // The range comes first, so the template number is looked up among this object's templates
    // only.
    templates_->setRange({objektNr}, {objektNr});
    if (!templates_->locate(QStringLiteral("R_Nr"), templateNr))
        return QStringLiteral("Rechnungsvorlage %1 nicht gefunden!").arg(templateNr);
    BillingDuePolicy policy;
    policy.notBefore = Date(*templates_, "R_DatumDruck");
    // Start and end of the period are both the plan date, and the policy asks for that exact date,
    // so the first event found is the one to bill.
    policy.exactPlanDate = true;
    const std::vector<BillingEvent> events
        = DueBillingEvents(calendar(Int(*templates_, "R_Intervall")), planDate, planDate, policy);
    if (events.empty())
        return {};
    const QDate contractStart = Date(objects, "O_Vertragsbeginn");
    if (contractStart.isValid() && contractStart > planDate)
        return QStringLiteral("Plandatum liegt vor Vertragsbeginn!");
    Qualification q;
    // This must pass before CreateRechnung is called, because it fills q, which tells writeInvoice
    // whether to take template lines and delivery notes.
    if (!TemplateQualifies(objektNr, events.front().billDate, q))
        return QStringLiteral("Keine Rechnungspositionen gefunden!");
    double amount = 0;
    if (RechnungExists(objektNr, templateNr, planDate, amount))
        return QStringLiteral("Die gewählte Rechnung existiert bereits!");
    if (!CreateRechnung(objektNr, events.front(), q, amount))
        return QStringLiteral("Fehler beim Speichern der Rechnung!");
    if (created)
        *created = true;
    return {};
}
