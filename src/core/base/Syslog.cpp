#include "core/base/Syslog.h"

#include "core/base/Common.h"
#include "core/base/NoFollowFile.h"
#include "core/base/ReplacingFile.h"
#include "core/base/SmallFiles.h"
#include "core/startup/Globals.h"

#include <QFile>
#include <QFileInfo>

namespace
{

constexpr qint64 trimBlockSize = 128;
constexpr qint64 trimThresholdBlocks = 400; // 51,200 bytes
constexpr qint64 keptTail = 20001;
constexpr qint64 keptMaximum = 20000;

bool writingLine = false;

class WriteGuard
{
public:
    WriteGuard() { writingLine = true; }
    ~WriteGuard() { writingLine = false; }
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;
};

// The newest lines of the log: everything after the first line feed at or after size - 20,001.
// Nothing when that stretch holds no line feed.
bool readKeptPart(const QString& path, QByteArray& kept)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return false;
    const qint64 start = qMax<qint64>(0, log.size() - keptTail);
    if (!log.seek(start))
        return false;
    const QByteArray tail = log.readAll();
    if (log.error() != QFileDevice::NoError)
        return false;
    const qsizetype lineFeed = tail.indexOf('\n');
    kept = lineFeed < 0 ? QByteArray() : tail.mid(lineFeed + 1, keptMaximum);
    return true;
}

// Opens the log to append a line, creating it when missing; never through a link.
bool OpenForAppend(QFile& log)
{
    return OpenWithoutLinks(log, RealFilePath(SyslogFileName), QIODevice::WriteOnly | QIODevice::Append);
}

// A log that is a link out of its folder is not written; the user learns it once, as logging then
// stays off.
bool LogLinkedOut()
{
    QString error;
    if (MayWriteOwnFile(SyslogFileName, &error))
        return false;
    SyslogEnabled = false;
    ShowErrorBox(error);
    return true;
}

} // namespace

QString FormatSyslogLine(const QDateTime& time, const QString& userTag, const QString& message)
{
    // One call is one line: line breaks inside the message would forge further lines.
    QString text = message;
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + QLatin1Char('<') + PadLeft(userTag, 20)
        + QLatin1Char('>') + text;
}

QString FormatSessionTag(int sessionNumber, const QString& networkUserName)
{
    return IntToStrWidth(sessionNumber, 3) + QLatin1String(" : ") + networkUserName.left(15);
}

QString NoSessionTag()
{
    return QStringLiteral("????");
}

bool TrimSyslog()
{
    const QFileInfo info(SyslogFileName);
    // A write-protected log keeps its content; the line after it cannot be appended either.
    if (info.size() / trimBlockSize >= trimThresholdBlocks && !IsReadOnlyFile(SyslogFileName)) {
        QByteArray kept;
        // In one step, so the log keeps its old content when anything fails.
        if (readKeptPart(SyslogFileName, kept))
            WriteFileReplacing(SyslogFileName, kept);
    }
    QFile log(SyslogFileName);
    if (!log.open(QIODevice::ReadOnly)) {
        SyslogEnabled = false;
        return false;
    }
    return true;
}

void WriteSyslog(const QString& message)
{
    if (!SyslogEnabled || writingLine || SyslogFileName.isEmpty())
        return;
    WriteGuard guard;
    if (LogLinkedOut())
        return;

    QFile log(SyslogFileName);
    if (!log.open(QIODevice::ReadOnly)) {
        // A log that exists but cannot be read is never replaced by an empty one.
        if (log.exists() || !OpenForAppend(log)) {
            SyslogEnabled = false;
            return;
        }
    }
    log.close();

    if (!TrimSyslog())
        return;

    const QByteArray line
        = FormatSyslogLine(QDateTime::currentDateTime(), CurrentUserName, message).toUtf8() + "\r\n";
    if (IsReadOnlyFile(SyslogFileName) || !OpenForAppend(log) || log.write(line) != line.size()
        || !log.flush())
        SyslogEnabled = false;
}

void WriteSyslogTimestamp()
{
    WriteSyslog(QStringLiteral("TIMESTAMP"));
}
