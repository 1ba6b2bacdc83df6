#include "backup/FtpCnfRec.h"

#include "backup/BackupContainer.h"

#include <QtEndian>

namespace
{

struct Slot {
    int offset;
    int length;
};

constexpr Slot hostSlot{41, FtpHostNameLength};
constexpr Slot userSlot{122, FtpUserNameLength};
constexpr Slot passwordSlot{203, FtpPasswordLength};
constexpr Slot folderSlot{224, FtpVaultFolderLength};
constexpr Slot keywordSlot{245, FtpKeywordLength};
constexpr int plainLoginOffset = 286;
constexpr int quotaOffset = 288;

void putText(QByteArray& out, Slot slot, const QString& text)
{
    const QByteArray bytes = ToAnsiName(text.left(slot.length));
    out[slot.offset] = char(bytes.size());
    out.replace(slot.offset + 1, bytes.size(), bytes);
}

QString getText(const QByteArray& in, Slot slot)
{
    const int length = qMin(int(quint8(in[slot.offset])), slot.length);
    return FromAnsiName(in.mid(slot.offset + 1, length));
}

} // namespace

QByteArray EncodeFtpCnfRec(const TFtpCnfRec& record)
{
    QByteArray out(FtpCnfRecSize, '\0');
    putText(out, hostSlot, record.hostName);
    putText(out, userSlot, record.userName);
    putText(out, passwordSlot, record.password);
    putText(out, folderSlot, record.vaultFolder);
    putText(out, keywordSlot, record.keyword);
    out[plainLoginOffset] = record.plainLoginAllowed ? 1 : 0;
    qToLittleEndian<qint32>(record.quotaMB, out.data() + quotaOffset);
    return out;
}

TFtpCnfRec DecodeFtpCnfRec(const QByteArray& bytes)
{
    TFtpCnfRec record;
    if (bytes.size() < FtpCnfRecSize)
        return record;
    record.hostName = getText(bytes, hostSlot);
    record.userName = getText(bytes, userSlot);
    record.password = getText(bytes, passwordSlot);
    record.vaultFolder = getText(bytes, folderSlot);
    record.keyword = getText(bytes, keywordSlot);
    record.plainLoginAllowed = bytes[plainLoginOffset] != 0;
    record.quotaMB = qFromLittleEndian<qint32>(bytes.constData() + quotaOffset);
    return record;
}
