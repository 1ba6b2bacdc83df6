/*
 * Reads small text files into lines, writes whole files through ReplacingFile and words the German
 * messages for both. Reading goes from bytes through the decoder to unified line ends; writing
 * joins open, write and commit, and copying feeds that path with a file read wholly into memory.
 * Failures come back as return values and texts, except that CreateMarkerFile shows a box for a
 * refused link.
 */
#include "core/base/SmallFiles.h"

#include "core/base/Common.h"
#include "core/base/ReplacingFile.h"
#include "platform/db/store/SqliteReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>

QString DecodeSettingsText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // One invalid sequence sends the whole text to Latin-1: the bytes 4D FC 6C 6C 65 72 are not
    // UTF-8 and become "Müller".
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

SmallFileRead ReadSettingsLines(const QString& path, QStringList& lines)
{
    lines.clear();
    QFile file(path);
    if (!file.exists())
        return SmallFileRead::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return SmallFileRead::Unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return SmallFileRead::Unreadable;
    QString text = DecodeSettingsText(bytes);
    // A byte order mark left in the text would stick to the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The pair goes first, or each \r\n would become two line ends: "a\r\nb\rc" gives the three
    // lines a, b and c.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // An empty file splits into one empty string, which is removed below, so it gives Ok with no
    // lines.
    lines = text.split(QLatin1Char('\n'));
    // A final line end does not start another line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return SmallFileRead::Ok;
}

bool IsReadOnlyFile(const QString& path)
{
    const QFileInfo info(path);
    // For root isWritable() is true even on a file of mode 0444, so the owner's write bit is
    // checked too.
    return info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner));
}

QString FileWriteRefusalText(const QString& path, int errnoValue)
{
    if (errnoValue == EACCES || errnoValue == EPERM) {
        if (IsReadOnlyFile(path))
            return QStringLiteral("Die Datei ist schreibgeschützt.");
        if (IsReadOnlyFile(QFileInfo(path).absolutePath()))
            return QStringLiteral("Der Ordner ist schreibgeschützt.");
    }
    return FileErrnoReasonText(errnoValue);
}

bool WriteFileReplacing(const QString& path, const QByteArray& data, QString* errorText, QString* reasonText)
{
    ReplacingFile file(path);
    bool written = file.open(errorText);
    // open() and commit() word their own failures, a refused write does not. It also skips
    // commit(), and the destructor then drops the partial temporary file.
    if (written && !file.write(data)) {
        if (errorText)
            *errorText = FileNotWritableText(path);
        written = false;
    }
    written = written && file.commit(errorText);
    if (!written && reasonText)
        *reasonText = file.reasonText();
    return written;
}

bool CreateMarkerFile(const QString& path)
{
    // Commits without writing a byte, which gives the empty file. ReplacingFile is used directly
    // because refusedLink() decides about the box.
    ReplacingFile file(path);
    QString error;
    if (file.open(&error) && file.commit(&error))
        return true;
    if (file.refusedLink())
        ShowErrorBox(error);
    return false;
}

bool CopyFileReplacing(const QString& source, const QString& target, QString* errorText)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = FileNotReadableText(source);
        return false;
    }
    const QByteArray bytes = in.readAll();
    // readAll() returns what it got before an error; without this check a partial copy would
    // replace the target.
    if (in.error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = FileNotReadableText(source);
        return false;
    }
    return WriteFileReplacing(target, bytes, errorText);
}

QString DisplayPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString FolderNotCreatedText(const QString& folder)
{
    return QStringLiteral("Das Verzeichnis\n%1\nkonnte nicht angelegt werden.").arg(DisplayPath(folder));
}

QString FileNotReadableText(const QString& path)
{
    return QStringLiteral("Die Datei\n%1\nkann nicht gelesen werden.").arg(DisplayPath(path));
}

QString FileMissingText(const QString& path, const QString& what)
{
    const QFileInfo file(path);
    // All three values go into one arg() call, so a "%1" in a file name is not taken for a
    // placeholder.
    return QStringLiteral("%1 „%2“ fehlt.\nSie wird im Ordner\n%3\ngesucht.")
        .arg(what, file.fileName(), DisplayPath(file.absolutePath()));
}

QString FileNotWritableText(const QString& path)
{
    return QStringLiteral("Die Datei\n%1\nkann nicht geschrieben werden.").arg(DisplayPath(path));
}

QString FileReadOnlyText(const QString& path)
{
    return QStringLiteral("Die Datei\n%1\nist schreibgeschützt und kann nicht geschrieben werden.")
        .arg(DisplayPath(path));
}
