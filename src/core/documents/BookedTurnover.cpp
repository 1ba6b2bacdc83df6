#include "core/documents/BookedTurnover.h"

#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DataToolKosten.h"
#include "core/documents/DataToolUmsatz.h"
#include "core/rules/DataModuleRulesFurther.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "platform/db/table/Table.h"
#include "platform/db/table/TableWriteWatch.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QScopeGuard>
#include <QSet>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace
{

using RowValue::Float;
using RowValue::Int;

bool IsBooked(const Table& header)
{
    return (Int(header, "R_Buchung") & BuchungGebucht) != 0;
}

int LinePosTyp(const Table& line)
{
    return FieldAsIntDef(&line, QStringLiteral("S_PosTyp"), 4);
}

// Two stored amounts, to the cent.
bool SameMoney(double a, double b)
{
    return std::abs(RoundMoney(a) - RoundMoney(b)) < 0.005;
}

// Whether two states of a line give the same turnover.
bool SameLineTurnover(const Table& a, const Table& b)
{
    for (const char* f : {"S_PosArt", "S_ErloesKonto", "S_MatID"}) {
        if (Int(a, f) != Int(b, f))
            return false;
    }
    return LinePosTyp(a) == LinePosTyp(b) && SameMoney(Float(a, "S_Netto"), Float(b, "S_Netto"));
}

bool SameHeaderValue(const Table& a, const Table& b, const QString& field)
{
    const Field* fa = a.fieldByName(field);
    const Field* fb = b.fieldByName(field);
    if (fa->dataType() == ftCurrency || fa->dataType() == ftFloat)
        return SameMoney(fa->asFloat(), fb->asFloat());
    return fa->value() == fb->value();
}

// The row as the write leaves it, in `after`: the stored row with the fields the write sets. What
// the write books comes from it, not from the writing cursor's copy, whose other fields another
// cursor or workstation may have stored anew since that copy was read.
bool OpenWrittenRow(Table& after, const Table& written, const QString& keyField)
{
    if (!OpenFirstStoredRow(after, {keyField}, {written.fieldByName(keyField)->value()}))
        return false;
    after.edit();
    for (const Field* f : written.writtenFields())
        after.fieldByName(f->fieldName())->setValue(f->value());
    return true;
}

struct Watch {
    TDataModule1* dm = nullptr;
    QString headersTable;
    BookedTurnoverKind kind;
};

// The watches of the module's document kinds; they end with the module.
struct BookedTurnoverWatches {
    std::vector<std::unique_ptr<TableWriteWatch>> watches;
    QSet<QString> headersWatched;
};

// A header written: when it stays booked and its date, object or one of the kind's fields
// changes, the header's part (and, for a new date or object, every line) moves from the stored
// values to those the write leaves.
void HeaderWritten(const Watch& w, Table& written, bool deleting)
{
    if (deleting || written.state() != dsEdit)
        return;
    Table stored(kTuloDB, w.headersTable);
    if (!OpenFirstStoredRow(stored, {QStringLiteral("R_ID")}, {Int(written, "R_ID")}))
        return;
    Table header(kTuloDB, w.headersTable);
    if (!OpenWrittenRow(header, written, QStringLiteral("R_ID")))
        return;
    const auto done = qScopeGuard([&header] { header.cancel(); });
    if (!IsBooked(stored) || !IsBooked(header))
        return;
    const TDateTime oldDate = BookedTurnoverDate(stored, w.kind.dateField);
    const TDateTime newDate = BookedTurnoverDate(header, w.kind.dateField);
    const int oldObjekt = Int(stored, "R_ObjektNr");
    const int newObjekt = Int(header, "R_ObjektNr");
    const bool linesMove = oldDate != newDate || oldObjekt != newObjekt;
    bool headerMoves = linesMove;
    for (const QString& f : w.kind.headerFields)
        headerMoves = headerMoves || !SameHeaderValue(stored, header, f);
    if (!headerMoves)
        return;
    w.kind.headerPart(*w.dm, stored, oldDate, true);
    if (linesMove) {
        BookDocumentLinesTurnover(*w.dm, stored, w.kind.linesTable, oldDate, -w.kind.sign);
        BookDocumentLinesTurnover(*w.dm, header, w.kind.linesTable, newDate, w.kind.sign);
    }
    w.kind.headerPart(*w.dm, header, newDate, false);
}

// A line written or deleted in a booked document: what it gave as stored is taken back, what it
// gives as the write leaves it is booked.
void LineWritten(const Watch& w, Table& written, bool deleting)
{
    Table stored(kTuloDB, w.kind.linesTable);
    const bool hasStored = written.state() != dsInsert
        && OpenFirstStoredRow(stored, {QStringLiteral("S_ID")}, {Int(written, "S_ID")});
    Table after(kTuloDB, w.kind.linesTable);
    const bool edited = hasStored && !deleting && OpenWrittenRow(after, written, QStringLiteral("S_ID"));
    const auto done = qScopeGuard([&after, edited] {
        if (edited)
            after.cancel();
    });
    const Table& line = edited ? after : written;
    Table header(kTuloDB, w.headersTable);
    if (!OpenFirstStoredRow(header, {QStringLiteral("R_ID")}, {Int(line, "S_Ref")}) || !IsBooked(header))
        return;
    if (!deleting && hasStored && SameLineTurnover(stored, line))
        return;
    const TDateTime date = BookedTurnoverDate(header, w.kind.dateField);
    const int objektId = StoredObjektId(Int(header, "R_ObjektNr"));
    if (hasStored)
        BookLineTurnover(*w.dm, objektId, stored, date, -w.kind.sign);
    if (!deleting)
        BookLineTurnover(*w.dm, objektId, line, date, w.kind.sign);
}

} // namespace

