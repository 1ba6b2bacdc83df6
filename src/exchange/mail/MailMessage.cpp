/*
 * Turns a MailMessage into the bytes of a complete mail and gathers what goes into it.
 * MailAttachmentPaths splits the attachment line into paths, AttachMailFiles reads those files
 * into the message, and ComposeMailMessage then writes the headers followed by the body alone or
 * by a multipart body with the attachments. The helpers before them encode names, texts and data
 * so that they fit the line lengths of mail.
 */
#include "exchange/mail/MailMessage.h"

#include "backup/BackupContainer.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QUrl>

namespace
{

const QByteArray crlf("\r\n");

// Printable ASCII only. Line breaks and tabs fail as well, so a text holding them goes out encoded
// and cannot start a header line of its own. An empty text passes.
bool plainHeaderText(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// Encoded words of at most 75 characters, folded onto lines of their own; a character is never
// split between two words.
QByteArray encodedWords(const QString& text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    const auto flush = [&] {
        if (!chunk.isEmpty())
            words << QByteArray("=?UTF-8?B?") + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character, because converting its halves separately to
        // UTF-8 would lose it.
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        // 45 bytes become 60 base64 characters, and with the 12 around them a word has 72. The
        // test comes before appending, so a character that no longer fits opens the next word
        // whole.
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        i += n - 1;
    }
    flush();
    // The blank after the line break marks the next line as a continuation of the same header.
    return words.join(crlf + ' ');
}

QByteArray headerText(const QString& text)
{
    // Plain text is written unfolded, so a long one takes the encoded way, which folds it before
    // the 998 characters a mail line may have.
    if (plainHeaderText(text) && text.size() <= 900)
        return text.toLatin1();
    return encodedWords(text);
}

// A display name with its address.
QByteArray mailbox(const QString& name, const QString& address)
{
    const QByteArray angle = '<' + address.toUtf8() + '>';
    if (name.isEmpty())
        return angle;
    if (plainHeaderText(name) && name.size() <= 200) {
        QByteArray quoted = name.toLatin1();
        // Backslashes have to be doubled first, otherwise the ones put before the quotes would be
        // doubled too.
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return '"' + quoted + "\" " + angle;
    }
    return encodedWords(name) + crlf + ' ' + angle;
}

QByteArray dateText(const QDateTime& date)
{
    // The C locale keeps day and month names English, as mail dates need them whatever the
    // system's language.
    const QLocale c = QLocale::c();
    const int offset = date.offsetFromUtc() / 60;
    // The sign is written separately, so hours and minutes come from the absolute value: -210
    // minutes give "-0330".
    const int abs = qAbs(offset);
    return (c.toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss "))
        + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        + QStringLiteral("%1%2")
              .arg(abs / 60, 2, 10, QLatin1Char('0'))
              .arg(abs % 60, 2, 10, QLatin1Char('0')))
        .toLatin1();
}

QString normalizedLines(const QString& text)
{
    QString t = text;
    // The pairs go first; replacing single returns before them would turn each "\r\n" into two
    // line ends.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Quoted-printable of UTF-8 text, lines of at most 76 characters.
QByteArray quotedPrintable(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    const QStringList lines = normalizedLines(text).split(QLatin1Char('\n'));
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QByteArray bytes = lines[l].toUtf8();
        int column = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = quint8(bytes[i]);
            // A blank or tab at the end of a line is written as "=20" or "=09", since mail servers
            // may strip trailing blanks.
            const bool last = i + 1 == bytes.size();
            QByteArray piece;
            if ((b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last))
                piece = QByteArray(1, char(b));
            else
                piece = QByteArray(1, '=') + hex[b >> 4] + hex[b & 15];
            // 75 leaves room for the "=" of the soft break, which makes 76. A piece is tested as a
            // whole, so an "=XX" is never torn apart.
            if (column + piece.size() > 75) {
                out += "=\r\n";
                column = 0;
            }
            out += piece;
            column += int(piece.size());
        }
        if (l + 1 < lines.size())
            out += crlf;
    }
    // The closing line end lets a boundary follow directly on a line of its own.
    return out + crlf;
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray all = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < all.size(); i += 76)
        out += all.mid(i, 76) + crlf;
    return out;
}

QByteArray textPartHeader()
{
    return "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n";
}

