/*
 * Checks ReadRtf from three sides: the text it yields, the character and paragraph formats it
 * sets, and how it treats the target document and its own result. The text cases run through
 * readText, which uses a fresh document for each snippet. The formatting test reads one document
 * in which single letters mark the places to look at, finds each letter in the text and uses its
 * index as a document position. The last two tests cover input that ends too early and a document
 * that already has content.
 */
#include "platform/rtf/RtfReader.h"

#include "CharFormatAt.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

namespace
{

// The result of ReadRtf is ignored, since some cases are not RTF at all. toRawText is needed
// because toPlainText would turn both separators into newlines and the no-break space into a plain
// space.
QString readText(const QByteArray& rtf)
{
    QTextDocument doc;
    ReadRtf(rtf, doc);
    return doc.toRawText();
}

} // namespace

TEST(RtfReader, TextOfSnippets)
{
    const QString ps = QChar(QChar::ParagraphSeparator);
    const QString ls = QChar(QChar::LineSeparator);
    struct Case {
        const char* name;
        // Bytes rather than a string, because some cases hold raw code page 1252 or UTF-8 bytes.
        // Such literals are split before the letter e, which would otherwise be taken as a further
        // hex digit.
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"plain", R"({\rtf1\ansi Hallo Welt})", "Hallo Welt"},
        {"umlauts by code page", R"({\rtf1\ansi\ansicpg1252 Gr\'fc\'dfe aus K\'f6ln, \'c4rger \'80 5})",
            QStringLiteral("Grüße aus Köln, Ärger € 5")},
        {"unicode with stand-in", R"({\rtf1\ansi\uc1 Stra\u223?e \u8364? \u-3913?})",
            QStringLiteral("Straße € ") + QChar(0xF0B7)},
        {"two stand-ins", R"({\rtf1\ansi\uc2 a\u252\'fc\'fcb})", QStringLiteral("aüb")},
        {"no stand-in", R"({\rtf1\ansi\uc0 a\u252 b})", QStringLiteral("aüb")},
        {"stand-in ends with group", R"({\rtf1\ansi\uc3 {a\u252?}bc})", QStringLiteral("aübc")},
        {"uc is per group", R"({\rtf1\ansi{\uc2 \u252??}\u228?x})", QStringLiteral("üäx")},
        {"surrogate pair", R"({\rtf1\ansi \u-10179?\u-8704?!})", QStringLiteral("\U0001F600!")},
        {"lone surrogate replaced", R"({\rtf1\ansi a\u-10179?b})", QStringLiteral("a\uFFFDb")},
        {"paragraphs, line, tab", R"({\rtf1\ansi eins\par zwei\line drei\tab vier\par})",
            "eins" + ps + "zwei" + ls + "drei\tvier" + ps},
        {"line ends are not text", "{\\rtf1\\ansi ab\r\ncd\\\r\nef}", "abcd" + ps + "ef"},
        {"escaped specials", R"({\rtf1\ansi a\\b\{c\}d\~e\emdash f\endash g\bullet})",
            QStringLiteral("a\\b{c}d\u00A0e\u2014f\u2013g\u2022")},
        {"quotes", R"({\rtf1\ansi\lquote a\rquote \ldblquote b\rdblquote})",
            QStringLiteral("\u2018a\u2019\u201Cb\u201D")},
        {"nested groups", R"({\rtf1\ansi a{b{\b c{\i d}e}f}g})", "abcdefg"},
        {"tables as paragraphs", R"({\rtf1\ansi\trowd\cellx1000\cellx2000 A\cell B\cell\row Nach})",
            "A" + ps + "B" + ps + "Nach"},
        {"skipped destinations",
            R"({\rtf1\ansi{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red1\green2\blue3;})"
            R"({\stylesheet{\s0 Normal;}}{\info{\title Titel}{\author Jemand}})"
            R"({\*\generator Riched20 10.0;}{\*\unknown geheim}{\header Kopf}Text})",
            "Text"},
        {"picture with binary data", "{\\rtf1\\ansi A{\\pict\\bin4 }}{x}B}", "AB"},
        {"field keeps its result",
            R"({\rtf1\ansi {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt Verweis}}!})", "Verweis!"},
        {"hidden text", R"({\rtf1\ansi a{\v versteckt}b})", "ab"},
        {"text after the document", R"({\rtf1\ansi a}b)", "a"},
        {"placeholder across runs", R"({\rtf1\ansi Sehr geehrte {\b @KNA}{\b\i ME1}, am @TDATUM+1[dd.mm.]})",
            "Sehr geehrte @KNAME1, am @TDATUM+1[dd.mm.]"},
        {"not rtf is plain text", "Zeile 1\r\nZeile 2", "Zeile 1" + ps + "Zeile 2"},
        {"plain text in code page 1252",
            "Gr\xfc\xdf"
            "e",
            QStringLiteral("Grüße")},
        {"plain text in utf-8",
            "Gr\xc3\xbc\xc3\x9f"
            "e",
            QStringLiteral("Grüße")},
        {"empty", "", ""},
    };
    // EXPECT lets the other cases run after a failure, and the name tells which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(readText(c.rtf), c.text) << c.name;
}

