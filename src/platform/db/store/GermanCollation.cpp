/*
 * Orders text the German way, for UTF-16 strings and for UTF-8 inside SQLite, from one shared
 * weight table. A comparison skips the common prefix, then reads both rests as units: the first
 * differing primary letter decides, failing that the first accent difference, then the first case
 * difference. The full order ends with a code point tie-break, so only identical text compares as
 * 0, while the order without case stops after the accents. Indexes are stored in this order, so
 * changing any weight puts existing ones out of order until they are rebuilt.
 */
#include "platform/db/store/GermanCollation.h"

#include "platform/db/values/Errors.h"

#include <QChar>
#include <QString>

#include <sqlite3.h>

#include <array>
#include <cstring>

namespace
{

// One collation element: the primary letter and the weights of the two tie-break levels.
struct Unit {
    char32_t primary = 0;
    quint8 accent = 0; // 0 = plain letter
    quint8 variant = 0; // 0 = lower case, 1 = ß, 2 = upper case
};

// Weights of one character; a second primary when the character expands (ß -> s s).
struct CharWeight {
    char16_t primary;
    char16_t expansion; // 0 when none
    quint8 accent;
    quint8 variant;
};

constexpr char32_t TableSize = 0x2000; // Latin, Greek, Cyrillic and friends
// One above the highest weight a combining mark can get, 0x036F - 0x02FF = 0x70, so these letters
// sort after every accented form of the same base letter.
constexpr quint8 OtherAccent = 0x71; // letters with a stroke (ø, ł, đ) have no decomposition
constexpr char16_t SharpS = 0x00DF;

// Example: Ä is lowered to ä with variant 2, then splits into a and mark 0x0308, accent 0x0308 -
// 0x02FF = 9, giving {a, 0, 9, 2}. Plain a gives {a, 0, 0, 0}, so the two differ only below the
// primary level.
CharWeight weightFromQt(char16_t c)
{
    const char16_t lower = QChar::toLower(c);
    if (lower == SharpS) // ß and ẞ
        return {u's', u's', 0, quint8(c == SharpS ? 1 : 2)};
    const quint8 variant = lower != c ? 2 : 0;
    char16_t base = lower;
    quint8 accent = 0;
    // Strip canonical accents down to the base letter (ǖ -> ü -> u); the innermost mark decides.
    for (int guard = 0; guard < 4; ++guard) {
        if (QChar::decompositionTag(base) != QChar::Canonical)
            break;
        const QString d = QChar::decomposition(base);
        // A decomposition into a single character carries no mark to weigh, so the letter reached
        // so far stays the primary.
        if (d.size() < 2 || d.at(0).isSurrogate())
            break;
        // Each round overwrites the accent: ǖ first gives 0x0304, accent 5, then ü gives 0x0308,
        // accent 9. So ǖ and ü tie on all three levels and only the code point tie-break separates
        // them.
        const char16_t mark = d.at(1).unicode();
        if (mark >= 0x0300 && mark <= 0x036F)
            accent = quint8(mark - 0x02FF);
        else
            accent = OtherAccent;
        base = QChar::toLower(d.at(0).unicode());
    }
    // Runs after the marks are stripped, so ǿ arrives here as ø and the stroke replaces the weight
    // of its acute.
    switch (base) {
    case 0x00F8: // ø
        return {u'o', 0, OtherAccent, variant};
    case 0x0111: // đ
        return {u'd', 0, OtherAccent, variant};
    case 0x0127: // ħ
        return {u'h', 0, OtherAccent, variant};
    case 0x0142: // ł
        return {u'l', 0, OtherAccent, variant};
    case 0x0167: // ŧ
        return {u't', 0, OtherAccent, variant};
    default:
        break;
    }
    return {base, 0, accent, variant};
}

const std::array<CharWeight, TableSize>& weightTable()
{
    // Built once, on first use; C++ makes the initialization of a local static thread-safe. The
    // range ends far below the surrogates, so each index is a whole character.
    static const auto table = [] {
        std::array<CharWeight, TableSize> t{};
        for (char32_t c = 0; c < TableSize; ++c)
            t[c] = weightFromQt(char16_t(c));
        return t;
    }();
    return table;
}

struct Utf16Source {
    const char16_t* p;
    const char16_t* end;

    bool next(char32_t& c)
    {
        if (p == end)
            return false;
        c = *p++;
        // A surrogate without its partner is passed on as its own value, so malformed text still
        // compares.
        if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p))
            c = QChar::surrogateToUcs4(char16_t(c), *p++);
        return true;
    }
};

