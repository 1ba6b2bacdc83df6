/*
 * Draws, formats, parses and checks document numbers. The counters and masks live in the single
 * row of the company table, and kRanges maps each kind to its fields. NextFreeDocNumber is the
 * usual path: it takes a counter value, formats it with the mask and repeats until the text is
 * unused. Counters change only inside a transaction, and the data module's view of the company
 * table is refreshed after the commit. ChangeDocNumber replaces a number by hand and leaves the
 * counter as it is.
 */
#include "core/documents/Nummern.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DocumentUiHooks.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QDate>

#include <functional>

namespace
{

using RowValue::Int;
using RowValue::Str;

const QString kAblageDB = QStringLiteral("AblageDB");

// Opens the company table on its single record.
void openCompany(Table& firmen)
{
    firmen.open();
    if (firmen.isEmpty())
        throw EDatabaseError(QStringLiteral("Die Firmendaten fehlen (Tabelle Firmen ist leer)."));
    firmen.first();
}

// The row id of the single company record.
qint64 companyRowId(const QString& databaseName)
{
    Table firmen(databaseName, QStringLiteral("Firmen"));
    openCompany(firmen);
    return firmen.rowId();
}

// The data module's company table shows what other users and this call wrote.
void refreshCompanyTable()
{
    // The counters also work before a data module exists; then there is no view to refresh.
    if (DataModule1)
        RefreshIfBrowsing(DataModule1->TabFirmen);
}

// Decrements the counter field when its current value passes the test; true when it did.
bool giveBackIf(
    const QString& databaseName, const QString& field, const std::function<bool(const Field&)>& test)
{
    auto db = Session::instance().database(databaseName);
    // Compare and decrement under the write lock, so no other session draws in between.
    Transaction tx(db);
    // Opened inside the transaction, so the value tested is the value that gets decremented.
    // Opened earlier, it could be out of date by the time the lock is held.
    Table firmen(databaseName, QStringLiteral("Firmen"));
    openCompany(firmen);
    const bool giveBack = test(*firmen.fieldByName(field));
    if (giveBack)
        db->incrementCounter(QStringLiteral("Firmen"), field, firmen.rowId(), -1);
    firmen.close();
    tx.commit();
    refreshCompanyTable();
    return giveBack;
}

// The text written into a run: the value's rightmost characters when it is longer.
void writeRun(QString& work, int position, int length, const QString& value)
{
    // Positions count from 1. A value of 12345 in a run of three becomes "345"; a shorter value
    // starts at the left of the run and leaves the rest as it was.
    const QString cut = value.size() > length ? value.right(length) : value;
    for (int i = 0; i < cut.size() && position - 1 + i < work.size(); ++i)
        work[position - 1 + i] = cut.at(i);
}

// One row per number range: its kind and counter, the company record's counter and mask fields,
// the header table of its documents and its record kind in the outgoing-invoice list.
struct NumberRange {
    int kind;
    int counter;
    const char* counterField;
    const char* maskField;
    const char* headerTable; // none: the range draws from the invoices
    int raListeKind;
};

// The invoice row must stand at the index equal to NrKindRechnung, because invoiceRange reads it
// by position; the other rows are found by search. A list kind of 0 belongs to invoices, but also
// stands in rows whose documents are not looked up in that list.
constexpr NumberRange kRanges[] = {
    {NrKindAngebot, CounterAngebot, "F_NextNr02", "F_FormatNr02", "Angkopf.DB", 0},
    {NrKindAuftrag, CounterAuftrag, "F_NextNr03", "F_FormatNr03", "Auftkopf.DB", 0},
    {NrKindRechnung, CounterRechnung, "F_NextNrRg", "F_FormatNrRg", "Rechkopf.DB", 0},
    {NrKindGutschrift, CounterGutschrift, "F_NextNr06", "F_FormatNr06", "GSkopf.DB", 2},
    {NrKindLieferschein, CounterLieferschein, "F_NextNr04", "F_FormatNr04", "LSkopf.DB", 0},
    {NrKindEingangsRechnung, CounterEingangsRechnung, "F_NextNr05", "F_FormatNr05", "ERkopf.DB", 3},
    {NrKindBestellung, CounterBestellung, "F_NextNr07", "F_FormatNr07", nullptr, 0},
};

const NumberRange& invoiceRange()
{
    return kRanges[NrKindRechnung];
}

// The range of a kind; kinds outside the table are invoices.
const NumberRange& rangeOfKind(int numberKind)
{
    for (const NumberRange& r : kRanges) {
        if (r.kind == numberKind)
            return r;
    }
    return invoiceRange();
}

} // namespace

