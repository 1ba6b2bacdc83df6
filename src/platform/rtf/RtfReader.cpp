/*
 * Reads RTF, or plain text when the RTF signature is missing, into a QTextDocument. The parser
 * pulls tokens and keeps a stack of group states: an opening brace copies the top state, control
 * words change it, and a closing brace drops it, which brings back the formatting around the
 * group. The destination in the top state decides whether bytes feed the font table, the colour
 * table or the document, whose text goes through RtfDocumentBuilder. Input that breaks off keeps
 * what was read so far, and the caller gets false.
 */
#include "platform/rtf/RtfReader.h"

#include "platform/rtf/Codepage1252.h"
#include "platform/rtf/RtfDocumentBuilder.h"
#include "platform/rtf/RtfFormatState.h"
#include "platform/rtf/RtfTokenizer.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

namespace
{

// Deeper groups share their parent's state: a hostile nesting costs no memory.
constexpr size_t kMaxDepth = 512;
// Per paragraph state; further stops are ignored.
constexpr int kMaxTabs = 64;
// Counted for the font table and the colour table separately; further entries are ignored.
constexpr int kMaxTableEntries = 4096;
constexpr int kMaxFontName = 256;
constexpr int kMaxTwips = 31680; // 22 inches
constexpr int kMaxHalfPoints = 3276;

// Destinations whose content is never text of the document.
constexpr std::string_view kSkippedDestinations[] = {"annotation", "atnauthor", "atnid", "bkmkend",
    "bkmkstart", "colorschememapping", "datastore", "docvar", "fldinst", "filetbl", "footer", "footerf",
    "footerl", "footerr", "footnote", "ftncn", "ftnsep", "ftnsepc", "generator", "header", "headerf",
    "headerl", "headerr", "info", "latentstyles", "listoverridetable", "listtable", "mmathPr", "nonshppict",
    "object", "objdata", "pgdsctbl", "pict", "pn", "private", "revtbl", "rsidtbl", "rxe", "shp", "shpinst",
    "stylesheet", "tc", "template", "themedata", "txe", "userprops", "xe", "xmlnstbl"};

bool isSkippedDestination(QByteArrayView word)
{
    const std::string_view w(word.data(), size_t(word.size()));
    return std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), w)
        != std::end(kSkippedDestinations);
}

// Where the bytes of a group go. Skipped destinations need no value here, since skipGroup()
// consumes them at once.
enum class Destination { Text, FontTable, ColorTable };

struct GroupState {
    RtfCharState chr;
    RtfParaState para;
    Destination dest = Destination::Text;
    int uc = 1; // characters that stand in for the next \uN
};

// Looks past a UTF-8 byte order mark and leading blanks. Empty or blank input leaves i at the end,
// where the view is empty and the answer is false.
bool startsAsRtf(const QByteArray& data)
{
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return QByteArrayView(data).sliced(i).startsWith("{\\rtf");
}

// Control characters, and the characters a document uses for its own frames and objects.
bool isDroppedChar(QChar c)
{
    // Tab is the one character below 0x20 that passes. U+2028 has to pass as well, because \line
    // sends it through character().
    const char16_t u = c.unicode();
    return (u < 0x20 && u != '\t') || u == 0x7F || u == QChar::ObjectReplacementCharacter || u == 0xFDD0
        || u == 0xFDD1;
}

int clampTwips(int value)
{
    return qBound(-kMaxTwips, value, kMaxTwips);
}

// Nesting lives in stack_ and sharedDepth_, not in recursive calls, so deep input does not use up
// the call stack. One parser reads one input once, and the document has to outlive it.
class RtfParser
{
public:
    RtfParser(const QByteArray& data, QTextDocument& doc)
        : tokens_(data)
        , builder_(doc)
    {
    }

    // False when the input ends inside an open group.
    bool run();

private:
    // From the start of run() there is at least one entry, as closeGroup() refuses to pop the
    // last. The reference goes stale when a group opens or closes.
    GroupState& state() { return stack_.back(); }
    void openGroup();
    // False when the outermost group closed.
    bool closeGroup();
    void skipGroup();
    void controlWord(const RtfTokenizer::Token& t);
    void controlSymbol(char symbol);
    void text(QByteArrayView bytes);
    void character(QChar c);
    bool consumeSkipped();
    void fontTableText(QByteArrayView bytes);
    void colorTableText(QByteArrayView bytes);
    void addTab(int twips);

