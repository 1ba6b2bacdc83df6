#pragma once

#include "backup/BackupContainer.h"
#include "backup/BackupEvents.h"
#include "core/startup/Globals.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <zlib.h>

#include <map>

inline void WriteBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void SetModified(const QString& path, const QDateTime& time)
{
    QFile f(path);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(time, QFileDevice::FileModificationTime);
}

// zlib's own one-call compression, as the format prescribes it.
inline QByteArray Compress9(const QByteArray& data)
{
    uLongf length = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(length), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.constData()),
        uLong(data.size()), 9);
    out.resize(qsizetype(length));
    return out;
}

// Mixed data that compresses like table files: repeated records with varying fields.
inline QByteArray TableLikeBytes(qsizetype size, quint32 seed)
{
    QByteArray out;
    out.reserve(size);
    quint32 x = seed | 1;
    while (out.size() < size) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out += "Kunde ";
        out += QByteArray::number(x % 100000);
        out += ";Musterstra\xdf"
               "e ";
        out += QByteArray::number(x % 250);
        out += ';';
        out += char(x & 0xFF);
        out += char((x >> 8) & 0xFF);
        out += '\n';
    }
    out.truncate(size);
    return out;
}

// Bytes that compress quickly: noise with runs of zeros, like the free pages of a table file.
inline QByteArray NoiseBytes(qsizetype size, quint32 seed)
{
    QByteArray out(size, '\0');
    quint32 x = seed | 1;
    for (qsizetype i = 0; i < size; ++i) {
        if ((i / 4096) % 3 == 2)
            continue;
        x = x * 1664525u + 1013904223u;
        out[i] = char(x >> 24);
    }
    return out;
}

// Puts name into the name field of directory record `record` of a container's bytes.
inline void SetStoredName(QByteArray& b, int record, const QByteArray& name)
{
    const int at = record * BackupRecordSize;
    b[at] = char(name.size());
    b.replace(at + 1, BackupNameCapacity, name + QByteArray(BackupNameCapacity - name.size(), '\0'));
}

// A database of this program in folder with the table Kunden of `rows` rows, closed again, and
// Version.Dat as a client's working data has it.
inline void MakeClientDatabase(const QString& folder, int rows = 3)
{
    {
        auto db = Session::instance().database(folder);
        TTableDef def;
        def.name = QStringLiteral("Kunden");
        def.fields = {{"K_ID", ftInteger, 0}, {"K_Name", ftString, 40}};
        def.indexes = {{"", "K_ID", ixPrimary | ixUnique}, {"Name", "K_Name", 0}};
        db->createTable(def);
        Table t(folder, def.name);
        t.open();
        for (int i = 1; i <= rows; ++i) {
            t.append();
            t.fieldByName("K_ID")->setAsInteger(i);
            t.fieldByName("K_Name")->setAsString(QStringLiteral("Kunde %1 Müller").arg(i));
            t.post();
        }
    }
    Session::instance().closeDatabase(folder);
    WriteBytes(QDir(folder).filePath(QStringLiteral("Version.Dat")), "240\r\n");
}

// Every file of a folder tree with its bytes and last-write time: a folder is unchanged when
// this stays the same.
inline std::map<QString, std::pair<QByteArray, QDateTime>> FolderState(const QString& folder)
{
    std::map<QString, std::pair<QByteArray, QDateTime>> state;
    QDir root(folder);
    const QFileInfoList entries
        = root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : entries) {
        if (fi.isDir()) {
            for (const auto& [name, value] : FolderState(fi.absoluteFilePath()))
                state[fi.fileName() + QLatin1Char('/') + name] = value;
            state[fi.fileName() + QLatin1Char('/')] = {};
        } else {
            state[fi.fileName()] = {ReadBytes(fi.absoluteFilePath()), fi.lastModified()};
        }
    }
    return state;
}

// A restore journals its folder swap in the program folder: a test gets a program folder of its own.
class ScopedProgramFolder
{
public:
    ScopedProgramFolder()
        : saved_(ProgramFolder)
    {
        ProgramFolder = dir_.path() + QLatin1Char('/');
    }
    ~ScopedProgramFolder() { ProgramFolder = saved_; }
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

private:
    QTemporaryDir dir_;
    QString saved_;
};

// Records what an engine reports.
struct EventLog {
    QStringList errors;
    QStringList steps;
    qint64 started = -1;
    QString comment;
    int restoredFiles = -1;
    qint64 restoredTotal = -1;

    BackupEvents events()
    {
        BackupEvents e;
        e.start = [this](qint64 total) { started = total; };
        e.fileBegun = [this](int n, const QString& name, qint64 size) {
            steps << QStringLiteral("%1 %2 %3").arg(n).arg(name).arg(size);
        };
        e.fileDone = [this](qint64, const QString& status) { steps << status; };
        e.comment = [this](const QString& text) { comment = text; };
        e.restored = [this](int files, qint64 total) {
            restoredFiles = files;
            restoredTotal = total;
        };
        e.error = [this](const QString& text) { errors << text; };
        return e;
    }
};