QString CounterFieldName(int counterCode)
{
    // An unknown code gives an empty name, which the counter functions take as "no such counter"
    // and leave the database alone.
    for (const NumberRange& r : kRanges) {
        if (r.counter == counterCode)
            return QString::fromLatin1(r.counterField);
    }
    return {};
}

QString MaskFieldName(int numberKind)
{
    return QString::fromLatin1(rangeOfKind(numberKind).maskField);
}

int TakeNextNumber(int counterCode, const QString& databaseName)
{
    const QString field = CounterFieldName(counterCode);
    if (field.isEmpty())
        return 0;
    const qint64 row = companyRowId(databaseName);
    auto db = Session::instance().database(databaseName);
    // Read and advance under the database's write lock: no other session draws the same value.
    Transaction tx(db);
    // The value returned is the one before the advance, which is why ReturnNumberIfLast compares
    // with number + 1. A negative counter is lifted: -3 first becomes -2, adding 3 makes it 1, and
    // 0 is handed out.
    qint64 value = db->incrementCounter(QStringLiteral("Firmen"), field, row, 1);
    if (value < 0) {
        db->incrementCounter(QStringLiteral("Firmen"), field, row, -value);
        value = 0;
    }
    tx.commit();
    refreshCompanyTable();
    return int(value);
}

void ReturnNumber(int counterCode, const QString& databaseName)
{
    const QString field = CounterFieldName(counterCode);
    if (field.isEmpty())
        return;
    // Steps back by one whatever has been drawn since, but not below 0. A caller that knows its
    // number can use ReturnNumberIfLast, which leaves the counter alone once someone else has
    // drawn.
    giveBackIf(databaseName, field,
        [](const Field& counter) { return !counter.isNull() && counter.asInteger() > 0; });
}

bool ReturnNumberIfLast(int counterCode, int number, const QString& databaseName)
{
    const QString field = CounterFieldName(counterCode);
    if (field.isEmpty() || number < 0)
        return false;
    // Number 41 is taken back only while the counter stands at 42. The sum is made in 64 bits so
    // that the largest int does not overflow.
    return giveBackIf(databaseName, field, [number](const Field& counter) {
        return !counter.isNull() && counter.asLargeInt() == qint64(number) + 1;
    });
}

int TakeNextRechNr()
{
    return TakeNextNumber(CounterRechnung);
}
int TakeNextAngebotNr()
{
    return TakeNextNumber(CounterAngebot);
}
int TakeNextAuftragNr()
{
    return TakeNextNumber(CounterAuftrag);
}
int TakeNextLieferscheinNr()
{
    return TakeNextNumber(CounterLieferschein);
}
int TakeNextGutschriftNr()
{
    return TakeNextNumber(CounterGutschrift);
}
int TakeNextERNr()
{
    return TakeNextNumber(CounterEingangsRechnung);
}
void ReturnRechNr()
{
    ReturnNumber(CounterRechnung);
}
void ReturnAngebotNr()
{
    ReturnNumber(CounterAngebot);
}
void ReturnAuftragNr()
{
    ReturnNumber(CounterAuftrag);
}
void ReturnLieferscheinNr()
{
    ReturnNumber(CounterLieferschein);
}
void ReturnGutschriftNr()
{
    ReturnNumber(CounterGutschrift);
}
void ReturnERNr()
{
    ReturnNumber(CounterEingangsRechnung);
}

