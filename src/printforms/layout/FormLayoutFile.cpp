/*
 * Turns a layout document into the text of a layout file and applies such text to an existing
 * document. Both directions share one table of key names and one list of keys per component class:
 * the writer takes its line order from the list, the reader uses it to decide where a control's
 * block ends. Reading walks the lines once, remembers the last band met and changes only controls
 * that the document already holds. The document must therefore be filled from the report before it
 * is read into, except when only the options are wanted.
 */
#include "printforms/layout/FormLayoutFile.h"

#include "backup/BackupContainer.h"
#include "core/base/Common.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace
{

// Used in both directions: 10 mm become 38 pixels, and 38 pixels become 10 mm again.
constexpr double kPixelsPerMm = 3.8;

// The position is the numeric value of FrameStyle: reading casts the index to the enum and writing
// indexes by it. Reordering the names would change the meaning of existing files.
const char* const kFrameStyles[]
    = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"};
// Indexed by the numeric value of ReportAlignment when writing; readAlignment tests the first two
// by position.
const char* const kAlignments[] = {"taLeftJustify", "taRightJustify", "taCenter"};
// Position i stands for bit 1 << i of the font style: Bold 1, Italic 2, Underline 4, StrikeOut 8.
const char* const kFontStyles[] = {"Bold", "Italic", "Underline", "StrikeOut"};
// In the order of LayoutMargin, whose values index both this list and marginsMm.
const char* const kMarginKeys[] = {"FormBorderleft", "FormBordertop", "FormBorderright", "FormBorderbottom"};

// The keys of a class after the common ones (Enabled, Height, Width, Left, Top), in file order.
enum class Key {
    Color,
    Caption,
    Mask,
    Alignment,
    FontName,
    FontSize,
    FontStyle,
    FontColor,
    FrameColor,
    DrawBottom,
    DrawLeft,
    DrawRight,
    DrawTop,
    FrameStyle,
    FrameLineWidth,
    Transparent,
    Center,
    Stretch,
    // The five keys from here on belong to every class and are added by the writer and by
    // keyOfClass, so classKeys leaves them out. Their place in the enum has no influence on the
    // file order.
    Enabled,
    Height,
    Width,
    Left,
    Top,
};

struct KeyName {
    Key key;
    const char* name;
};
// The spelling here is what the writer puts into the file; the reader compares in upper case. A
// new Key needs an entry here, or it would be written with an empty name.
constexpr KeyName kKeyNames[] = {{Key::Color, "Color"}, {Key::Caption, "Caption"}, {Key::Mask, "MASK"},
    {Key::Alignment, "Alignment"}, {Key::FontName, "FontName"}, {Key::FontSize, "FontSize"},
    {Key::FontStyle, "FontStyle"}, {Key::FontColor, "FontColor"}, {Key::FrameColor, "FrameColor"},
    {Key::DrawBottom, "DrawBottom"}, {Key::DrawLeft, "DrawLeft"}, {Key::DrawRight, "DrawRight"},
    {Key::DrawTop, "DrawTop"}, {Key::FrameStyle, "FrameStyle"}, {Key::FrameLineWidth, "FrameLineWidth"},
    {Key::Transparent, "Transparent"}, {Key::Center, "Center"}, {Key::Stretch, "Stretch"},
    {Key::Enabled, "Enabled"}, {Key::Height, "Height"}, {Key::Width, "Width"}, {Key::Left, "Left"},
    {Key::Top, "Top"}};

const char* nameOf(Key key)
{
    for (const KeyName& k : kKeyNames)
        if (k.key == key)
            return k.name;
    return "";
}

#define FRAME_KEYS                                                                                           \
    Key::FrameColor, Key::DrawBottom, Key::DrawLeft, Key::DrawRight, Key::DrawTop, Key::FrameStyle,          \
        Key::FrameLineWidth
#define FONT_KEYS Key::FontName, Key::FontSize, Key::FontStyle, Key::FontColor

// The order of each list is the order of the lines in the file. The lists also act as a filter
// when reading: a key missing here ends the control's block, so adding or removing one changes how
// existing files are read.
QVector<Key> classKeys(ComponentClass cls)
{
    switch (cls) {
    case ComponentClass::Band:
    case ComponentClass::ChildBand:
    case ComponentClass::GroupBand:
    case ComponentClass::SubDetailBand:
        return {FRAME_KEYS};
    case ComponentClass::Label:
        return {Key::Color, Key::Caption, Key::Alignment, FONT_KEYS, FRAME_KEYS, Key::Transparent};
    case ComponentClass::DBText:
        return {Key::Color, Key::Mask, Key::Alignment, FONT_KEYS, FRAME_KEYS, Key::Transparent};
    case ComponentClass::DBRichText:
    case ComponentClass::RichText:
        return {Key::Color, FONT_KEYS, FRAME_KEYS};
    case ComponentClass::Image:
        return {FRAME_KEYS, Key::Center, Key::Stretch};
    case ComponentClass::SysData:
    case ComponentClass::Expr:
        return {Key::Color, Key::Alignment, FONT_KEYS, FRAME_KEYS, Key::Transparent};
    case ComponentClass::Memo:
    case ComponentClass::Shape:
        // The empty list makes the reader pass over memos and shapes, while the writer still gives
        // them the five common keys.
        break;
    }
    return {};
}

#undef FRAME_KEYS
#undef FONT_KEYS

// Blanks around the word and its case do not matter. Any other text, such as "1" or an empty
// value, is false.
bool readBool(const QString& value)
{
    return TrimText(value).toUpper() == QLatin1String("TRUE");
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Style 3 gives "[Bold,Italic]" and style 0 gives "[]". Bits above the fourth are not written.
QString fontStyleText(int style)
{
    QStringList names;
    for (int i = 0; i < 4; ++i)
        if (style & (1 << i))
            names << QLatin1String(kFontStyles[i]);
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Searches for each name anywhere in the value, so brackets, separators and order play no part:
// "[Bold,StrikeOut]" gives 1 | 8 = 9. Unknown names are ignored.
int readFontStyle(const QString& value)
{
    const QString upper = value.toUpper();
    int style = 0;
    for (int i = 0; i < 4; ++i)
        if (upper.contains(QString::fromLatin1(kFontStyles[i]).toUpper()))
            style |= 1 << i;
    return style;
}

// An unknown or empty name gives psSolid, the same fallback that valueText uses for a number out
// of range.
FrameStyle readFrameStyle(const QString& value)
{
    const QString v = TrimText(value);
    for (int i = 0; i < 7; ++i)
        if (v.compare(QLatin1String(kFrameStyles[i]), Qt::CaseInsensitive) == 0)
            return FrameStyle(i);
    return FrameStyle::psSolid;
}

// Anything other than the first two names, an empty value included, counts as centred.
ReportAlignment readAlignment(const QString& value)
{
    if (value.compare(QLatin1String(kAlignments[0]), Qt::CaseInsensitive) == 0)
        return ReportAlignment::taLeftJustify;
    if (value.compare(QLatin1String(kAlignments[1]), Qt::CaseInsensitive) == 0)
        return ReportAlignment::taRightJustify;
    return ReportAlignment::taCenter;
}

// The counterpart of applyValue: each key must use the same field and the same text form in both,
// or a file read back would differ from what was written.
QString valueText(const LayoutControl& c, Key key)
{
    switch (key) {
    case Key::Color:
        return QString::number(c.color);
    case Key::Caption:
        return c.caption;
    case Key::Mask:
        return c.mask;
    case Key::Alignment:
        // Clamped to the nearest valid index, so a value of 5 is written as "taCenter" and the
        // array is not read past its end.
        return QLatin1String(kAlignments[std::clamp(int(c.alignment), 0, 2)]);
    case Key::FontName:
        return c.font.name;
    case Key::FontSize:
        return QString::number(c.font.size);
    case Key::FontStyle:
        return fontStyleText(c.font.style);
    case Key::FontColor:
        return QString::number(c.font.color);
    case Key::FrameColor:
        return QString::number(c.frame.color);
    case Key::DrawBottom:
        return boolText(c.frame.drawBottom);
    case Key::DrawLeft:
        return boolText(c.frame.drawLeft);
    case Key::DrawRight:
        return boolText(c.frame.drawRight);
    case Key::DrawTop:
        return boolText(c.frame.drawTop);
    case Key::FrameStyle: {
        const int style = int(c.frame.style);
        // Unlike the alignment, a style out of range goes to the first name and not to the
        // nearest: 9 is written as "psSolid".
        return QLatin1String(kFrameStyles[style >= 0 && style <= 6 ? style : 0]);
    }
    case Key::FrameLineWidth:
        return QString::number(c.frame.lineWidth);
    case Key::Transparent:
        return boolText(c.transparent);
    case Key::Center:
        return boolText(c.center);
    case Key::Stretch:
        return boolText(c.stretch);
    case Key::Enabled:
        return boolText(c.enabled);
    case Key::Height:
        return QString::number(c.height);
    case Key::Width:
        return QString::number(c.width);
    case Key::Left:
        return QString::number(c.left);
    case Key::Top:
        return QString::number(c.top);
    }
    return {};
}

// Overwrites one field, so a key that occurs twice in a block ends with its last value. Caption,
// mask and font name are taken exactly as they stand, blanks included.
void applyValue(LayoutControl& c, Key key, const QString& value)
{
    switch (key) {
    case Key::Color:
        c.color = StrToIntZero(value);
        break;
    case Key::Caption:
        c.caption = value;
        break;
    case Key::Mask:
        c.mask = value;
        break;
    case Key::Alignment:
        c.alignment = readAlignment(value);
        break;
    case Key::FontName:
        c.font.name = value;
        break;
    case Key::FontSize:
        c.font.size = StrToIntZero(value);
        break;
    case Key::FontStyle:
        c.font.style = readFontStyle(value);
        break;
    case Key::FontColor:
        c.font.color = StrToIntZero(value);
        break;
    case Key::FrameColor:
        c.frame.color = StrToIntZero(value);
        break;
    case Key::DrawBottom:
        c.frame.drawBottom = readBool(value);
        break;
    case Key::DrawLeft:
        c.frame.drawLeft = readBool(value);
        break;
    case Key::DrawRight:
        c.frame.drawRight = readBool(value);
        break;
    case Key::DrawTop:
        c.frame.drawTop = readBool(value);
        break;
    case Key::FrameStyle:
        c.frame.style = readFrameStyle(value);
        break;
    case Key::FrameLineWidth:
        c.frame.lineWidth = StrToIntZero(value);
        break;
    case Key::Transparent:
        c.transparent = readBool(value);
        break;
    case Key::Center:
        c.center = readBool(value);
        break;
    case Key::Stretch:
        c.stretch = readBool(value);
        break;
    case Key::Enabled:
        c.enabled = readBool(value);
        break;
    case Key::Height:
        c.height = StrToIntZero(value);
        break;
    case Key::Width:
        c.width = StrToIntZero(value);
        break;
    case Key::Left:
        c.left = StrToIntZero(value);
        break;
    case Key::Top:
        c.top = StrToIntZero(value);
        break;
    }
}

// The key of a class that an upper-case file key names; false when the class has none.
bool keyOfClass(ComponentClass cls, const QString& upperKey, Key& key)
{
    QVector<Key> keys = classKeys(cls);
    // The common keys are valid for every class. Because they are added here, callers must exclude
    // memos and shapes themselves, as ReadFormLayout does.
    keys << Key::Enabled << Key::Height << Key::Width << Key::Left << Key::Top;
    for (Key k : keys) {
        if (QString::fromLatin1(nameOf(k)).toUpper() == upperKey) {
            key = k;
            return true;
        }
    }
    return false;
}

// Cuts at the first "=" only: "Caption=A=B" gives "CAPTION" and "A=B". A line without "=" becomes
// the key as a whole with an empty value, which is how the line with a control's name is
// recognised.
void splitLine(const QString& line, QString& upperKey, QString& value)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    upperKey = (eq < 0 ? line : line.left(eq)).toUpper();
    value = eq < 0 ? QString() : line.mid(eq + 1);
}

void readOptions(LayoutOptions& options, QString line)
{
    // A closing ";" makes the last item count. "OPTIONS:PRINDEX=2;OBINFIRST=1" then splits into
    // two items and an empty rest, and only the rest is dropped.
    if (!line.endsWith(QLatin1Char(';')))
        line += QLatin1Char(';');
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    const QStringList items = line.mid(colon + 1).split(QLatin1Char(';'));
    // The text after the last ";" is no item.
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        const QString& item = items.at(i);
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        // Items without "=" and unknown names are skipped. An option that is not named keeps the
        // value it had on entry.
        if (eq < 0)
            continue;
        const QString name = item.left(eq).toUpper();
        const int value = StrToIntZero(item.mid(eq + 1));
        if (name == QLatin1String("PRINDEX"))
            options.printerIndex = value;
        else if (name == QLatin1String("OBINFIRST"))
            options.firstBin = value;
        else if (name == QLatin1String("OBINNEXT"))
            options.nextBin = value;
    }
}

} // namespace

