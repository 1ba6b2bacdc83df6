#pragma once

#include <QByteArray>
#include <QString>

// The mail access of a client as it is kept in its settings file: one record of 408 bytes, texts
// with a length byte in single-byte Windows text, the bytes after a text zero:
//   0 reserved (41)  41 host (1 + 80)  122 user (1 + 80)  203 sender name (1 + 80)
//   284 sender address (1 + 80)  365 password (1 + 20)  386 STARTTLS required (1)
//   387 unencrypted login allowed (1)  388 reserved (19)  407 login required (1)
struct TMailCnfRec {
    QString MailHost;
    QString MailUser;
    QString MailSenderName;
    QString MailSenderAddress;
    QString MailPassword;
    bool MailAuth = false;
    // Without it the connection is encrypted whenever the server offers it.
    bool MailTlsRequired = false;
    // The login may go unencrypted to a server that offers no STARTTLS (off in older files).
    bool MailPlainLoginAllowed = false;

    bool operator==(const TMailCnfRec&) const = default;
};

constexpr int MailCnfRecSize = 408;
constexpr int MailTextLength = 80;
constexpr int MailPasswordLength = 20;

// Texts longer than their field are cut; characters outside Windows-1252 become "?".
QByteArray EncodeMailCnfRec(const TMailCnfRec& record);
// bytes holds MailCnfRecSize bytes (fewer give an empty record); a length byte above its field is
// read as the field's size.
TMailCnfRec DecodeMailCnfRec(const QByteArray& bytes);