TDateTime BookedTurnoverDate(const Table& header, const char* dateField)
{
    const TDateTime date = FieldAsDateDef(&header, QString::fromLatin1(dateField), NoDate);
    return date == NoDate ? DateValueFromDate(QDate::currentDate()) : date;
}

int StoredObjektId(int objektNr)
{
    if (objektNr == 0)
        return 0;
    return StoredValue(QStringLiteral("Objekte.DB"), QStringLiteral("O_Nr"), objektNr, QStringLiteral("O_ID"))
        .toInt();
}

void BookCustomerTurnover(const Table& header, TDateTime date, double factor)
{
    UpdateKundenUmsatz(Int(header, "R_KundenNr"), date, factor * RoundMoney(Float(header, "R_Netto")),
        factor * RoundMoney(Float(header, "R_Brutto")));
}

void BookDocumentLinesTurnover(
    TDataModule1& dm, const Table& header, const QString& linesTable, TDateTime date, double factor)
{
    // From the stored rows: an object another cursor added counts at once.
    const int objektId = StoredObjektId(Int(header, "R_ObjektNr"));
    Table lines(kTuloDB, linesTable);
    if (!OpenStoredRows(lines, {QStringLiteral("S_Ref")}, {Int(header, "R_ID")}))
        return;
    // Open once for every line.
    const KostSumUse sums(dm);
    for (lines.first(); !lines.eof(); lines.next())
        BookLineTurnover(dm, objektId, lines, date, factor);
}

void BookLineTurnover(TDataModule1& dm, int objektId, const Table& line, TDateTime date, double factor)
{
    if (Int(line, "S_PosArt") != 0)
        return;
    const double revenue = factor * RoundMoney(Float(line, "S_Netto"));
    if (std::abs(revenue) < 0.005)
        return;
    const KostSumUse sums(dm);
    BookKostSum(dm, objektId, Int(line, "S_ErloesKonto"), date, 0, 0, revenue);
    if (LinePosTyp(line) == 0)
        AddArtikelUmsatz(Int(line, "S_MatID"), revenue, 0, date);
}

void WatchBookedTurnover(TDataModule1& dm, const QString& headersTable, BookedTurnoverKind kind)
{
    auto& state = dm.ruleState<BookedTurnoverWatches>();
    const QString key = headersTable.toLower();
    if (state.headersWatched.contains(key))
        return;
    state.headersWatched.insert(key);
    auto w = std::make_shared<Watch>();
    w->dm = &dm;
    w->headersTable = headersTable;
    w->kind = std::move(kind);
    state.watches.push_back(std::make_unique<TableWriteWatch>(
        kTuloDB, headersTable, [w](Table& t, bool deleting) { HeaderWritten(*w, t, deleting); }));
    state.watches.push_back(std::make_unique<TableWriteWatch>(
        kTuloDB, w->kind.linesTable, [w](Table& t, bool deleting) { LineWritten(*w, t, deleting); }));
}

void UnbookBeforeDelete(Table& header)
{
    header.edit();
    if (!IsBooked(header)) {
        header.cancel();
        return;
    }
    header.fieldByName(QStringLiteral("R_Buchung"))->setAsInteger(Int(header, "R_Buchung") & ~BuchungGebucht);
    header.post();
}