// Example: ü is C3 BC; 0xC3 & 0x1F = 3, and 3 << 6 | 0x3C = 0xFC. When a sequence is cut short or
// broken, only its lead byte is consumed and the bytes after it are read afresh.
struct Utf8Source {
    const unsigned char* p;
    const unsigned char* end;

    bool next(char32_t& c)
    {
        if (p == end)
            return false;
        const unsigned char b = *p++;
        if (b < 0x80) {
            c = b;
            return true;
        }
        int extra = 0;
        if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            c = 0xDC00 + b; // stray byte: a fixed stand-in keeps the order total
            return true;
        }
        if (end - p < extra) {
            c = 0xDC00 + b;
            return true;
        }
        for (int i = 0; i < extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                c = 0xDC00 + b;
                return true;
            }
        }
        for (int i = 0; i < extra; ++i)
            c = (c << 6) | (*p++ & 0x3F);
        return true;
    }
};

// Turns characters into units, holding back the second one of an expansion for the next call. ß
// becomes two s units of variant 1, so the full order is ss (0), ß (1), SS (2), while without case
// all three are equal.
template <class Source> struct UnitStream {
    Source src;
    const CharWeight* table;
    Unit pending{};
    bool hasPending = false;

    bool next(Unit& u)
    {
        if (hasPending) {
            hasPending = false;
            u = pending;
            return true;
        }
        char32_t c;
        if (!src.next(c))
            return false;
        if (c < TableSize) {
            const CharWeight& w = table[c];
            u = {w.primary, w.accent, w.variant};
            if (w.expansion) {
                pending = {w.expansion, w.accent, w.variant};
                hasPending = true;
            }
        } else {
            // Characters beyond the table have no accent level; their lower case form is the
            // primary.
            const char32_t lower = QChar::toLower(c);
            u = {lower, 0, quint8(lower != c ? 2 : 0)};
        }
        return true;
    }
};

enum class Depth { IgnoreCase, Full };

// Compares unit streams level by level. Returns 0 on a tie of every level consulted; the caller
// adds the code point tie-break for Depth::Full.
template <class SourceA, class SourceB> int compareUnits(SourceA a, SourceB b, Depth depth)
{
    const CharWeight* table = weightTable().data();
    // Lower levels are only remembered, because a later primary outranks them: in "äb" against
    // "ac" the accent says 1, but b before c returns -1.
    int accentDiff = 0;
    int variantDiff = 0;
    // ASCII runs first: one unit per character, no accents, no expansions.
    while (a.p != a.end && b.p != b.end) {
        const char32_t ca = *a.p;
        const char32_t cb = *b.p;
        // Below 0x80 a UTF-8 byte and a UTF-16 unit are each a whole character, so stopping here
        // leaves both pointers at a character start. A case difference found so far carries over
        // into the loop below.
        if (ca >= 0x80 || cb >= 0x80)
            break;
        const CharWeight& wa = table[ca];
        const CharWeight& wb = table[cb];
        if (wa.primary != wb.primary)
            return wa.primary < wb.primary ? -1 : 1;
        if (!variantDiff && wa.variant != wb.variant)
            variantDiff = wa.variant < wb.variant ? -1 : 1;
        ++a.p;
        ++b.p;
    }
    UnitStream<SourceA> sa{a, table};
    UnitStream<SourceB> sb{b, table};
    for (;;) {
        Unit ua, ub;
        const bool hasA = sa.next(ua);
        const bool hasB = sb.next(ub);
        // Running out of units counts before accents and case: "ä" sorts before "ab" although its
        // accent is heavier.
        if (!hasA || !hasB) {
            if (hasA)
                return 1;
            if (hasB)
                return -1;
            break;
        }
        if (ua.primary != ub.primary)
            return ua.primary < ub.primary ? -1 : 1;
        if (!accentDiff && ua.accent != ub.accent)
            accentDiff = ua.accent < ub.accent ? -1 : 1;
        if (!variantDiff && ua.variant != ub.variant)
            variantDiff = ua.variant < ub.variant ? -1 : 1;
    }
    if (accentDiff)
        return accentDiff;
    return depth == Depth::Full ? variantDiff : 0;
}

// Length of the common prefix, moved back to the start of a character. Equal characters give
// equal units, so skipping them changes no level.
qsizetype commonPrefix16(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    // Two pairs may share their high surrogate, as D83D DE00 and D83D DE01 do; starting at index 1
    // would compare halves, so the start returns to 0.
    if (i > 0 && i < a.size() && a[i].isLowSurrogate())
        --i;
    else if (i > 0 && i < b.size() && b[i].isLowSurrogate())
        --i;
    return i;
}

