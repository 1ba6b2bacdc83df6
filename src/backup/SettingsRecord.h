#pragma once

#include "backup/BackupContainer.h"

#include <QByteArray>
#include <QString>

#include <span>

// A settings record of fixed size as the access files keep it: texts with a length byte in
// single-byte Windows text, flags of one byte, the bytes between them zero.

template <class Record> struct RecordText {
    int offset; // of the length byte
    int length; // characters at most
    QString Record::*member;
};

template <class Record> struct RecordFlag {
    int offset;
    bool Record::*member;
};

template <class Record> struct RecordLayout {
    int size;
    std::span<const RecordText<Record>> texts;
    std::span<const RecordFlag<Record>> flags;
};

// Texts longer than their field are cut; characters outside Windows-1252 become "?".
template <class Record> QByteArray EncodeRecord(const Record& record, const RecordLayout<Record>& layout)
{
    QByteArray out(layout.size, '\0');
    for (const RecordText<Record>& t : layout.texts) {
        const QByteArray bytes = ToAnsiName((record.*t.member).left(t.length));
        out[t.offset] = char(bytes.size());
        out.replace(t.offset + 1, bytes.size(), bytes);
    }
    for (const RecordFlag<Record>& f : layout.flags)
        out[f.offset] = record.*f.member ? 1 : 0;
    return out;
}

// Fewer bytes than the layout's size give an empty record; a length byte above its field is read
// as the field's size.
template <class Record> Record DecodeRecord(const QByteArray& bytes, const RecordLayout<Record>& layout)
{
    Record record;
    if (bytes.size() < layout.size)
        return record;
    for (const RecordText<Record>& t : layout.texts) {
        const int length = qMin(int(quint8(bytes[t.offset])), t.length);
        record.*t.member = FromAnsiName(bytes.mid(t.offset + 1, length));
    }
    for (const RecordFlag<Record>& f : layout.flags)
        record.*f.member = bytes[f.offset] != 0;
    return record;
}

// The settings file of the current client named by fileName ("Ftpcnf" + client + ".ccf") in the
// program folder; empty while no program folder is set.
QString ClientSettingsPath(QString (*fileName)(int mandantNr));
// Reads the record of the size from the file; a missing file is first written by createMissing.
// False when there is no path or the whole record could not be read.
bool ReadSettingsRecord(const QString& path, int size, bool (*createMissing)(), QByteArray& bytes);
