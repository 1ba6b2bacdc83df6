/*
 * Computes, formats and stores the hierarchical position numbers of document lines. An insert
 * needs a fixed order: PreparePosNrInsert keeps the neighbours in file-wide variables,
 * NextFreePosNr turns them into a number, RememberNewLinePosNr copies the place per table, and
 * SettleNewLinePosNr checks it against the stored lines. The variables hold one insert for all
 * tables, so another prepare replaces them. Bulk renumbering collects bookmarks or ids before it
 * writes.
 */
#include "core/documents/PosNr.h"

#include "core/base/Common.h"
#include "core/data/RowValues.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QHash>
#include <QPointer>
#include <QVector>

#include <iterator>

namespace
{

using RowValue::Int;

int g_insertKey = 0;
int g_previous = PosNrNoPrevious;
int g_next = PosNrLast;
bool g_appending = true; // the coming insert goes after the last line
bool g_normalizing = false;

// The number given to a table's new line and the place it was meant for.
struct NewLinePlace {
    QPointer<Table> table; // a table that went is no longer asked for
    int given = 0;
    int next = PosNrLast;
    bool appended = true;
};
QHash<const Table*, NewLinePlace> g_newLines;

// Read before every insert; the cursor goes back to where it was.
class CursorKeeper
{
public:
    explicit CursorKeeper(Table& table)
        : table_(table)
        , mark_(table.getBookmark())
    {
    }
    ~CursorKeeper()
    {
        // Moves the cursor only in browse state, so a table left in edit or insert stays on that
        // record.
        if (mark_ >= 0 && table_.isActive() && table_.state() == dsBrowse)
            table_.gotoBookmark(mark_);
    }
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;

private:
    Table& table_;
    TBookmark mark_;
};

int posNrOf(const Table& table)
{
    return Int(table, "S_PosNr");
}

} // namespace

int NormalizePosNr(int n)
{
    if (n <= 0)
        n = 1;
    // Appends two zeros per missing level: 10103 becomes 1,010,300. Zero and negative input became
    // 1 above, since multiplying could never lift them to the limit.
    while (n < PosNrFirst)
        n *= 100;
    return n;
}

int TrimPosNr(int n)
{
    // Only whole 00 groups go, so 10,000,000 ends at 10, not 1; the zero test keeps 0 from looping
    // forever.
    while (n != 0 && n % 100 == 0)
        n /= 100;
    return n;
}

QString PosNrDigitsToText(int n)
{
    const QString digits = IntToStrWidth(n, 1);
    QString text;
    text.reserve(digits.size() + 4);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const qsizetype fromRight = digits.size() - i;
        // In 10103 points fall before the fourth and second digit from the right; the digit test
        // keeps one from following a minus sign.
        if (i > 0 && fromRight % 2 == 0 && digits.at(i - 1).isDigit())
            text += QLatin1Char('.');
        text += digits.at(i);
    }
    return text;
}

QString PosNrToText(int n)
{
    return PosNrDigitsToText(TrimPosNr(n));
}

QString RemovePosNrDots(const QString& text)
{
    QString result = text;
    result.remove(QLatin1Char('.'));
    return result;
}

int TextToPosNr(const QString& text)
{
    return TrimPosNr(StrToIntZero(RemovePosNrDots(text)));
}

QString NormalizePosNrText(const QString& text)
{
    return PosNrToText(TextToPosNr(text));
}

QString PosNrDisplayText(const QString& text)
{
    return NormalizePosNrText(text);
}

int PosNrBlockEnd(int n)
{
    if (n < 0)
        return 99;
    return (n / 100) * 100 + 99;
}

int PosNrBetween(int previous, int next)
{
    // With no previous number, 1,000,000 is the sole candidate, so nothing fits before a line that
    // already holds it.
    if (previous < PosNrFirst)
        return next > PosNrFirst ? PosNrFirst : -1;
    qint64 base = TrimPosNr(previous);
    // Each pass tries one level, then goes deeper. Between 1,000,000 and 2,000,000, base 1 gives
    // 2,000,000, which is not below next; base 100 then gives 1,010,000.
    for (;;) {
        const qint64 candidate = NormalizePosNr(int(base + 1));
        if (candidate > previous && candidate < next)
            return int(candidate);
        if (base >= PosNrFirst)
            return -1;
        base *= 100;
    }
}

void SetPosNrInsertKey(int key)
{
    g_insertKey = key;
}

int PosNrInsertKeyValue()
{
    return g_insertKey;
}

void PreparePosNrInsert(Table& lines)
{
    g_previous = PosNrNoPrevious;
    g_next = PosNrLast;
    g_appending = true;
    if (!lines.isActive() || lines.isEmpty())
        return;
    g_next = posNrOf(lines);
    CursorKeeper keep(lines);
    if (g_insertKey == PosNrInsertKey) {
        g_appending = false;
        lines.prior();
        g_previous = posNrOf(lines);
        // On the first row prior() has nowhere to go and the same number is read again, hence the
        // test for equality.
        if (g_previous >= g_next)
            g_previous = PosNrNoPrevious;
    } else {
        lines.last();
        g_previous = posNrOf(lines);
        // In a view sorted by number the last line is never below the current one, so an append
        // has no upper neighbour.
        if (g_previous >= g_next)
            g_next = PosNrLast;
    }
}

int NextFreePosNr()
{
    return PosNrBetween(g_previous, g_next);
}

