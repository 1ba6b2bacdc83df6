#include "exchange/ExchangeText.h"

#include <gtest/gtest.h>

// Files saved as UTF-8 by other programs are read as such; everything else stays code page 1252,
// which is also what the program writes.
TEST(ExchangeTextTest, ReadsUtf8FilesAndCodePageFilesEachByTheirBytes)
{
    const struct {
        const char* what;
        QByteArray bytes;
        const char* text; // UTF-8 here
    } cases[] = {
        {"plain ASCII", "Nr;Name\r\n", "Nr;Name\r\n"},
        {"code page umlauts", "M\xfcller; S\xf6hne", "Müller; Söhne"},
        {"code page euro and quotes", "\x80 \x84x\x93", "€ „x“"},
        {"UTF-8 umlauts", "M\xc3\xbcller; S\xc3\xb6hne GbR", "Müller; Söhne GbR"},
        {"UTF-8 sharp s and euro",
            "Schlo\xc3\x9f"
            "allee 5 \xe2\x82\xac",
            "Schloßallee 5 €"},
        {"UTF-8 mark, then ASCII", "\xef\xbb\xbfNr;Name", "Nr;Name"},
        {"UTF-8 mark, then umlaut",
            "\xef\xbb\xbf"
            "M\xc3\xbcnchen",
            "München"},
        {"code page pair that looks like a lead byte", "\xc3 x", "Ã x"},
        {"UTF-8 cut short at the end", "M\xc3\xbcnchen \xc3", "MÃ¼nchen Ã"},
        {"UTF-8 beside a code page umlaut", "M\xc3\xbcnchen K\xf6ln", "MÃ¼nchen Köln"},
        {"overlong slash",
            "a\xc0\xaf"
            "b",
            "aÀ¯b"},
        {"encoded surrogate", "\xed\xa0\x80", "í\xc2\xa0€"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExchangeTextFromBytes(c.bytes), QString::fromUtf8(c.text));
    }
}

TEST(ExchangeTextTest, WritesCodePage1252)
{
    EXPECT_EQ(ExchangeTextToBytes(QString::fromUtf8("Müller € Ω")), QByteArray("M\xfcller \x80 ?"));
    // What the program writes reads back as it was.
    const QString text = QString::fromUtf8("Köln;Straße;„x“");
    EXPECT_EQ(ExchangeTextFromBytes(ExchangeTextToBytes(text)), text);
}
