/*
 * Fills placeholders in a small formatted RTF text through FillDocumentLines, then checks what the
 * callback was handed and how text and formatting look afterwards.
 */
#include "platform/rtf/DocumentLines.h"

#include "CharFormatAt.h"
#include "platform/rtf/RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

TEST(DocumentLines, FilledTextKeepsTheFormattingAroundIt)
{
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(R"({\rtf1\ansi Sehr geehrte {\b @KNAME1}, {\i am} @TDATUM!\line Tour @TNR\par)"
                        R"(\qc Ende @X})",
        doc));
    QStringList seen;
    FillDocumentLines(doc, [&](const QString& line) {
        seen << line;
        QString out = line;
        out.replace(QStringLiteral("@KNAME1"), QStringLiteral("Herr Müller"));
        out.replace(QStringLiteral("@TDATUM"), QStringLiteral("01.03.2024"));
        out.replace(QStringLiteral("@TNR"), QStringLiteral("7\n8")); // a value never makes a new line
        out.replace(QStringLiteral("@X"), QString());
        return out;
    });
    // The bold run and the plain text around it arrive joined as one string, while \line and \par
    // end a string and are not part of it.
    EXPECT_EQ(seen, QStringList({"Sehr geehrte @KNAME1, am @TDATUM!", "Tour @TNR", "Ende @X"}));
    // toRawText keeps U+2028 and U+2029 apart, where toPlainText gives a newline for both, so it
    // shows that 7\n8 became a line break inside its block.
    const QString text = doc.toRawText();
    EXPECT_EQ(text, QStringLiteral("Sehr geehrte Herr Müller, am 01.03.2024!\u2028Tour 7\u20288\u2029Ende "));
    EXPECT_EQ(doc.blockCount(), 2);
    const int name = int(text.indexOf(QStringLiteral("Herr")));
    EXPECT_EQ(CharFormatAt(doc, name).fontWeight(), QFont::Bold);
    // The inserted name has 11 characters: offset 10 is its last letter, offset 11 the comma
    // outside the bold group.
    EXPECT_EQ(CharFormatAt(doc, name + 10).fontWeight(), QFont::Bold);
    EXPECT_NE(CharFormatAt(doc, name + 11).fontWeight(), QFont::Bold); // the comma after it
    EXPECT_TRUE(CharFormatAt(doc, int(text.indexOf(QStringLiteral("am")))).fontItalic());
    EXPECT_FALSE(CharFormatAt(doc, int(text.indexOf(QStringLiteral("01.")))).fontItalic());
    EXPECT_EQ(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}
