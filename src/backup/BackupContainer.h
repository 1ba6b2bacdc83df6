#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <vector>

// The backup container: n + 1 directory records of 84 bytes (record 0 describes the whole
// container, records 1..n the files), followed by one zlib stream per file in directory order.
// All integers are little-endian.

constexpr int BackupRecordSize = 84;
constexpr int BackupNameCapacity = 66;
constexpr int BackupDataVersion = 240;

// One directory record. In record 0, dosDateTime holds the number of files and the sizes hold the
// totals of all files.
struct Theader {
    QByteArray name; // single-byte Windows ANSI text, at most 66 bytes
    qint32 size = 0;
    quint32 dosDateTime = 0;
    qint32 compressedSize = 0;
    quint8 version = 0;

    qint32 fileCount() const { return qint32(dosDateTime); }
};

using TheaderArray = std::vector<Theader>;

QByteArray EncodeTheader(const Theader& record);
// data must hold BackupRecordSize bytes. A name length above 66 is cut to 66.
Theader DecodeTheader(const char* data);

// "240:comment": the version as three digits, a colon and the comment.
QString MakeBackupHeaderName(int version, const QString& comment);
// The text after the first colon; the whole text when there is none.
QString GetBackupComment(const QString& headerText);

// Reads record 0 from the current position. False when 84 bytes cannot be read.
bool ReadBackupHeader(QIODevice& container, Theader& header);
// Reads the whole directory from offset 0 and returns the number of files, or -1 when it cannot
// be read. A file count that is negative or needs more records than the device holds is refused
// before anything is allocated.
int ReadBackupDirectory(QIODevice& container, TheaderArray& directory);
bool WriteBackupDirectory(QIODevice& container, const TheaderArray& directory);
// The header text of record 0 of the container at path; false when it cannot be read.
bool ReadBackupHeaderName(const QString& path, QString& headerText);

// Stored names are Windows ANSI (code page 1252).
QByteArray ToAnsiName(const QString& name, bool* ok = nullptr);
QString FromAnsiName(const QByteArray& name);
// A name that may be joined to a folder: not empty, not "." or "..", no path separators, drive
// colon or control characters.
bool IsPlainStoredName(const QString& name);

// Packed MS-DOS date-time in local time; times before 1980 are stored as 1 January 1980.
quint32 ToDosDateTime(const QDateTime& time);
// An invalid QDateTime when the value does not denote a real date and time.
QDateTime FromDosDateTime(quint32 value);

// Container names: "FB" + "dd.mm.yyyy" + "v" + at least three digits + "." + "CC" + kind letter.
bool IsBackupContainerName(const QString& name);
// Year, month, day, "v" and number: byte-wise comparison orders containers by date and number.
QString BackupNameSortKey(const QString& name);