    RtfTokenizer tokens_;
    RtfDocumentBuilder builder_;
    std::vector<GroupState> stack_;
    size_t sharedDepth_ = 0; // groups beyond kMaxDepth
    int skip_ = 0; // stand-in characters of a \uN still to skip
    // Font table entry being read.
    int fontIndex_ = -1;
    QString fontName_;
    bool fontNameDone_ = false;
    // Colour table entry being read.
    int red_ = -1, green_ = -1, blue_ = -1;
    // A member so that text() reuses its capacity from one token to the next.
    QString textBuffer_;
};

// Hands each token to its handler. Both exits call finish() with the state then in force, so the
// last run is inserted even when the input breaks off.
bool RtfParser::run()
{
    stack_.reserve(64);
    stack_.push_back(GroupState{});
    bool sawRoot = false;
    for (;;) {
        const RtfTokenizer::Token t = tokens_.next();
        switch (t.kind) {
        case RtfTokenizer::End:
            builder_.finish(state().para, state().chr);
            return false;
        case RtfTokenizer::GroupOpen:
            if (!sawRoot) {
                sawRoot = true; // the document group itself holds the base state
                break;
            }
            openGroup();
            break;
        case RtfTokenizer::GroupClose:
            if (!closeGroup()) {
                builder_.finish(state().para, state().chr);
                return true;
            }
            break;
        case RtfTokenizer::ControlWord:
            if (!consumeSkipped())
                controlWord(t);
            break;
        case RtfTokenizer::ControlSymbol:
            if (!consumeSkipped())
                controlSymbol(t.symbol);
            break;
        case RtfTokenizer::HexByte:
            if (consumeSkipped())
                break;
            // Hex bytes can be part of a font name; in the colour table they are dropped.
            if (state().dest == Destination::FontTable) {
                const char b = char(t.byte);
                fontTableText(QByteArrayView(&b, 1));
            } else if (state().dest == Destination::Text) {
                character(Cp1252ToUnicode(t.byte));
            }
            break;
        case RtfTokenizer::Text:
            text(t.word);
            break;
        }
    }
}

void RtfParser::openGroup()
{
    skip_ = 0;
    if (stack_.size() >= kMaxDepth) {
        ++sharedDepth_;
        return;
    }
    // push_back() accepts a reference into the vector itself, even when it has to reallocate.
    stack_.push_back(stack_.back());
}

bool RtfParser::closeGroup()
{
    skip_ = 0;
    // The groups that were only counted are the innermost ones, so they close before an entry is
    // popped.
    if (sharedDepth_ > 0) {
        --sharedDepth_;
        return true;
    }
    // The entry of the document group stays, because run() still reads it for finish().
    if (stack_.size() <= 1)
        return false;
    // Read before the pop, which uncovers the parent's destination.
    const Destination closing = stack_.back().dest;
    stack_.pop_back();
    if (closing == Destination::FontTable) {
        // An entry may end with its group instead of a semicolon.
        if (fontIndex_ >= 0 && !fontNameDone_ && !fontName_.trimmed().isEmpty())
            fontTableText(";");
        fontIndex_ = -1;
    }
    return true;
}

// Discards the rest of the current group. Its opening brace is already consumed, so depth starts
// at 1, and inner groups are counted without touching stack_. If the input ends first, the stack
// stays as it is.
void RtfParser::skipGroup()
{
    int depth = 1;
    for (;;) {
        const RtfTokenizer::Token t = tokens_.next();
        if (t.kind == RtfTokenizer::End)
            return;
        if (t.kind == RtfTokenizer::GroupOpen)
            ++depth;
        else if (t.kind == RtfTokenizer::GroupClose && --depth == 0)
            break;
    }
    // run() never sees the brace consumed above, so the group is closed here.
    if (!closeGroup()) {
        // The document group itself was skipped: nothing follows.
        while (tokens_.next().kind != RtfTokenizer::End) { }
    }
}