TEST(RtfReader, FormattingOfSnippets)
{
    // Font sizes are in half-points, so \fs20 is 10 points and \fs32 is 16. The colour table
    // starts with an empty entry 0, which makes red number 1 and blue number 2.
    const QByteArray rtf
        = R"({\rtf1\ansi\ansicpg1252\deff0)"
          R"({\fonttbl{\f0\fnil\fcharset0 Arial;}{\f1\froman Times New Roman;}})"
          R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue255;})"
          R"(\pard\plain\fs20 A{\b B}{\i C}{\ul D}\ulnone{\f1\fs32 E}{\cf1 F}{\cf2\highlight1 G})"
          R"({\strike H}\b I\b0 J{\super K}L\par)"
          R"(\pard\qc M\par\pard\qr N\par\pard\qj O\par)"
          R"(\pard\li720\ri360\fi-360\sb120\sa240\tx1440\tqr\tx5760\tqc\tx4320 P\tab Q\par)"
          R"(\plain\fs40\par)"
          R"(\pard R})";
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc));
    const QString text = doc.toPlainText();
    // Must hold before anything else is checked, since the positions below are indexes into this
    // text. Each paragraph end is one newline here and one position in the document, so the two
    // agree.
    ASSERT_EQ(text, QStringLiteral("ABCDEFGHIJKL\nM\nN\nO\nP\tQ\n\nR"));

    struct CharCase {
        QChar at;
        // std::function gives one type to the checks that capture family and to those that capture
        // nothing.
        std::function<bool(const QTextCharFormat&)> check;
    };
    const auto family = [](const QTextCharFormat& f) { return f.fontFamilies().toStringList().value(0); };
    // Letters after a closed group or a switch-off word prove that a format ends: E is no longer
    // underlined, J no longer bold, and L has neither the superscript nor any colour of its own.
    const CharCase chars[] = {
        {'A',
            [&](const QTextCharFormat& f) {
                return family(f) == "Arial" && f.fontPointSize() == 10 && f.fontWeight() == QFont::Normal;
            }},
        {'B', [](const QTextCharFormat& f) { return f.fontWeight() == QFont::Bold && !f.fontItalic(); }},
        {'C', [](const QTextCharFormat& f) { return f.fontItalic() && f.fontWeight() != QFont::Bold; }},
        {'D', [](const QTextCharFormat& f) { return f.fontUnderline(); }},
        {'E',
            [&](const QTextCharFormat& f) {
                return family(f) == "Times New Roman" && f.fontPointSize() == 16 && !f.fontUnderline();
            }},
        {'F', [](const QTextCharFormat& f) { return f.foreground().color() == QColor(255, 0, 0); }},
        {'G',
            [](const QTextCharFormat& f) {
                return f.foreground().color() == QColor(0, 0, 255)
                    && f.background().color() == QColor(255, 0, 0);
            }},
        {'H', [](const QTextCharFormat& f) { return f.fontStrikeOut(); }},
        {'I', [](const QTextCharFormat& f) { return f.fontWeight() == QFont::Bold; }},
        {'J', [](const QTextCharFormat& f) { return f.fontWeight() == QFont::Normal; }},
        {'K',
            [](const QTextCharFormat& f) {
                return f.verticalAlignment() == QTextCharFormat::AlignSuperScript;
            }},
        {'L',
            [](const QTextCharFormat& f) {
                return f.verticalAlignment() == QTextCharFormat::AlignNormal
                    && !f.hasProperty(QTextFormat::ForegroundBrush);
            }},
    };
    for (const CharCase& c : chars) {
        // Each letter occurs once in the text, so the first hit is the right one.
        const int pos = int(text.indexOf(c.at));
        EXPECT_TRUE(c.check(CharFormatAt(doc, pos))) << "character " << c.at.toLatin1();
    }

    const auto block = [&](QChar first) { return doc.findBlock(int(text.indexOf(first))).blockFormat(); };
    EXPECT_EQ(block('A').alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(block('M').alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(block('N').alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(block('O').alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    const QTextBlockFormat p = block('P');
    EXPECT_DOUBLE_EQ(p.leftMargin(), 48.0); // 720 twips = half an inch at 96 pixels per inch
    // 15 twips make a pixel: 360 gives 24, 120 gives 8 and 240 gives 16. The negative indent moves
    // the first line left of the margin.
    EXPECT_DOUBLE_EQ(p.rightMargin(), 24.0);
    EXPECT_DOUBLE_EQ(p.textIndent(), -24.0);
    EXPECT_DOUBLE_EQ(p.topMargin(), 8.0);
    EXPECT_DOUBLE_EQ(p.bottomMargin(), 16.0);
    const QList<QTextOption::Tab> tabs = p.tabPositions();
    // The indexes below need exactly three entries.
    ASSERT_EQ(tabs.size(), 3);
    // The stops come out sorted by position although the text names 5760 before 4320: 1440, 4320
    // and 5760 twips are 96, 288 and 384 pixels. A \tqr or \tqc sets the kind of the \tx that
    // follows it.
    EXPECT_DOUBLE_EQ(tabs[0].position, 96.0);
    EXPECT_EQ(tabs[0].type, QTextOption::LeftTab);
    EXPECT_DOUBLE_EQ(tabs[1].position, 288.0);
    EXPECT_EQ(tabs[1].type, QTextOption::CenterTab);
    EXPECT_DOUBLE_EQ(tabs[2].position, 384.0);
    EXPECT_EQ(tabs[2].type, QTextOption::RightTab);
    // \pard drops the tab stops again; the empty line keeps the size of its mark.
    EXPECT_TRUE(block('R').tabPositions().isEmpty());
    // An empty block has no text fragment to carry a format, so its size, 40 half-points, is found
    // only in the block's own character format.
    const QTextBlock empty = doc.findBlock(int(text.indexOf('R'))).previous();
    ASSERT_TRUE(empty.text().isEmpty());
    EXPECT_EQ(empty.charFormat().fontPointSize(), 20);
}

TEST(RtfReader, DefaultFontAndUnterminatedInput)
{
    QTextDocument doc;
    QString error;
    // Two groups are still open at the end, the bold one and the document itself.
    EXPECT_FALSE(
        ReadRtf(R"({\rtf1\ansi\deff1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}Text {\b fett)", doc, &error));
    EXPECT_EQ(error, QStringLiteral("Der RTF-Text ist unvollständig."));
    // What could be read is kept.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Text fett"));
    // The text names no font, so \deff1 picks entry 1 of the font table.
    EXPECT_EQ(CharFormatAt(doc, 0).fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
    // Position 6 is the second letter of the word in the unclosed bold group.
    EXPECT_EQ(CharFormatAt(doc, 6).fontWeight(), QFont::Bold);
}

TEST(RtfReader, LoadingReplacesTextAndKeepsUndoSetting)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("alt"));
    // Makes sure undo is on beforehand, or finding it on after the read would prove nothing.
    ASSERT_TRUE(doc.isUndoRedoEnabled());
    ASSERT_TRUE(ReadRtf(R"({\rtf1 neu})", doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("neu"));
    EXPECT_TRUE(doc.isUndoRedoEnabled());
    // Undo stays switched on, but the loading itself leaves no step to go back to.
    EXPECT_FALSE(doc.isUndoAvailable());
}
