/*
 * Checks that what WriteRtf produces can be read back by ReadRtf without loss. buildLetter makes a
 * document with many kinds of formatting, and describeBlocks turns a document into comparable
 * lines, using describe for the character formats. One test compares the letter before and after
 * the trip, another checks that writing a document read from the writer's own output gives the
 * same bytes again. The last one sends an empty document through.
 */
#include "platform/rtf/RtfWriter.h"

#include "platform/rtf/RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace
{

// A letter with every property the program keeps.
void buildLetter(QTextDocument& doc)
{
    // Runs that name no family or size take theirs from this font, so it has to survive the trip
    // too.
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor c(&doc);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat big;
    big.setFontFamilies({QStringLiteral("Times New Roman")});
    big.setFontPointSize(14);
    big.setFontItalic(true);
    QTextCharFormat red;
    red.setForeground(QColor(200, 0, 0));
    red.setFontUnderline(true);
    QTextCharFormat marked;
    marked.setBackground(QColor(255, 255, 0));
    marked.setFontStrikeOut(true);
    QTextCharFormat sup;
    sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);

    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    // A new document already has one block; insertBlock here would leave an empty one in front.
    c.setBlockFormat(centre);
    c.insertText(QStringLiteral("Müller & Söhne GmbH"), big);
    QTextBlockFormat tabs;
    // The distances are whole pixels and so whole twips, 120 pixels being 1800, which leaves no
    // rounding to upset the comparison.
    tabs.setTabPositions({QTextOption::Tab(120, QTextOption::LeftTab),
        QTextOption::Tab(300, QTextOption::CenterTab), QTextOption::Tab(400, QTextOption::RightTab)});
    tabs.setLeftMargin(30);
    tabs.setTextIndent(-15);
    c.insertBlock(tabs, plain);
    c.insertText(QStringLiteral("Menge\tPreis\t"), plain);
    c.insertText(QStringLiteral("1.234,50 €"), bold);
    // The line separator stays inside the block, and braces and backslash have to be escaped to
    // come back as text.
    c.insertText(QString(QChar::LineSeparator) + QStringLiteral("zweite Zeile {mit} \\ Klammern"), plain);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    right.setTopMargin(8);
    right.setBottomMargin(4);
    right.setRightMargin(20);
    c.insertBlock(right, plain);
    c.insertText(QStringLiteral("Sehr geehrte "), plain);
    c.insertText(QStringLiteral("@KNAME1"), red);
    c.insertText(QStringLiteral(", Grüße — ¼ Ω ✓ 😀 m"), marked);
    c.insertText(QStringLiteral("2"), sup);
    QTextCharFormat emptyLine;
    emptyLine.setFontPointSize(20);
    // Nothing is typed into this block, so its size lives only in the block's character format.
    c.insertBlock(QTextBlockFormat(), emptyLine);
    QTextBlockFormat justify;
    justify.setAlignment(Qt::AlignJustify);
    c.insertBlock(justify, plain);
    // A space right after a control word counts as its delimiter, so the leading one is lost
    // unless the writer allows for that.
    c.insertText(QStringLiteral(" Leerzeichen vorn, Tab am Ende\t"), plain);
}

// Effective properties of one character: what a reader and a printer see.
QString describe(const QTextDocument& doc, const QTextCharFormat& f)
{
    // Falls back to the document's default font, so a run that leaves its font unset equals one
    // that names the same font outright. Comparing the formats themselves would tell the two
    // apart.
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.value(0).isEmpty() ? doc.defaultFont().family() : families.value(0);
    const qreal size
        = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : doc.defaultFont().pointSizeF();
    // An unset colour gives an empty string and so differs from an explicit black.
    const QString fg
        = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QString();
    const QString bg
        = f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name() : QString();
    // The heading of the letter gives Times New Roman/14/i///0, the red placeholder
    // Arial/10/u/#c80000//0.
    return QStringLiteral("%1/%2/%3%4%5%6/%7/%8/%9")
        .arg(family)
        .arg(size)
        .arg(f.fontWeight() > QFont::Medium ? "b" : "")
        .arg(f.fontItalic() ? "i" : "")
        .arg(f.fontUnderline() ? "u" : "")
        .arg(f.fontStrikeOut() ? "s" : "")
        .arg(fg, bg)
        .arg(int(f.verticalAlignment()));
}