Utf16Source source16(QStringView s, qsizetype from)
{
    const auto* d = reinterpret_cast<const char16_t*>(s.utf16());
    return {d + from, d + s.size()};
}

int compare16(QStringView a, QStringView b, Depth depth)
{
    const qsizetype start = commonPrefix16(a, b);
    if (start == a.size() && start == b.size())
        return 0;
    const int r = compareUnits(source16(a, start), source16(b, start), depth);
    if (r || depth != Depth::Full)
        return r;
    // Code point order, like the byte order of UTF-8.
    Utf16Source ra = source16(a, start);
    Utf16Source rb = source16(b, start);
    // Decoding matters here: by raw UTF-16 units, characters from U+10000 up would sort before
    // U+E000 to U+FFFF, and the result would differ from the byte comparison in compare8.
    for (;;) {
        char32_t ca, cb;
        const bool hasA = ra.next(ca);
        const bool hasB = rb.next(cb);
        if (!hasA || !hasB)
            return hasA ? 1 : (hasB ? -1 : 0);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
}

// SQLite passes lengths in bytes and need not terminate the text, so everything below works with
// lengths.
int sqliteCollate(void*, int lenA, const void* a, int lenB, const void* b)
{
    return GermanCompareUtf8(static_cast<const char*>(a), lenA, static_cast<const char*>(b), lenB);
}

} // namespace

int GermanCompare(QStringView a, QStringView b)
{
    return compare16(a, b, Depth::Full);
}

// A result of 0 does not mean identical text: "Straße" and "STRASSE" tie, whereas "a" and "ä" do
// not.
int GermanCompareIgnoreCase(QStringView a, QStringView b)
{
    return compare16(a, b, Depth::IgnoreCase);
}

bool GermanEqualsIgnoreCase(QStringView a, QStringView b)
{
    return compare16(a, b, Depth::IgnoreCase) == 0;
}

// Matches unit by unit, not character by character: the prefix "s" or "ss" fits "ß", but "a" does
// not fit "ä". The prefix is asked first, so an empty one fits any text.
bool GermanStartsWithIgnoreCase(QStringView text, QStringView prefix)
{
    UnitStream<Utf16Source> st{source16(text, 0), weightTable().data()};
    UnitStream<Utf16Source> sp{source16(prefix, 0), weightTable().data()};
    for (;;) {
        Unit up, ut;
        if (!sp.next(up))
            return true;
        if (!st.next(ut))
            return false;
        if (up.primary != ut.primary || up.accent != ut.accent)
            return false;
    }
}

namespace
{

int compare8(const char* a, int lenA, const char* b, int lenB, Depth depth)
{
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    const int n = std::min(lenA, lenB);
    int start = 0;
    while (start < n && ua[start] == ub[start])
        ++start;
    if (start == lenA && start == lenB)
        return 0;
    // ä (C3 A4) and ö (C3 B6) share their first byte; the start moves back from the continuation
    // bytes to C3 so that both decode whole.
    while (start > 0
        && ((start < lenA && (ua[start] & 0xC0) == 0x80) || (start < lenB && (ub[start] & 0xC0) == 0x80)))
        --start;
    const int r = compareUnits(Utf8Source{ua + start, ua + lenA}, Utf8Source{ub + start, ub + lenB}, depth);
    if (r || depth != Depth::Full)
        return r;
    // UTF-8 bytes sort in code point order, so no decoding is needed for the tie-break.
    const int m = std::memcmp(ua + start, ub + start, size_t(n - start));
    if (m)
        return m < 0 ? -1 : 1;
    return lenA < lenB ? -1 : (lenA > lenB ? 1 : 0);
}

} // namespace

int GermanCompareUtf8(const char* a, int lenA, const char* b, int lenB)
{
    return compare8(a, lenA, b, lenB, Depth::Full);
}

int GermanCompareIgnoreCaseUtf8(const char* a, int lenA, const char* b, int lenB)
{
    return compare8(a, lenA, b, lenB, Depth::IgnoreCase);
}

// SQLite keeps collations per connection, so each one needs this call before it runs a statement
// that sorts by this order or uses an index built on it.
void RegisterGermanCollation(sqlite3* db)
{
    weightTable(); // build the table before the first comparison, not inside a statement
    const int rc
        = sqlite3_create_collation_v2(db, GermanCollationName, SQLITE_UTF8, nullptr, sqliteCollate, nullptr);
    if (rc != SQLITE_OK)
        throw EDatabaseError(QStringLiteral("Die Sortierfolge „DE“ kann nicht angemeldet werden: %1")
                                 .arg(QString::fromUtf8(sqlite3_errstr(rc))),
            DbErrorCode::General);
}
