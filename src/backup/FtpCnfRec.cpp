/*
 * Translates the FTP access to and from its fixed byte record: tables drive the shared codec, and
 * the quota, which they do not cover, is handled separately.
 */
#include "backup/FtpCnfRec.h"

#include "backup/SettingsRecord.h"

#include <QtEndian>

namespace
{

// Each text takes a length byte plus its field: host 41 + 1 + 80 gives 122, where user begins.
constexpr RecordText<TFtpCnfRec> ftpTexts[] = {
    {41, FtpHostNameLength, &TFtpCnfRec::hostName},
    {122, FtpUserNameLength, &TFtpCnfRec::userName},
    {203, FtpPasswordLength, &TFtpCnfRec::password},
    {224, FtpVaultFolderLength, &TFtpCnfRec::vaultFolder},
    {245, FtpKeywordLength, &TFtpCnfRec::keyword},
};
constexpr RecordFlag<TFtpCnfRec> ftpFlags[] = {{286, &TFtpCnfRec::plainLoginAllowed}};
constexpr RecordLayout<TFtpCnfRec> ftpLayout{FtpCnfRecSize, ftpTexts, ftpFlags};
constexpr int quotaOffset = 288;

} // namespace

QByteArray EncodeFtpCnfRec(const TFtpCnfRec& record)
{
    QByteArray out = EncodeRecord(record, ftpLayout);
    qToLittleEndian<qint32>(record.quotaMB, out.data() + quotaOffset);
    return out;
}

TFtpCnfRec DecodeFtpCnfRec(const QByteArray& bytes)
{
    TFtpCnfRec record = DecodeRecord(bytes, ftpLayout);
    // Shorter input leaves the quota at 0 instead of reading past the end.
    if (bytes.size() >= FtpCnfRecSize)
        record.quotaMB = qFromLittleEndian<qint32>(bytes.constData() + quotaOffset);
    return record;
}
