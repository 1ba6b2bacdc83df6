/*
 * Turns a QTextDocument into RTF in two passes over one buffer. The blocks are written first, and
 * each run registers its font and colours on the way; only then are the tables known, so the
 * header is built afterwards and the body appended to it. lastPara_ and lastChar_ hold the
 * formatting last written, so that unchanged paragraphs and runs add no control words. An
 * RtfWriterImpl gathers this state for one write() call and is then thrown away.
 */
#include "platform/rtf/RtfWriter.h"

#include "platform/rtf/Codepage1252.h"
#include "platform/rtf/RtfFormatState.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <optional>

namespace
{

class RtfWriterImpl
{
public:
    explicit RtfWriterImpl(const QTextDocument& doc);
    QByteArray write();

private:
    void block(const QTextBlock& b);
    void paragraph(const RtfParaState& para);
    void run(const QTextCharFormat& format);
    void text(QStringView text);
    int fontIndex(const QString& family);
    int colorIndex(const QColor& color);
    void number(int value);

    const QTextDocument& doc_;
    QString defaultFamily_;
    int defaultHalfPoints_ = 0;
    QStringList fonts_;
    QHash<QString, int> fontIndex_;
    QList<QRgb> colors_;
    QByteArray out_;
    std::optional<RtfCharState> lastChar_;
    std::optional<RtfParaState> lastPara_;
};

// Registers the default family first, so that it gets index 0, the font that \deff0 names. Sizes
// are kept in half points: 10.5 pt becomes 21. A font sized in pixels has no positive point size
// and leaves 0, for which run() writes no \fs.
RtfWriterImpl::RtfWriterImpl(const QTextDocument& doc)
    : doc_(doc)
{
    const QFont font = doc.defaultFont();
    defaultFamily_ = font.family();
    if (font.pointSizeF() > 0)
        defaultHalfPoints_ = qRound(font.pointSizeF() * 2);
    fontIndex(defaultFamily_);
}

int RtfWriterImpl::fontIndex(const QString& family)
{
    const auto it = fontIndex_.constFind(family);
    if (it != fontIndex_.constEnd())
        return *it;
    fonts_.append(family);
    fontIndex_.insert(family, int(fonts_.size() - 1));
    return int(fonts_.size() - 1);
}

// Indexes start at 1, because the lone semicolon that opens \colortbl takes entry 0, and 0 in
// RtfCharState means no colour was set. rgb() drops alpha, so a translucent colour shares the
// entry of its opaque twin.
int RtfWriterImpl::colorIndex(const QColor& color)
{
    const QRgb rgb = color.rgb();
    const qsizetype i = colors_.indexOf(rgb);
    if (i >= 0)
        return int(i + 1);
    colors_.append(rgb);
    return int(colors_.size());
}

void RtfWriterImpl::number(int value)
{
    out_ += QByteArray::number(value);
}

QByteArray RtfWriterImpl::write()
{
    out_.reserve(doc_.characterCount() + doc_.blockCount() * 24 + 256);
    // \par separates blocks rather than ending them: three blocks give two marks, so reading the
    // text back adds no empty last paragraph.
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        if (b != doc_.begin())
            out_ += "\\par\r\n";
        block(b);
    }
    // Emptying out_ lets the header use number() and text(), which append to out_. Font names thus
    // get the same escaping as body text.
    QByteArray body;
    body.swap(out_);

    out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        out_ += "{\\f";
        number(int(i));
        out_ += "\\fnil\\fcharset0 ";
        QString name = fonts_[i];
        // A semicolon ends the name in the font table, so one inside the name would cut it short.
        name.remove(QLatin1Char(';'));
        text(name);
        out_ += ";}";
    }
    out_ += "}\r\n";
    if (!colors_.isEmpty()) {
        out_ += "{\\colortbl ;";
        for (const QRgb rgb : std::as_const(colors_)) {
            out_ += "\\red";
            number(qRed(rgb));
            out_ += "\\green";
            number(qGreen(rgb));
            out_ += "\\blue";
            number(qBlue(rgb));
            out_ += ';';
        }
        out_ += "}\r\n";
    }
    out_ += "\\viewkind4\\uc1";
    out_ += body;
    out_ += "}\r\n";
    return out_;
}

// align is an index into kAlign in paragraph(): 0 left, 1 right, 2 centred, 3 justified. Margins
// are converted to twips here, while tab positions stay in pixels until they are written.
RtfParaState paraState(const QTextBlockFormat& f)
{
    RtfParaState p;
    const Qt::Alignment h = f.alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignJustify)
        p.align = 3;
    else if (h & Qt::AlignHCenter)
        p.align = 2;
    else if (h & (Qt::AlignRight | Qt::AlignTrailing))
        p.align = 1;
    p.leftIndent = PixelsToTwips(f.leftMargin());
    p.rightIndent = PixelsToTwips(f.rightMargin());
    p.firstIndent = PixelsToTwips(f.textIndent());
    p.spaceBefore = PixelsToTwips(f.topMargin());
    p.spaceAfter = PixelsToTwips(f.bottomMargin());
    p.tabs = f.tabPositions();
    return p;
}