bool RtfParser::consumeSkipped()
{
    if (skip_ <= 0)
        return false;
    --skip_;
    return true;
}

void RtfParser::text(QByteArrayView bytes)
{
    if (skip_ > 0) {
        const qsizetype n = qMin<qsizetype>(skip_, bytes.size());
        skip_ -= int(n);
        bytes = bytes.sliced(n);
    }
    if (bytes.isEmpty())
        return;
    switch (state().dest) {
    case Destination::FontTable:
        fontTableText(bytes);
        return;
    case Destination::ColorTable:
        colorTableText(bytes);
        return;
    case Destination::Text:
        break;
    }
    textBuffer_.resize(0);
    textBuffer_.reserve(bytes.size());
    // Control bytes other than tab, and 0x7F, are left out, so line ends in the RTF source do not
    // become text.
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x20 && u < 0x7F)
            textBuffer_ += QChar(u);
        else if (u >= 0x80)
            textBuffer_ += Cp1252ToUnicode(u);
        else if (u == '\t')
            textBuffer_ += QLatin1Char('\t');
    }
    builder_.appendText(textBuffer_, state().chr);
}

void RtfParser::character(QChar c)
{
    const char16_t u = c.unicode();
    if (u == QChar::ParagraphSeparator) {
        controlSymbol('\n');
        return;
    }
    if (isDroppedChar(c))
        return;
    builder_.appendChar(c, state().chr);
}

// Collects the name for the entry that \fN opened. The name may come in several pieces, text and
// single hex bytes, so its progress is kept in members. After the semicolon, bytes are ignored
// until the next \fN.
void RtfParser::fontTableText(QByteArrayView bytes)
{
    for (const char b : bytes) {
        if (fontIndex_ < 0 || fontNameDone_)
            continue;
        if (b == ';') {
            fontNameDone_ = true;
            if (builder_.fontCount() < kMaxTableEntries)
                builder_.setFont(fontIndex_, fontName_.trimmed());
            continue;
        }
        if (fontName_.size() < kMaxFontName && static_cast<unsigned char>(b) >= 0x20)
            fontName_ += Cp1252ToUnicode(static_cast<unsigned char>(b));
    }
}

// Only the semicolon counts here, as the components come as control words. In
// ";\red255\green0\blue0;" the first semicolon adds the automatic colour as index 0 and the second
// adds red as index 1, the one \cf1 picks.
void RtfParser::colorTableText(QByteArrayView bytes)
{
    for (const char b : bytes) {
        if (b != ';')
            continue;
        if (builder_.colorCount() < kMaxTableEntries) {
            // -1 in all three means that no component was given; if only some were, the others
            // count as 0.
            if (red_ < 0 && green_ < 0 && blue_ < 0)
                builder_.addColor(QColor());
            else
                builder_.addColor(QColor(qMax(red_, 0), qMax(green_, 0), qMax(blue_, 0)));
        }
        // Reset even when the table is full, so that no component leaks into the next entry.
        red_ = green_ = blue_ = -1;
    }
}

void RtfParser::addTab(int twips)
{
    RtfParaState& para = state().para;
    const QTextOption::TabType type = para.nextTabType;
    // A type holds for one stop. It is reset before the limit test, so an ignored stop uses it up
    // too.
    para.nextTabType = QTextOption::LeftTab;
    if (para.tabs.size() >= kMaxTabs)
        return;
    QTextOption::Tab tab(TwipsToPixels(qBound(0, twips, kMaxTwips)), type);
    if (type == QTextOption::DelimiterTab)
        tab.delimiter = QLatin1Char(',');
    // Tab stops are kept in order; a repeated position replaces the earlier stop.
    auto it = std::lower_bound(para.tabs.begin(), para.tabs.end(), tab.position,
        [](const QTextOption::Tab& a, qreal pos) { return a.position < pos; });
    // qFuzzyCompare() is unreliable near 0, hence the shift by 1. Only the stop found can match,
    // since those before it are smaller.
    if (it != para.tabs.end() && qFuzzyCompare(it->position + 1, tab.position + 1))
        *it = tab;
    else
        para.tabs.insert(it, tab);
}

