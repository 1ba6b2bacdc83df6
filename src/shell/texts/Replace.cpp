/*
 * Fills "@" placeholders in plain texts, documents and RTF. Both ways of filling end in fill(),
 * which reads the offset and mask behind a name, formats the value and replaces the whole.
 * fillEach() takes a fixed set of names and fills the first place of each, while fillTaglistLine()
 * walks a line from left to right until it meets an unknown name. The Expand functions for texts
 * and documents wrap their input in a PlaceholderText, whose value marks keep later searches out
 * of what was written. ExpandRtf() goes through a temporary QTextDocument, which the function
 * passed to it fills.
 */
#include "shell/texts/Replace.h"

#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "shell/texts/PlaceholderFormat.h"
#include "shell/texts/PlaceholderText.h"
#include "shell/texts/RtfLayer.h"

#include <QTextDocument>

#include <vector>

namespace
{

struct Entry {
    // Must be in capitals, since find() compares it with the upper-cased copy of the text.
    QString name;
    PlaceholderValue value;
    bool scanValue = false; // the value is a template of its own (the payment terms)
};

PlaceholderValue integerValue(qint64 v)
{
    PlaceholderValue value;
    value.kind = PlaceholderKind::Integer;
    value.integer = v;
    return value;
}

PlaceholderValue floatValue(double v)
{
    PlaceholderValue value;
    value.kind = PlaceholderKind::Float;
    value.number = v;
    return value;
}

// Times travel in the same field as dates; only the kind Date makes fill() read a day offset.
PlaceholderValue dateValue(TDateTime v, PlaceholderKind kind = PlaceholderKind::Date)
{
    PlaceholderValue value;
    value.kind = kind;
    value.date = v;
    return value;
}

PlaceholderValue textValue(const QString& v)
{
    PlaceholderValue value;
    value.text = v;
    return value;
}

// What follows a name: a day offset (dates only) and a mask.
struct Suffix {
    int offset = 0;
    QString mask;
    int end = 0; // first position after them
};

// For a date, "+14[dd.mm.]" gives offset 14, mask "dd.mm." and an end behind the bracket. Reading
// stops at limit, where the next written value begins, so that its digits or brackets are not
// taken for a suffix. Without a suffix, end equals pos.
Suffix readSuffix(const PlaceholderText& t, int pos, int end, bool isDate)
{
    const int limit = t.valueStart(pos, end);
    Suffix s;
    int i = pos;
    if (isDate) {
        while (i < limit && (t.at(i).isDigit() || t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            ++i;
        bool ok = false;
        // A run that is no number, such as "5-3", gives offset 0 but is still consumed, as i has
        // already moved past it.
        const int days = t.text().mid(pos, i - pos).trimmed().toInt(&ok);
        s.offset = ok ? days : 0;
    }
    if (i < limit && t.at(i) == QLatin1Char('[')) {
        const int close = int(t.text().indexOf(QLatin1Char(']'), i + 1));
        // Without a closing bracket before limit, the mask takes everything up to limit.
        if (close < 0 || close >= limit) {
            s.mask = t.text().mid(i + 1, limit - i - 1);
            i = limit;
        } else if (close > i + 1) { // "[]" is no mask and stays
            s.mask = t.text().mid(i + 1, close - i - 1);
            i = close + 1;
        }
    }
    s.end = i;
    return s;
}

// How a number fills its place: right-aligned to its mask's width, or unpadded in running text.
enum class NumberWidth { Mask, Unpadded };

// Fills the placeholder whose name of nameLength characters starts at p; an empty result leaves
// that many blanks. Returns the position after the value; end follows the change. usedDate gets
// a date's value after its offset.
int fill(PlaceholderText& t, int p, int nameLength, PlaceholderValue value, int& end, int blanks,
    bool markAsValue, TDateTime* usedDate = nullptr, NumberWidth width = NumberWidth::Mask)
{
    const bool isDate = value.kind == PlaceholderKind::Date;
    const Suffix s = readSuffix(t, p + nameLength, end, isDate);
    if (isDate)
        value.date += s.offset;
    if (usedDate)
        *usedDate = value.date;
    QString out = FormatPlaceholder(value, s.mask);
    const bool number = value.kind == PlaceholderKind::Integer || value.kind == PlaceholderKind::Float;
    // Only leading blanks go: 5 with mask "##" becomes "5", while mask "00" still gives "05".
    if (number && width == NumberWidth::Unpadded) {
        qsizetype lead = 0;
        while (lead < out.size() && out.at(lead) == QLatin1Char(' '))
            ++lead;
        out.remove(0, lead);
    }
    if (out.isEmpty())
        out = QString(blanks, QLatin1Char(' '));
    // Name, offset and mask go together: "@DATUM+14" removes 9 characters, so a date of 10 moves
    // end by 1.
    const int removed = s.end - p;
    t.replace(p, removed, out, markAsValue);
    end += int(out.size()) - removed;
    return p + int(out.size());
}

// The first place of each name, in the set's order. Returns which entries were filled.
std::vector<bool> fillEach(
    PlaceholderText& t, const std::vector<Entry>& entries, NumberWidth width = NumberWidth::Mask)
{
    std::vector<bool> filled(entries.size(), false);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        int end = t.size();
        // Each search starts at 0 again, so the names may stand in any order in the text; a second
        // occurrence of a name stays unfilled.
        const int at = t.find(e.name, 0, end);
        if (at < 0)
            continue;
        // An empty value leaves as many blanks as the name is long. A value with scanValue set is
        // not marked, so later searches find the names inside it.
        fill(t, at, int(e.name.size()), e.value, end, int(e.name.size()), !e.scanValue, nullptr, width);
        filled[i] = true;
    }
    return filled;
}

void fillZahlBed(PlaceholderText& t, int days1, int days2, TDateTime baseDate, double amount, double percent1,
    double percent2, NumberWidth width = NumberWidth::Mask)
{
    // Percentages are in percent: an amount of 1000 at 2 gives 20 for @ZBB1. An offset in the text
    // comes on top of the days: with days1 = 10, "@ZBD1+3" is baseDate + 13.
    fillEach(t,
        {
            {QStringLiteral("@ZBP1"), floatValue(percent1)},
            {QStringLiteral("@ZBP2"), floatValue(percent2)},
            {QStringLiteral("@ZBT1"), integerValue(days1)},
            {QStringLiteral("@ZBT2"), integerValue(days2)},
            {QStringLiteral("@ZBD1"), dateValue(baseDate + days1)},
            {QStringLiteral("@ZBD2"), dateValue(baseDate + days2)},
            {QStringLiteral("@ZBB1"), floatValue(RoundMoney(amount * percent1 / 100))},
            {QStringLiteral("@ZBB2"), floatValue(RoundMoney(amount * percent2 / 100))},
        },
        width);
}

// A letter is running text: its numbers stand without the blanks that right-align them to a mask.
void fillMahn(PlaceholderText& t, const TMahnValues& v)
{
    // @ZAHLBED must stay last: filled.back() below asks for it, and the names above it have been
    // searched by then, so they are not filled inside the terms it brings in.
    const std::vector<bool> filled = fillEach(t,
        {
            {QStringLiteral("@TAGE1"), integerValue(v.tage1)},
            {QStringLiteral("@TAGE2"), integerValue(v.tage2)},
            {QStringLiteral("@TAGENETTO"), integerValue(v.tageNetto)},
            {QStringLiteral("@RGDATUM"), dateValue(v.rgDatum)},
            {QStringLiteral("@FAELLDATUM"), dateValue(v.faellDatum)},
            {QStringLiteral("@RGBETRAG"), floatValue(v.rgBetrag)},
            {QStringLiteral("@ZAHLUNGEN"), floatValue(v.zahlungen)},
            {QStringLiteral("@RESTBETRAG"), floatValue(v.restBetrag)},
            {QStringLiteral("@SKONTO1"), floatValue(v.skonto1)},
            {QStringLiteral("@SKONTO2"), floatValue(v.skonto2)},
            {QStringLiteral("@RGNO"), textValue(v.rgNo)},
            {QStringLiteral("@ZAHLBED"), textValue(v.zahlBed), true},
        },
        NumberWidth::Unpadded);
    // This searches the whole letter, so @ZB names outside the terms can be filled too, but only
    // if @ZAHLBED was found.
    if (filled.back())
        fillZahlBed(t, v.tage1, v.tage2, v.rgDatum, v.rgBetrag, v.skonto1, v.skonto2, NumberWidth::Unpadded);
}

// The state of one line: the weekdays follow the last date placeholder filled.
struct TaglistLine {
    const TTaglistValues& v;
    QString wochtag;
    QString tWochtag;

    bool value(const QString& name, PlaceholderValue& out) const
    {
        // texts and textValues are matched by index, so a new name and its value must go to the
        // same place in both.
        static const QStringList texts = {QStringLiteral("@OMATCH"), QStringLiteral("@ONAME1"),
            QStringLiteral("@ONAME2"), QStringLiteral("@ONAME3"), QStringLiteral("@OSTRASSE"),
            QStringLiteral("@OPLZ"), QStringLiteral("@OORT"), QStringLiteral("@OTELNO"),
            QStringLiteral("@OFAX"), QStringLiteral("@KMATCH"), QStringLiteral("@KNAME1"),
            QStringLiteral("@KNAME2"), QStringLiteral("@KNAME3"), QStringLiteral("@KSTRASSE"),
            QStringLiteral("@KPLZ"), QStringLiteral("@KORT"), QStringLiteral("@KTELNO"),
            QStringLiteral("@KFAX"), QStringLiteral("@WOCHTAG"), QStringLiteral("@TWOCHTAG"),
            QStringLiteral("@TBEZEICH"), QStringLiteral("@TPERSNAME")};
        // Built on each call because it points at this object's own weekdays, whereas the names
        // can be static.
        const QString* textValues[] = {&v.oMatch, &v.oName1, &v.oName2, &v.oName3, &v.oStrasse, &v.oPlz,
            &v.oOrt, &v.oTelNo, &v.oFax, &v.kMatch, &v.kName1, &v.kName2, &v.kName3, &v.kStrasse, &v.kPlz,
            &v.kOrt, &v.kTelNo, &v.kFax, &wochtag, &tWochtag, &v.tBezeich, &v.tPersName};
        const int t = int(texts.indexOf(name));
        if (t >= 0)
            out = textValue(*textValues[t]);
        else if (name == QLatin1String("@ONR"))
            out = integerValue(v.oNr);
        else if (name == QLatin1String("@KNR"))
            out = integerValue(v.kNr);
        else if (name == QLatin1String("@TNR"))
            out = integerValue(v.tNr);
        else if (name == QLatin1String("@DATUM"))
            out = dateValue(v.datum);
        else if (name == QLatin1String("@TDATUM"))
            out = dateValue(v.tDatum);
        else if (name == QLatin1String("@TVONUHR"))
            out = dateValue(v.tVonUhr, PlaceholderKind::Time);
        else if (name == QLatin1String("@TBISUHR"))
            out = dateValue(v.tBisUhr, PlaceholderKind::Time);
        else
            return false;
        return true;
    }
};

// Lower-case letters end a name, so here, unlike in find(), placeholders must be in capitals.
// Digits belong to the name, so an offset needs its sign: "@DATUM+14", not "@DATUM14".
bool isNameChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Fills [from, end) from left to right, each value skipped once written.
void fillTaglistLine(PlaceholderText& t, int from, int& end, const TTaglistValues& values)
{
    // Made anew for each call, so a date on one line of a document does not change the weekdays of
    // the next.
    TaglistLine line{values, values.wochtag, values.tWochtag};
    int i = from;
    while (i < end) {
        const int at = int(t.text().indexOf(QLatin1Char('@'), i));
        if (at < 0 || at >= end)
            return;
        if (t.isValue(at)) {
            i = at + 1;
            continue;
        }
        const int limit = t.valueStart(at + 1, end);
        int e = at + 1;
        while (e < limit && isNameChar(t.at(e)))
            ++e;
        const QString name = t.text().mid(at, e - at);
        PlaceholderValue value;
        if (!line.value(name, value)) {
            // An unknown name is dropped and ends the line.
            t.replace(at, e - at, QString(), false);
            // The caller finds the next line from end, so it must shrink with the text.
            end -= e - at;
            return;
        }
        TDateTime used = NoDate;
        // With 0 blanks an empty value leaves no gap, unlike in fillEach().
        i = fill(t, at, e - at, value, end, 0, true, &used);
        // The weekday is that of the date after its offset: if @DATUM is a Monday, "@DATUM+2
        // @WOCHTAG" names the Wednesday. A @WOCHTAG standing before any @DATUM shows the text
        // given in values.
        if (name == QLatin1String("@DATUM"))
            line.wochtag = WeekdayName(WeekdayMonFirst(used));
        else if (name == QLatin1String("@TDATUM"))
            line.tWochtag = WeekdayName(WeekdayMonFirst(used));
    }
}

} // namespace

QString ExpandZahlBedText(const QString& text, int days1, int days2, TDateTime baseDate, double amount,
    double percent1, double percent2)
{
    PlaceholderText t(text);
    fillZahlBed(t, days1, days2, baseDate, amount, percent1, percent2);
    return t.text();
}

void ExpandMahnText(QString& text, const TMahnValues& values)
{
    PlaceholderText t(text);
    fillMahn(t, values);
    text = t.text();
}

void ExpandTaglistText(QString& text, const TTaglistValues& values)
{
    PlaceholderText t(text);
    // The whole text counts as one line, breaks included, so an unknown name ends the filling for
    // good; ExpandTaglistDocument() goes on with the next line.
    int end = t.size();
    fillTaglistLine(t, 0, end, values);
    text = t.text();
}

void ExpandZahlBedDocument(QTextDocument& document, int days1, int days2, TDateTime baseDate, double amount,
    double percent1, double percent2)
{
    PlaceholderText t(&document);
    fillZahlBed(t, days1, days2, baseDate, amount, percent1, percent2);
}

void ExpandMahnDocument(QTextDocument& document, const TMahnValues& values)
{
    PlaceholderText t(&document);
    fillMahn(t, values);
}

void ExpandTaglistDocument(QTextDocument& document, const TTaglistValues& values)
{
    PlaceholderText t(&document);
    for (int from = 0; from <= t.size();) {
        int end = t.lineEnd(from);
        fillTaglistLine(t, from, end, values);
        // Steps over the separator. The last line ends at size(), so from becomes size() + 1 and
        // the loop stops.
        from = end + 1;
    }
}

// If reading fails, rtf stays as it was. fill must hold a callable and have closed its edits when
// it returns, because the document is written out right after; the Expand functions for documents
// do so when their PlaceholderText is destroyed. On success rtf is rewritten even if no
// placeholder was found.
bool ExpandRtf(QByteArray& rtf, const std::function<void(QTextDocument&)>& fill, QString* error)
{
    QTextDocument document;
    if (!RtfLayer().ReadRtf(rtf, document, error))
        return false;
    fill(document);
    rtf = RtfLayer().WriteRtf(document);
    return true;
}