void FindMaskRun(const QString& mask, const QString& placeholder, int& position, int& runLength)
{
    // Position 0 means not found; otherwise it counts from 1. In "RE-jjjj-####" the search for
    // "jj" gives position 4 and length 4, and "#" gives 9 and 4. Only the first run is reported,
    // and its length counts repeats of the placeholder's first character.
    position = 0;
    runLength = 0;
    if (placeholder.isEmpty())
        return;
    const qsizetype at = mask.indexOf(placeholder);
    if (at < 0)
        return;
    position = int(at) + 1;
    const QChar c = placeholder.at(0);
    for (qsizetype i = at; i < mask.size() && mask.at(i) == c; ++i)
        ++runLength;
}

QString FormatNumberWithMask(const QString& mask, qint64 number, int year, int month)
{
    if (mask.isEmpty())
        return IntToStrZero(number, 5);
    // The result is as long as the mask. "RE-jj-0000" with number 42 and year 2024 gives
    // "RE-24-0042". Places that no run fills stay blank, among them a second run of the same
    // placeholder.
    QString work(mask.size(), QLatin1Char(' '));
    int pos = 0, len = 0;
    FindMaskRun(mask, QStringLiteral("jj"), pos, len);
    if (pos > 0) {
        const QString yearText = IntToStrWidth(year, 4);
        // Two "j" print the short year; a longer run gets the four digits from its start.
        writeRun(work, pos, len, len >= 4 ? yearText : yearText.right(len));
    }
    FindMaskRun(mask, QStringLiteral("mm"), pos, len);
    if (pos > 0)
        writeRun(work, pos, len, IntToStrZero(month, len));
    // A mask with both a "#" and a "0" run shows the number twice. Digits that do not fit are cut
    // on the left, 12345 in four places giving "2345", so NextFreeDocNumber checks the capacity
    // before it formats.
    FindMaskRun(mask, QStringLiteral("#"), pos, len);
    if (pos > 0)
        writeRun(work, pos, len, IntToStrWidth(number, len));
    FindMaskRun(mask, QStringLiteral("0"), pos, len);
    if (pos > 0)
        writeRun(work, pos, len, IntToStrZero(number, len));
    // These characters cannot be printed as fixed text: a single "m" or "j", or a star, comes out
    // as a blank.
    static const QString placeholders = QStringLiteral("#*0jm");
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (!placeholders.contains(mask.at(i)))
            work[i] = mask.at(i);
    }
    return work;
}

int ParseNumberWithMask(const QString& mask, const QString& text)
{
    if (mask.isEmpty())
        return StrToIntZero(text.trimmed());
    int pos = 0, len = 0;
    // The "#" run takes precedence over "0". With "RE-jj-0000" the text "RE-24-0042" is cut at
    // position 7, length 4, to "0042". Only the position counts; the fixed text around it is not
    // compared. A mask without a number run gives 0.
    FindMaskRun(mask, QStringLiteral("#"), pos, len);
    if (pos == 0)
        FindMaskRun(mask, QStringLiteral("0"), pos, len);
    if (pos == 0)
        return 0;
    return StrToIntZero(text.mid(pos - 1, len));
}