void RememberNewLinePosNr(Table& lines, int posNr)
{
    // Drops entries of destroyed tables; the raw pointer key could otherwise match a new table at
    // the same address.
    for (auto it = g_newLines.begin(); it != g_newLines.end();)
        it = it->table ? std::next(it) : g_newLines.erase(it);
    g_newLines.insert(&lines, {&lines, posNr, g_next, g_appending});
}

bool SettleNewLinePosNr(Table& lines)
{
    const auto place = g_newLines.find(&lines);
    if (place == g_newLines.end() || place->table != &lines || !lines.isActive() || lines.state() != dsInsert)
        return true;
    Field* posNr = lines.fieldByName(QStringLiteral("S_PosNr"));
    // A number typed over the given one is the user's.
    if (posNr->asInteger() != place->given)
        return true;
    const int next = place->next;
    bool taken = false;
    int before = PosNrNoPrevious;
    Table stored(lines.databaseName(), lines.tableName());
    stored.setIndexName(QStringLiteral("S_IRef"));
    const int docId = Int(lines, "S_Ref");
    stored.setRange({docId}, {docId});
    stored.open();
    for (stored.first(); !stored.eof(); stored.next()) {
        const int n = posNrOf(stored);
        if (n >= next)
            continue;
        // An appended line also yields to higher stored numbers: given 3,000,000 with 3,000,000
        // and 4,000,000 stored, it becomes 5,000,000. An inserted line yields only to an equal
        // one.
        taken = taken || n == place->given || (place->appended && n > place->given);
        before = qMax(before, n);
    }
    if (!taken)
        return true;
    const int fresh = PosNrBetween(before, next);
    if (fresh < 0)
        return false;
    posNr->setAsInteger(fresh);
    // Kept in step with the field, so a repeated settle still sees the number as given, not typed.
    place->given = fresh;
    return true;
}

void NormalizePosNrField(Field& field)
{
    // Writing the field can raise its change event again; the flag ends that recursion.
    if (g_normalizing)
        return;
    g_normalizing = true;
    try {
        field.setAsInteger(NormalizePosNr(field.asInteger()));
    } catch (...) {
        // Left set after an exception, the flag would switch off normalizing for every later
        // change.
        g_normalizing = false;
        throw;
    }
    g_normalizing = false;
}

void NormalizeAllPosNr(Table& lines)
{
    if (!lines.isActive() || lines.isEmpty())
        return;
    lines.checkBrowseMode();
    CursorKeeper keep(lines);
    // Rows move in the position index when their number changes: visit them by bookmark.
    QVector<TBookmark> rows;
    rows.reserve(lines.recordCount());
    for (lines.first(); !lines.eof(); lines.next())
        rows << lines.getBookmark();
    Transaction tx(lines.database());
    for (TBookmark mark : rows) {
        if (!lines.gotoBookmark(mark))
            continue;
        const int stored = posNrOf(lines);
        const int normal = NormalizePosNr(stored);
        // Lines already in normal form are not posted, while an empty field is always written.
        if (normal == stored && !lines.fieldByName("S_PosNr")->isNull())
            continue;
        lines.edit();
        lines.fieldByName("S_PosNr")->setAsInteger(normal);
        lines.post();
    }
    tx.commit();
}

int LastMainPosNr(Table& lines)
{
    if (!lines.isActive() || lines.isEmpty())
        return 0;
    CursorKeeper keep(lines);
    lines.last();
    // Integer division cuts the sub-levels: 3,020,000 gives 3,000,000.
    return NormalizePosNr(posNrOf(lines)) / PosNrFirst * PosNrFirst;
}

int StoredLastMainPosNr(const Table& lines, int docId)
{
    Table stored(lines.databaseName(), lines.tableName());
    stored.setIndexName(QStringLiteral("S_IRef"));
    stored.setRange({docId}, {docId});
    stored.open();
    return LastMainPosNr(stored);
}

void RenumberPositions(int from, int start, Table& lines)
{
    if (!lines.isActive() || lines.recordCount() <= 1)
        return;
    lines.checkBrowseMode();
    const int docId = Int(lines, "S_Ref");

    // Ids first: renumbering changes the order of the position index.
    QVector<int> ids;
    {
        Table range(lines.databaseName(), lines.tableName());
        range.setIndexName(QStringLiteral("S_IRef"));
        range.open();
        const int low = NormalizePosNr(from);
        // The block of start sets the upper end: 101 gives 199, hence 1,990,000.
        const int high = from == 0 ? PosNrLast : NormalizePosNr(PosNrBlockEnd(start));
        range.setRange({docId, low}, {docId, high});
        for (range.first(); !range.eof(); range.next())
            ids << Int(range, "S_ID");
    }

    Table byId(lines.databaseName(), lines.tableName());
    byId.open();
    Transaction tx(byId.database());
    int counter = start;
    int number = 0;
    bool shareNumber = false;
    for (int id : ids) {
        if (!byId.findKey({id}))
            continue;
        if (!shareNumber) {
            int candidate = NormalizePosNr(counter);
            // Past the last number of a level (99, 99.99 ...) the count goes on one level deeper.
            if (number > 0 && candidate <= number) {
                const int deeper = PosNrBetween(number, PosNrLast + 1);
                candidate = deeper > 0 ? deeper : number;
            }
            number = candidate;
        }
        byId.edit();
        byId.fieldByName("S_PosNr")->setAsInteger(number);
        byId.post();
        // With start 1, a text line and the item after it both get 1,000,000; the counter advances
        // only after the item, so the next line gets 2,000,000.
        shareNumber = Int(byId, "S_PosArt") == 3;
        if (!shareNumber)
            ++counter;
    }
    tx.commit();
    byId.close();
    lines.refresh();
}