// Must name the same classes as the band case in classKeys, as the reader uses this test to decide
// which control holds the elements that follow.
bool IsBandClass(ComponentClass cls)
{
    return cls == ComponentClass::Band || cls == ComponentClass::ChildBand || cls == ComponentClass::GroupBand
        || cls == ComponentClass::SubDetailBand;
}

// Returns the first match or null. The pointer leads into the vector, so it holds only until
// controls is changed in size or replaced.
LayoutControl* FormLayoutDocument::findControl(const QString& name)
{
    for (LayoutControl& c : controls)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

int MmToLayoutPixels(double mm)
{
    // The current rounding mode (to nearest) puts halves on the even number.
    return int(std::nearbyint(mm * kPixelsPerMm));
}

// The way there and back is not exact, because pixels are whole: 12.3 mm give 46.74, so 47 pixels,
// which read back as about 12.37 mm.
double LayoutPixelsToMm(int pixels)
{
    return pixels / kPixelsPerMm;
}

QByteArray WriteFormLayout(const FormLayoutDocument& layout)
{
    QString out;
    const auto line = [&out](const QString& text) {
        out += text;
        out += QLatin1String("\r\n");
    };
    line(QStringLiteral("OPTIONS:PRINDEX=%1;OBINFIRST=%2;OBINNEXT=%3;")
             .arg(layout.options.printerIndex)
             .arg(layout.options.firstBin)
             .arg(layout.options.nextBin));
    for (int m = MarginLeft; m <= MarginBottom; ++m)
        line(QLatin1String(kMarginKeys[m]) + QLatin1Char('=')
            + QString::number(MmToLayoutPixels(layout.marginsMm[std::size_t(m)])));
    line(QStringLiteral("FRMTITLE:") + layout.title);
    for (const LayoutControl& c : layout.controls) {
        // Only the plain Band class gets this rule. To the reader it is a line with an empty key.
        if (c.cls == ComponentClass::Band)
            line(QString(50, QLatin1Char('=')));
        line(c.name);
        if (!c.parent.isEmpty())
            line(QStringLiteral("Parent=") + c.parent);
        // The common keys come first and the class's own after them. The reader accepts them in
        // any order within the block.
        QVector<Key> keys{Key::Enabled, Key::Height, Key::Width, Key::Left, Key::Top};
        keys += classKeys(c.cls);
        for (Key k : keys)
            line(QLatin1String(nameOf(k)) + QLatin1Char('=') + valueText(c, k));
        // More than decoration: the dashes are no key of any class, so they end the block when it
        // is read. The reader uses up that line, and without the dashes it would swallow the name
        // of the next control.
        line(QString(40, QLatin1Char('-')));
    }
    return ToAnsiName(out);
}

void ReadFormLayout(FormLayoutDocument& layout, const QByteArray& content)
{
    // Options do not carry over from the document: what the file does not name falls back to -1, 0
    // and 0. Margins and controls, in contrast, keep their values.
    layout.options = LayoutOptions{};
    const QStringList lines = SplitTextLines(FromAnsiName(content));
    QString currentBand;
    bool haveBand = false;
    QString key;
    QString value;
    qsizetype i = 0;
    while (i < lines.size()) {
        splitLine(lines.at(i), key, value);
        // Margin and option lines are tested before control names, by a part of the key. A key
        // that contains the word but matches none of the four margins is skipped.
        if (key.contains(QLatin1String("FORMBORDER"))) {
            for (int m = MarginLeft; m <= MarginBottom; ++m)
                if (key == QString::fromLatin1(kMarginKeys[m]).toUpper())
                    layout.marginsMm[std::size_t(m)] = LayoutPixelsToMm(StrToIntZero(value));
            ++i;
            continue;
        }
        if (key.contains(QLatin1String("OPTIONS"))) {
            // Needs the whole line, because splitLine has already cut at the first "=", in the
            // middle of the first option.
            readOptions(layout.options, lines.at(i));
            ++i;
            continue;
        }
        LayoutControl* control = layout.findControl(key);
        ++i;
        // Titles, rules and unknown names end here. For a memo, a shape or an unknown control only
        // the name line is skipped; the lines of its block then pass through this loop one by one,
        // each tried as a name.
        if (!control || classKeys(control->cls).isEmpty())
            continue;
        if (IsBandClass(control->cls)) {
            // Bands hang on the report whatever the file says, and each one becomes the holder of
            // the elements after it.
            control->parent = layout.reportName;
            currentBand = control->name;
            haveBand = true;
        } else {
            // The holder follows from the position in the file, not from the "Parent=" line. An
            // element listed before the first band loses its band, which is why the writing side
            // lists each element behind its own.
            control->parent = haveBand ? currentBand : QString();
        }
        // The block runs to the first line whose key is not the class's; that line is used up.
        while (i < lines.size()) {
            splitLine(lines.at(i), key, value);
            ++i;
            Key k;
            // Passed over without ending the block, since it stands between the name and the keys
            // and is in no class's list.
            if (key == QLatin1String("PARENT"))
                continue;
            if (!keyOfClass(control->cls, key, k))
                break;
            applyValue(*control, k, value);
        }
    }
}

// The prefix is compared in upper case, but the title is cut from the untouched line. The first
// matching line wins, wherever it stands.
QString FormLayoutTitle(const QByteArray& content)
{
    const QString prefix = QStringLiteral("FRMTITLE:");
    for (const QString& line : SplitTextLines(FromAnsiName(content)))
        if (UpperText(line).startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}
