#pragma once

#include <QByteArray>
#include <QString>

// The FTP access of the vault as it is kept per client: server, account, vault folder, keyword of
// the file cipher and the quota. In the file it is one record of 292 bytes (strings with a
// length byte, single-byte Windows text):
//   0 reserved (41)  41 host (1 + 80)  122 user (1 + 80)  203 password (1 + 20)
//   224 vault folder (1 + 20)  245 keyword (1 + 40)  286 unencrypted login allowed (1)
//   287 reserved (1)  288 quota in MB (int32 LE)
struct TFtpCnfRec {
    QString hostName;
    QString userName;
    QString password;
    QString vaultFolder;
    QString keyword;
    qint32 quotaMB = 0;
    // The password may go unencrypted to a server that offers no TLS (off in older files).
    bool plainLoginAllowed = false;

    bool operator==(const TFtpCnfRec&) const = default;
};

constexpr int FtpCnfRecSize = 292;
constexpr int FtpHostNameLength = 80;
constexpr int FtpUserNameLength = 80;
constexpr int FtpPasswordLength = 20;
constexpr int FtpVaultFolderLength = 20;
constexpr int FtpKeywordLength = 40;

// Texts longer than their field are cut; characters outside Windows-1252 become "?".
QByteArray EncodeFtpCnfRec(const TFtpCnfRec& record);
// bytes holds FtpCnfRecSize bytes; a length byte above its field is read as the field's size.
TFtpCnfRec DecodeFtpCnfRec(const QByteArray& bytes);
