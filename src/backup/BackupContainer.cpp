/*
 * Converts between backup containers on disk and their in-memory form. Reading the directory takes
 * record 0 first, checks its file count against the device size and only then reads the file
 * records; writing encodes all records into one block. The remaining functions translate what the
 * records and container names hold: ANSI names, packed DOS times, header comments and sortable
 * file names. They share no state beyond a constant character table and a compiled pattern.
 */
#include "backup/BackupContainer.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTime>

#include <cstring>

namespace
{

void putLe32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

quint32 getLe32(const char* p)
{
    quint32 v = 0;
    // The cast to quint8 comes first because a signed char such as 0xFF would otherwise widen to
    // 0xFFFFFFFF and set all higher bits.
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(p[i])) << (8 * i);
    return v;
}

// Code page 1252 in 0x80..0x9F; the five unassigned bytes map to the control character of the
// same number, as Windows does.
constexpr char16_t cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QByteArray EncodeTheader(const Theader& record)
{
    // Zero filling fixes the bytes that nothing below writes: the rest of a short name, byte 67
    // and bytes 81 to 83.
    QByteArray out(BackupRecordSize, '\0');
    char* p = out.data();
    const int len = int(qMin<qsizetype>(record.name.size(), BackupNameCapacity));
    // Byte 0 is the name length, bytes 1 to 66 the name; a longer name is cut without notice.
    p[0] = char(len);
    std::memcpy(p + 1, record.name.constData(), size_t(len));
    putLe32(p + 68, quint32(record.size));
    putLe32(p + 72, record.dosDateTime);
    putLe32(p + 76, quint32(record.compressedSize));
    p[80] = char(record.version);
    return out;
}

Theader DecodeTheader(const char* data)
{
    Theader r;
    // Read as unsigned, so a damaged length byte of 200 becomes 66 instead of a negative length.
    const int len = qMin(int(quint8(data[0])), BackupNameCapacity);
    r.name = QByteArray(data + 1, len);
    r.size = qint32(getLe32(data + 68));
    r.dosDateTime = getLe32(data + 72);
    r.compressedSize = qint32(getLe32(data + 76));
    r.version = quint8(data[80]);
    return r;
}

QString MakeBackupHeaderName(int version, const QString& comment)
{
    // The comment is appended after arg has run, so a "%1" in it stays as typed. Version 7 gives
    // "007:".
    return QStringLiteral("%1:").arg(version, 3, 10, QLatin1Char('0')) + comment;
}

QString GetBackupComment(const QString& headerText)
{
    const qsizetype colon = headerText.indexOf(QLatin1Char(':'));
    return colon < 0 ? headerText : headerText.mid(colon + 1);
}

bool ReadBackupHeader(QIODevice& container, Theader& header)
{
    char buf[BackupRecordSize];
    if (container.read(buf, BackupRecordSize) != BackupRecordSize)
        return false;
    header = DecodeTheader(buf);
    return true;
}

int ReadBackupDirectory(QIODevice& container, TheaderArray& directory)
{
    directory.clear();
    Theader header;
    if (!container.seek(0) || !ReadBackupHeader(container, header))
        return -1;
    const qint64 n = header.fileCount();
    // In 64 bits the product cannot overflow, whatever the 32-bit count says. Two files need 3 *
    // 84 = 252 bytes.
    if (n < 0 || (n + 1) * BackupRecordSize > container.size())
        return -1;
    const QByteArray rest = container.read(n * BackupRecordSize);
    if (rest.size() != n * BackupRecordSize)
        return -1;
    directory.reserve(size_t(n + 1));
    directory.push_back(header);
    for (qint64 i = 0; i < n; ++i)
        directory.push_back(DecodeTheader(rest.constData() + i * BackupRecordSize));
    // The directory holds one entry more than the number returned, with record 0 at index 0. The
    // device now stands at the first file's stream.
    return int(n);
}

bool WriteBackupDirectory(QIODevice& container, const TheaderArray& directory)
{
    // Written at the current position without a seek, so the caller has to place the device first.
    QByteArray all;
    all.reserve(qsizetype(directory.size()) * BackupRecordSize);
    for (const Theader& r : directory)
        all += EncodeTheader(r);
    return container.write(all) == all.size();
}

bool ReadBackupHeaderName(const QString& path, QString& headerText)
{
    QFile file(path);
    Theader header;
    if (!file.open(QIODevice::ReadOnly) || !ReadBackupHeader(file, header))
        return false;
    headerText = FromAnsiName(header.name);
    return true;
}

QByteArray ToAnsiName(const QString& name, bool* ok)
{
    QByteArray out;
    out.reserve(name.size());
    bool all = true;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32; ++i) {
            if (cp1252High[i] == u)
                found = i;
        }
        if (found < 0) {
            all = false;
            out += '?';
        } else {
            out += char(0x80 + found);
        }
    }
    if (ok)
        *ok = all;
    return out;
}

QString FromAnsiName(const QByteArray& name)
{
    QString out;
    out.reserve(name.size());
    for (char ch : name) {
        const quint8 b = quint8(ch);
        out += (b >= 0x80 && b < 0xA0) ? QChar(cp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

bool IsPlainStoredName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

quint32 ToDosDateTime(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // Stored as 1 January 1980, 00:00, also for an invalid time.
    if (!local.isValid() || d.year() < 1980)
        return (1u << 21) | (1u << 16);
    // The year has 7 bits, so 2107 is the last one; later times become 31 December 2107, 23:59:58.
    if (d.year() > 1980 + 127)
        return (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
    // Seconds are stored in steps of two: 14:30:45 stores 22 and is read back as 14:30:44.
    return (quint32(d.year() - 1980) << 25) | (quint32(d.month()) << 21) | (quint32(d.day()) << 16)
        | (quint32(t.hour()) << 11) | (quint32(t.minute()) << 5) | quint32(t.second() / 2);
}

QDateTime FromDosDateTime(quint32 value)
{
    const QDate d(int(value >> 25) + 1980, int((value >> 21) & 0x0F), int((value >> 16) & 0x1F));
    const int hour = int((value >> 11) & 0x1F);
    const int minute = int((value >> 5) & 0x3F);
    const int second = int(value & 0x1F) * 2;
    // The bit fields can hold more than a clock shows, for example 30 in the seconds field, which
    // would mean 60.
    if (!d.isValid() || hour > 23 || minute > 59 || second > 59)
        return {};
    return QDateTime(d, QTime(hour, minute, second));
}

bool IsBackupContainerName(const QString& name)
{
    // Checks the shape only: a date of 99.99.2024 passes.
    static const QRegularExpression pattern(
        QStringLiteral("^FB[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}v[0-9]{3,}\\.CC[A-Z]$"));
    return pattern.match(name).hasMatch();
}

QString BackupNameSortKey(const QString& name)
{
    // The offsets are fixed, so the name must have the container form: "FB05.03.2024v001.CCB"
    // gives "20240305v001".
    return name.mid(8, 4) + name.mid(5, 2) + name.mid(2, 2) + name.mid(12, 4);
}