// The paragraph properties must come before the runs, since paragraph() clears lastChar_ and so
// makes the first run write its formatting in full.
void RtfWriterImpl::block(const QTextBlock& b)
{
    paragraph(paraState(b.blockFormat()));
    bool any = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        run(fragment.charFormat());
        text(fragment.text());
        any = true;
    }
    // An empty line keeps the size of its paragraph mark.
    if (!any)
        run(b.charFormat());
}

// \pard resets all paragraph properties, so only values other than zero need writing. An unchanged
// paragraph writes nothing, because \par carries the properties on.
void RtfWriterImpl::paragraph(const RtfParaState& p)
{
    if (lastPara_ && *lastPara_ == p)
        return;
    lastPara_ = p;
    out_ += "\\pard";
    static const char* const kAlign[] = {"", "\\qr", "\\qc", "\\qj"};
    out_ += kAlign[p.align];
    const auto length = [this](const char* word, int twips) {
        if (twips) {
            out_ += word;
            number(twips);
        }
    };
    length("\\li", p.leftIndent);
    length("\\ri", p.rightIndent);
    length("\\fi", p.firstIndent);
    length("\\sb", p.spaceBefore);
    length("\\sa", p.spaceAfter);
    // The kind of a tab stop has to stand before its \tx; a left tab is the RTF default and has no
    // prefix.
    for (const QTextOption::Tab& tab : p.tabs) {
        switch (tab.type) {
        case QTextOption::RightTab:
            out_ += "\\tqr";
            break;
        case QTextOption::CenterTab:
            out_ += "\\tqc";
            break;
        case QTextOption::DelimiterTab:
            out_ += "\\tqdec";
            break;
        case QTextOption::LeftTab:
            break;
        }
        out_ += "\\tx";
        number(PixelsToTwips(tab.position));
    }
    // Character properties follow at once, so no delimiter is needed unless text does.
    lastChar_.reset();
}

// \plain clears the character formatting, so only what is set gets written. The closing space ends
// the last control word: without it, the text "5" after \fs24 would read as \fs245.
void RtfWriterImpl::run(const QTextCharFormat& f)
{
    RtfCharState c;
    const QStringList families = f.fontFamilies().toStringList();
    c.font
        = fontIndex(!families.isEmpty() && !families.first().isEmpty() ? families.first() : defaultFamily_);
    c.halfPoints
        = f.hasProperty(QTextFormat::FontPointSize) ? qRound(f.fontPointSize() * 2) : defaultHalfPoints_;
    // DemiBold and heavier count as bold, Medium does not; RTF has no finer weights.
    c.bold = f.fontWeight() > QFont::Medium;
    c.italic = f.fontItalic();
    c.underline = f.fontUnderline();
    c.strike = f.fontStrikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        c.color = colorIndex(f.foreground().color());
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        c.highlight = colorIndex(f.background().color());
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        c.vertical = 1;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        c.vertical = -1;
    if (lastChar_ && *lastChar_ == c)
        return;
    lastChar_ = c;
    out_ += "\\plain\\f";
    number(c.font);
    if (c.halfPoints > 0) {
        out_ += "\\fs";
        number(c.halfPoints);
    }
    if (c.bold)
        out_ += "\\b";
    if (c.italic)
        out_ += "\\i";
    if (c.underline)
        out_ += "\\ul";
    if (c.strike)
        out_ += "\\strike";
    if (c.color) {
        out_ += "\\cf";
        number(c.color);
    }
    if (c.highlight) {
        out_ += "\\highlight";
        number(c.highlight);
    }
    if (c.vertical > 0)
        out_ += "\\super";
    else if (c.vertical < 0)
        out_ += "\\sub";
    out_ += ' ';
}

void RtfWriterImpl::text(QStringView s)
{
    static const char kHex[] = "0123456789abcdef";
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u >= 0x20 && u < 0x7F) {
            if (u == '\\' || u == '{' || u == '}')
                out_ += '\\';
            out_ += char(u);
            continue;
        }
        switch (u) {
        case '\t':
            out_ += "\\tab ";
            continue;
        // QTextDocument keeps a line break inside a paragraph as U+2028.
        case 0x2028:
            out_ += "\\line ";
            continue;
        case 0x00A0:
            out_ += "\\~";
            continue;
        case 0x00AD:
            out_ += "\\-";
            continue;
        case 0x2011:
            out_ += "\\_";
            continue;
        case 0xFFFC: // embedded object: pictures are not kept
            continue;
        default:
            break;
        }
        // Other control characters have no place in RTF text and are dropped.
        if (u < 0x20 || u == 0x7F)
            continue;
        const unsigned char b = UnicodeToCp1252(ch);
        // A result below 0x80 is taken as having no code page byte. For ä, 0xE4 splits into 14 and
        // 4 and gives \'e4.
        if (b >= 0x80) {
            out_ += "\\'";
            out_ += kHex[b >> 4];
            out_ += kHex[b & 15];
            continue;
        }
        out_ += "\\u";
        number(int(qint16(u)));
        out_ += '?';
    }
}

} // namespace

QByteArray WriteRtf(const QTextDocument& doc)
{
    return RtfWriterImpl(doc).write();
}