void RtfParser::controlSymbol(char symbol)
{
    GroupState& s = state();
    switch (symbol) {
    case '*':
        // The whole group goes, even when its word is one the parser handles elsewhere.
        skipGroup();
        return;
    case '\n':
        if (s.dest == Destination::Text)
            builder_.endParagraph(s.para, s.chr);
        return;
    // Escaped characters are literal. Outside document text they go through text(), which passes
    // them to the table being read.
    case '\\':
    case '{':
    case '}': {
        const char c = symbol;
        if (s.dest == Destination::Text)
            character(QLatin1Char(c));
        else
            text(QByteArrayView(&c, 1));
        return;
    }
    // \~, \- and \_ stand for the no-break space, the soft hyphen and the no-break hyphen.
    case '~':
        if (s.dest == Destination::Text)
            character(QChar(0x00A0));
        return;
    case '-':
        if (s.dest == Destination::Text)
            character(QChar(0x00AD));
        return;
    case '_':
        if (s.dest == Destination::Text)
            character(QChar(0x2011));
        return;
    default:
        return;
    }
}

// The order of the tests matters. Destination words come first, as they count in any group; then a
// table group takes only its own words, so \f opens an entry there instead of choosing a font.
// What remains acts on the text, and an unknown word falls through without effect.
void RtfParser::controlWord(const RtfTokenizer::Token& t)
{
    GroupState& s = state();
    const QByteArrayView w = t.word;
    const int p = t.param;
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !t.hasParam || p != 0;

    // Destinations.
    if (w == "fonttbl") {
        // Set in the state of the current group, so its closing brace returns to the parent's
        // destination.
        s.dest = Destination::FontTable;
        fontIndex_ = -1;
        return;
    }
    if (w == "colortbl") {
        s.dest = Destination::ColorTable;
        red_ = green_ = blue_ = -1;
        return;
    }
    if (isSkippedDestination(w)) {
        skipGroup();
        return;
    }

    if (s.dest == Destination::FontTable) {
        if (w == "f" && t.hasParam) {
            fontIndex_ = p;
            fontName_.clear();
            fontNameDone_ = false;
        }
        return;
    }
    if (s.dest == Destination::ColorTable) {
        const int value = qBound(0, p, 255);
        if (w == "red")
            red_ = value;
        else if (w == "green")
            green_ = value;
        else if (w == "blue")
            blue_ = value;
        return;
    }

    RtfCharState& c = s.chr;
    RtfParaState& para = s.para;
    // Text and breaks.
    if (w == "par" || w == "sect" || w == "page" || w == "cell" || w == "nestcell") {
        // Page and section breaks become plain paragraph ends, and a table comes out as one
        // paragraph per cell.
        builder_.endParagraph(para, c);
    } else if (w == "row" || w == "nestrow") {
        builder_.endNonEmptyParagraph(para, c);
    } else if (w == "line") {
        character(QChar::LineSeparator);
    } else if (w == "tab") {
        character(QLatin1Char('\t'));
    } else if (w == "u") {
        if (t.hasParam && p >= -32768 && p <= 65535)
            character(QChar(char16_t(p < 0 ? p + 65536 : p)));
        skip_ = s.uc;
    } else if (w == "uc") {
        s.uc = qBound(0, p, 16);
    } else if (w == "emdash") {
        character(QChar(0x2014));
    } else if (w == "endash") {
        character(QChar(0x2013));
    } else if (w == "bullet") {
        character(QChar(0x2022));
    } else if (w == "lquote") {
        character(QChar(0x2018));
    } else if (w == "rquote") {
        character(QChar(0x2019));
    } else if (w == "ldblquote") {
        character(QChar(0x201C));
    } else if (w == "rdblquote") {
        character(QChar(0x201D));
    } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
        character(QLatin1Char(' '));
    }
    // Document.
    else if (w == "deff") {
        builder_.setDefaultFont(p);
    }
    // Character formatting.
    else if (w == "plain") {
        // Ends hidden text too, and returns to the \deff font.
        c = RtfCharState{};
    } else if (w == "b") {
        c.bold = on;
    } else if (w == "i") {
        c.italic = on;
    } else if (w == "ulnone") {
        c.underline = false;
    } else if (w.startsWith("ul") && w != "ulc") {
        c.underline = on;
    } else if (w == "strike" || w == "striked") {
        c.strike = on;
    } else if (w == "v") {
        c.hidden = on;
    } else if (w == "f") {
        // Negative numbers become 0, because -1 is reserved for the default font.
        c.font = qMax(p, 0);
    } else if (w == "fs") {
        c.halfPoints = t.hasParam ? qBound(0, p, kMaxHalfPoints) : 24;
    } else if (w == "cf") {
        c.color = qMax(p, 0);
    } else if (w == "highlight" || w == "cb" || w == "chcbpat") {
        c.highlight = qMax(p, 0);
    } else if (w == "super") {
        c.vertical = 1;
    } else if (w == "sub") {
        c.vertical = -1;
    } else if (w == "nosupersub") {
        c.vertical = 0;
    }
    // Paragraph formatting.
    else if (w == "pard") {
        // Clears the tab stops and a pending tab type as well.
        para = RtfParaState{};
    } else if (w == "ql") {
        para.align = 0;
    } else if (w == "qr") {
        para.align = 1;
    } else if (w == "qc") {
        para.align = 2;
    } else if (w == "qj") {
        para.align = 3;
    } else if (w == "li") {
        para.leftIndent = clampTwips(p);
    } else if (w == "ri") {
        para.rightIndent = clampTwips(p);
    } else if (w == "fi") {
        // Negative for a hanging indent: \li720\fi-360 gives a margin of 48 pixels and a first
        // line that starts at 24.
        para.firstIndent = clampTwips(p);
    } else if (w == "sb") {
        para.spaceBefore = qBound(0, p, kMaxTwips);
    } else if (w == "sa") {
        para.spaceAfter = qBound(0, p, kMaxTwips);
    } else if (w == "tqr") {
        // Waits for the next \tx, where addTab() uses and resets it.
        para.nextTabType = QTextOption::RightTab;
    } else if (w == "tqc") {
        para.nextTabType = QTextOption::CenterTab;
    } else if (w == "tqdec") {
        para.nextTabType = QTextOption::DelimiterTab;
    } else if (w == "tx" || w == "tb") {
        addTab(p);
    }
}