QStringList describeBlocks(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        QString line = QStringLiteral("[%1 l%2 r%3 i%4 t%5 b%6 tabs")
                           .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                           .arg(f.leftMargin())
                           .arg(f.rightMargin())
                           .arg(f.textIndent())
                           .arg(f.topMargin())
                           .arg(f.bottomMargin());
        for (const QTextOption::Tab& t : f.tabPositions())
            line += QStringLiteral(" %1:%2").arg(t.position).arg(int(t.type));
        line += QStringLiteral("] ");
        // Length counts the block's end mark, so 1 means no text, and the loop below would add
        // nothing about the format.
        if (b.length() == 1)
            line += QStringLiteral("<empty ") + describe(doc, b.charFormat()) + QLatin1Char('>');
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            line += QLatin1Char('{') + describe(doc, fr.charFormat()) + QLatin1Char('}') + fr.text();
        }
        out << line;
    }
    return out;
}

} // namespace

TEST(RtfWriter, ReadBackKeepsTextAndFormatting)
{
    QTextDocument original;
    buildLetter(original);
    const QByteArray rtf = WriteRtf(original);
    // Code page 1252 only: everything else is escaped.
    for (const char b : rtf)
        ASSERT_LT(static_cast<unsigned char>(b), 0x80);
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));

    QTextDocument back;
    // A font different from the letter's on purpose: if the default were lost, describe would
    // report Courier New and 8 here.
    back.setDefaultFont(QFont(QStringLiteral("Courier New"), 8)); // the reader sets what it needs
    ASSERT_TRUE(ReadRtf(rtf, back));
    EXPECT_EQ(back.toRawText(), original.toRawText());
    // Joined into one multi-line string, a mismatch shows up as the paragraph that differs.
    EXPECT_EQ(
        describeBlocks(back).join('\n').toStdString(), describeBlocks(original).join('\n').toStdString())
        << rtf.constData();
}

TEST(RtfWriter, WritingWhatWasReadIsStable)
{
    QTextDocument letter;
    buildLetter(letter);
    const QByteArray samples[] = {
        WriteRtf(letter),
        // As the Windows rich-text control writes it.
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n{\\colortbl ;\\red0\\green0\\blue255;}\r\n"
        "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\tx1134\\tx4536\\f0\\fs20 "
        "Objekt:\\tab @ONR\\tab @ONAME1\\par\r\n\\cf1\\b Tour\\cf0\\b0  @TNR am @TDATUM[dd.mm.yyyy] "
        "(@TWOCHTAG)\\par\r\n\\pard\\qc\\i Stra\\'dfe \\u8364?\\i0\\par\r\n}\r\n\0",
        "plain text\nsecond line",
    };
    for (const QByteArray& sample : samples) {
        QTextDocument first;
        // The result is not checked, since one sample is plain text.
        ReadRtf(sample, first);
        const QByteArray once = WriteRtf(first);
        QTextDocument second;
        ASSERT_TRUE(ReadRtf(once, second));
        // Compared with the first output and not with the sample, whose spelling may differ from
        // the writer's.
        EXPECT_EQ(WriteRtf(second), once) << once.constData();
        EXPECT_EQ(second.toRawText(), first.toRawText());
    }
}

TEST(RtfWriter, EmptyDocument)
{
    QTextDocument empty;
    const QByteArray rtf = WriteRtf(empty);
    QTextDocument back;
    // Old text makes sure that the emptiness below comes from the reading.
    back.setPlainText(QStringLiteral("vorher"));
    ASSERT_TRUE(ReadRtf(rtf, back));
    EXPECT_TRUE(back.isEmpty());
    // An empty document still has one block. Ending the last block with a \par would read back as
    // a second one.
    EXPECT_EQ(back.blockCount(), 1);
}
