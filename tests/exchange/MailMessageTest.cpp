/*
 * Checks two text steps of a mailing without a server: cutting the attachment line into paths, and
 * composing a message whose header texts contain line breaks.
 */
#include "exchange/mail/MailMessage.h"

#include <gtest/gtest.h>

TEST(MailMessageTest, AttachmentLineNamesOnlyPathsFollowedByAComma)
{
    struct Case {
        const char* line;
        QStringList paths;
    };
    // A comma ends a path, so the unterminated second path in the third row is dropped and the
    // doubled comma adds no empty entry.
    const Case cases[] = {
        {"/a/x.txt,/b/y c.pdf,", {"/a/x.txt", "/b/y c.pdf"}},
        {"  /a/x.txt,  ", {"/a/x.txt"}},
        {"/a/x.txt,/b/y.txt", {"/a/x.txt"}}, // typed without the closing ","
        {"/a/x.txt", {}},
        {"", {}},
        {"/a/x.txt,,", {"/a/x.txt"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailAttachmentPaths(QString::fromUtf8(c.line)), c.paths) << c.line;
}

TEST(MailMessageTest, HeaderTextsCannotAddHeaderLines)
{
    MailMessage m;
    m.fromName = QStringLiteral("Firma");
    m.fromAddress = QStringLiteral("info@firma.de");
    m.toAddress = m.fromAddress;
    m.toName = QStringLiteral("Kunden\r\nBcc: fremd@example.com");
    m.subject = QStringLiteral("Hallo\nBcc: fremd@example.com");
    m.body = QStringLiteral("Text");
    const QByteArray mime = ComposeMailMessage(m);
    EXPECT_FALSE(mime.contains("\nBcc:"));
    EXPECT_FALSE(mime.contains("fremd@example.com"));
    // Splitting at \n leaves a preceding \r on the line, where it counts toward the 78.
    for (const QByteArray& line : mime.split('\n'))
        EXPECT_LE(line.size(), 78) << line.constData();
}