qint64 MaskNumberCapacity(const QString& mask)
{
    // -1 stands for no limit, as an empty mask prints the number without a run to cut it.
    if (mask.isEmpty())
        return -1;
    int pos = 0, hashLen = 0, zeroLen = 0;
    FindMaskRun(mask, QStringLiteral("#"), pos, hashLen);
    FindMaskRun(mask, QStringLiteral("0"), pos, zeroLen);
    int digits = 0;
    // With both runs present the shorter one limits: "##-000" holds two digits, so 99. Otherwise
    // one length is 0 and the maximum picks the other. Without any run the capacity is 0, and only
    // number 0 passes.
    if (hashLen > 0 && zeroLen > 0)
        digits = qMin(hashLen, zeroLen);
    else
        digits = qMax(hashLen, zeroLen);
    if (digits >= 10)
        return -1; // more than any counter holds
    qint64 capacity = 1;
    for (int i = 0; i < digits; ++i)
        capacity *= 10;
    return capacity - 1;
}

QString DraftDocNumber(int id)
{
    // FormatNumberWithMask turns a star in the mask into a blank, so a number made there cannot
    // start like a draft.
    return QLatin1Char('*') + IntToStrZero(id, 6);
}

QString ReadNumberMask(int numberKind, const QString& databaseName)
{
    Table firmen(databaseName, QStringLiteral("Firmen"));
    firmen.open();
    // No company row gives an empty mask instead of the error openCompany throws; numbers then
    // print with five digits and have no upper limit.
    if (firmen.isEmpty())
        return {};
    firmen.first();
    const Field* f = firmen.findField(MaskFieldName(numberKind));
    return f ? f->asString() : QString();
}

QString FormatDocNumber(int numberKind, int number, int year, int month)
{
    return FormatNumberWithMask(ReadNumberMask(numberKind), number, year, month);
}

QString FormatDocNumberOrDraft(int numberKind, int number, int year, int month, bool provisional)
{
    // For a provisional invoice the number argument is the row's id, not a drawn number. Other
    // kinds ignore the flag.
    if (numberKind == NrKindRechnung && provisional)
        return DraftDocNumber(number);
    return FormatDocNumber(numberKind, number, year, month);
}

int ParseDocNumber(int numberKind, const QString& text)
{
    return ParseNumberWithMask(ReadNumberMask(numberKind), text);
}

bool DocNumberInRAListe(int numberKind, const QString& text)
{
    // Kinds such as quotations carry 0 here and would search among the invoices, so call this only
    // for invoices, credit notes and incoming invoices. Equal range bounds pick exactly one number
    // and record kind.
    const int recordKind = rangeOfKind(numberKind).raListeKind;
    Table list(kTuloDB, QStringLiteral("raliste.db"));
    list.setIndexName(QStringLiteral("R_INr"));
    list.open();
    list.setRange({text, recordKind}, {text, recordKind});
    return !list.isEmpty();
}

bool DocNumberInTable(const QString& text, const QString& databaseName, const QString& tableName)
{
    Table table(databaseName, tableName);
    table.open();
    return table.locate(QStringLiteral("R_Nr"), text);
}

bool DocNumberExists(int numberKind, const QString& text, const QString& tableName)
{
    // For invoices the list alone decides and tableName is not used. The other kinds are searched
    // in the working and the archive database, so an archived number stays taken.
    if (numberKind == NrKindRechnung)
        return DocNumberInRAListe(NrKindRechnung, text);
    return DocNumberInTable(text, kTuloDB, tableName) || DocNumberInTable(text, kAblageDB, tableName);
}