// A file name as parameter: quoted when plain, else in the extended form of RFC 2231.
QByteArray fileNameParameter(const char* parameter, const QString& name)
{
    // A quote or backslash would need escaping within the quotes, so such names take the
    // percent-encoded form, as names with umlauts do.
    if (plainHeaderText(name) && !name.contains(QLatin1Char('"')) && !name.contains(QLatin1Char('\\')))
        return QByteArray(parameter) + "=\"" + name.toLatin1() + '"';
    return QByteArray(parameter) + "*=UTF-8''" + QUrl::toPercentEncoding(name);
}

QByteArray randomToken()
{
    return QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

} // namespace

QByteArray ComposeMailMessage(const MailMessage& message, const QDateTime& date)
{
    QByteArray out;
    out += "Date: " + dateText(date) + crlf;
    out += "From: " + mailbox(message.fromName, message.fromAddress) + crlf;
    out += "To: " + mailbox(message.toName, message.toAddress) + crlf;
    if (!message.subject.isEmpty())
        out += "Subject: " + headerText(message.subject) + crlf;
    // The part after the "@" completes the Message-ID; an address without one gives an empty text
    // and so "localhost".
    const QString domain = message.fromAddress.section(QLatin1Char('@'), 1);
    out += "Message-ID: <" + randomToken() + '.' + QByteArray::number(date.toMSecsSinceEpoch()) + '@'
        + (domain.isEmpty() ? QByteArray("localhost") : domain.toUtf8()) + '>' + crlf;
    out += "MIME-Version: 1.0\r\n";
    if (message.attachments.isEmpty())
        return out + textPartHeader() + crlf + quotedPrintable(message.body);

    // "=_" never occurs in quoted-printable or base64 text.
    const QByteArray boundary = "=_Part_" + randomToken() + randomToken();
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + crlf + textPartHeader() + crlf + quotedPrintable(message.body);
    for (const MailAttachment& a : message.attachments) {
        out += "--" + boundary + crlf;
        out += "Content-Type: " + a.mimeType.toLatin1() + "; " + fileNameParameter("name", a.fileName) + crlf;
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; " + fileNameParameter("filename", a.fileName) + crlf + crlf;
        out += base64Lines(a.data);
    }
    return out + "--" + boundary + "--" + crlf;
}

QStringList MailAttachmentPaths(const QString& attachmentLine)
{
    QStringList pieces = attachmentLine.trimmed().split(QLatin1Char(','));
    // Every path in the line ends with a comma, so the piece after the last one is dropped:
    // "a.txt,b.txt," gives two paths. An empty line splits into one empty piece and gives none.
    pieces.removeLast();
    QStringList paths;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // A file picked in the dialog may have a comma in its name: a piece that is no file is
        // joined with the pieces after it while together they name an existing file.
        QString path = pieces[i];
        if (!QFileInfo(path).isFile()) {
            QString joined = path;
            for (qsizetype j = i + 1; j < pieces.size(); ++j) {
                joined += QLatin1Char(',') + pieces[j];
                if (QFileInfo(joined).isFile()) {
                    path = joined;
                    // Skips the pieces used up by the joined name. If no joining finds a file, the
                    // piece stays as it is, and AttachMailFiles later reports it as the failed
                    // path.
                    i = j;
                    break;
                }
            }
        }
        if (!path.trimmed().isEmpty())
            paths << path;
    }
    return paths;
}

// Stops at the first file that cannot be read and names it in failedPath; the files read before it
// remain attached to the message.
bool AttachMailFiles(MailMessage& message, const QStringList& paths, QString& failedPath)
{
    const QMimeDatabase types;
    for (const QString& path : paths) {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            failedPath = path;
            return false;
        }
        MailAttachment a;
        a.fileName = QFileInfo(path).fileName();
        // The type is decided by the file name alone, without looking into the content.
        a.mimeType = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
        a.data = file.readAll();
        // readAll returns what it got even after an error, so only this check tells a partly read
        // file from a complete one.
        if (file.error() != QFileDevice::NoError) {
            failedPath = path;
            return false;
        }
        message.attachments << a;
    }
    return true;
}

QString DecodeMailTextFile(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for
    // further input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Bytes that are not valid UTF-8, such as a lone 0xE4 for "ä", are read as ANSI text instead.
    return FromAnsiName(bytes);
}