QString decodePlainText(const QByteArray& data)
{
    // Text files of the program are code page 1252; a file that is valid UTF-8 is read as such.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs in this conversion to QString, so hasError() has its answer only
    // afterwards. A lone 0xE4, for example, is an error, and the whole input is then read as code
    // page 1252.
    QString text = utf8(data);
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(data.size());
    for (const char b : data)
        text += Cp1252ToUnicode(static_cast<unsigned char>(b));
    return text;
}

} // namespace

// Replaces the whole content of doc. Plain text always succeeds; error may be null and is written
// only when the RTF breaks off.
bool ReadRtf(const QByteArray& rtf, QTextDocument& doc, QString* error)
{
    const bool undo = doc.isUndoRedoEnabled();
    // Loading leaves no undo steps; the caller's setting returns at the end on either path.
    doc.setUndoRedoEnabled(false);
    doc.clear();
    bool ok = true;
    if (!startsAsRtf(rtf)) {
        QString text = decodePlainText(rtf);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // Pairs go first, or each \r\n would become two line ends.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
        // isDroppedChar() would take the line feeds too, which insertText() needs to start new
        // paragraphs.
        text.removeIf([](QChar c) { return c != QLatin1Char('\n') && isDroppedChar(c); });
        QTextCursor(&doc).insertText(text);
    } else {
        QTextCursor edit(&doc);
        // One edit block around the whole read, so the document updates its layout once at the end
        // instead of after each run.
        edit.beginEditBlock();
        RtfParser parser(rtf, doc);
        ok = parser.run();
        edit.endEditBlock();
        if (!ok && error)
            *error = QStringLiteral("Der RTF-Text ist unvollständig.");
    }
    doc.setUndoRedoEnabled(undo);
    return ok;
}