int NextFreeDocNumber(int numberKind, int year, int month)
{
    const NumberRange& own = rangeOfKind(numberKind);
    // A purchase order has no header table: it takes the invoice counter and is compared with
    // stored invoices, while mask and capacity remain its own.
    const NumberRange& range = own.headerTable ? own : invoiceRange();
    const QString table = QString::fromLatin1(range.headerTable);
    const qint64 capacity = MaskNumberCapacity(ReadNumberMask(numberKind));
    const bool inList = numberKind == NrKindRechnung || numberKind == NrKindGutschrift
        || numberKind == NrKindEingangsRechnung;
    // A number found in use is not handed back, so the counter moves past it and the next round
    // tries a higher one. The loop ends with a free number or with the exception.
    for (;;) {
        const int number = TakeNextNumber(range.counter);
        // With the mask "000" the capacity is 999. Drawing 1000 moves the counter to 1001; handing
        // it back first leaves it at 1000, so numbering can go on there once the mask is longer.
        if (capacity >= 0 && number > capacity) {
            ReturnNumber(range.counter);
            throw EDatabaseError(
                QStringLiteral("Der Nummernkreis ist erschöpft: die Nummer %1 passt nicht in das "
                               "Nummernformat.\rBitte erweitern Sie das Nummernformat in den "
                               "Firmendaten.")
                    .arg(number));
        }
        const QString text = FormatDocNumberOrDraft(numberKind, number, year, month, false);
        if (RecordExistsStr(kTuloDB, table, QStringLiteral("R_Nr"), text))
            continue;
        if (inList && DocNumberInRAListe(numberKind, text))
            continue;
        return number;
    }
}

void ChangeDocNumber(int numberKind, int left, int top, int dialogWidth, Table& header,
    const QString& numberName, const QString& dateFieldName)
{
    if (!AskYesNo(QStringLiteral("Möchten Sie die %1 wirklich verändern?").arg(numberName)))
        return;
    if (!DocumentUi().AskSecurityDigits())
        return;
    // The suggested text is rebuilt from the parsed number, the present mask and the document's
    // own date, so it can differ from the stored text after a change of the mask. A missing, null
    // or invalid date falls back to today.
    const int current = ParseDocNumber(numberKind, Str(header, "R_Nr"));
    const Field* dateField = header.findField(dateFieldName);
    QDate date = dateField && !dateField->isNull() ? dateField->asDate() : QDate();
    if (!date.isValid())
        date = QDate::currentDate();
    QString text = FormatDocNumberOrDraft(numberKind, current, date.year(), date.month(), false);
    if (!DocumentUi().ExecuteCaptionDialog(
            text, QStringLiteral("Neue Nummer eingeben"), left, top, dialogWidth))
        return;
    // An empty number would leave the document without one: taken as a cancel.
    if (text.trimmed().isEmpty())
        return;
    if (DocNumberExists(numberKind, text, header.tableName())) {
        ShowErrorBox(QStringLiteral("Die eingegebene Nummmer ist bereits vergeben!"));
        return;
    }
    // If the write fails, the edit is cancelled so that the old number shows again, and the error
    // goes on to the caller. A header in insert state is not cancelled, which would discard the
    // whole new document.
    try {
        EnsureEditState(&header);
        header.fieldByName(QStringLiteral("R_Nr"))->setAsString(text);
        header.post();
    } catch (...) {
        if (header.state() == dsEdit)
            header.cancel();
        throw;
    }
}

QString NextRgvNumber(int objektNr)
{
    Table templates(kTuloDB, QStringLiteral("Rgvkopf.db"));
    templates.open();
    const QString prefix = QStringLiteral("RV") + QString::number(objektNr) + QLatin1Char('_');
    // Takes the lowest free running number, so gaps are filled: object 17 with "RV17_01" and
    // "RV17_03" stored gets "RV17_02". Nothing is reserved; the number counts as taken once a
    // template with it is stored.
    for (int running = 1;; ++running) {
        const QString candidate = prefix + IntToStrZero(running, 2);
        if (!templates.locate(QStringLiteral("R_Nr"), candidate))
            return candidate;
    }
}

int NextFreeAdressNr()
{
    // The search starts at the company's F_MinNrAdress, or at 1 when that field is null or there
    // is no company row. No counter is involved.
    int minimum = 1;
    Table firmen(kTuloDB, QStringLiteral("Firmen"));
    firmen.open();
    if (!firmen.isEmpty()) {
        firmen.first();
        minimum = Int(firmen, "F_MinNrAdress", 1);
    }
    return FirstFreeNumber(kTuloDB, QStringLiteral("Adress.DB"), QStringLiteral("A_Nr"), minimum);
}
