#include "exchange/mail/MailCnfRec.h"

#include "backup/BackupContainer.h"

namespace
{

struct MailSlot {
    int offset;
    int length;
};

constexpr MailSlot mailHostSlot{41, MailTextLength};
constexpr MailSlot mailUserSlot{122, MailTextLength};
constexpr MailSlot mailSenderNameSlot{203, MailTextLength};
constexpr MailSlot mailSenderAddressSlot{284, MailTextLength};
constexpr MailSlot mailPasswordSlot{365, MailPasswordLength};
constexpr int mailTlsOffset = 386;
constexpr int mailPlainLoginOffset = 387;
constexpr int mailAuthOffset = 407;

void putMailText(QByteArray& out, MailSlot slot, const QString& text)
{
    const QByteArray bytes = ToAnsiName(text.left(slot.length));
    out[slot.offset] = char(bytes.size());
    out.replace(slot.offset + 1, bytes.size(), bytes);
}

QString getMailText(const QByteArray& in, MailSlot slot)
{
    const int length = qMin(int(quint8(in[slot.offset])), slot.length);
    return FromAnsiName(in.mid(slot.offset + 1, length));
}

} // namespace

QByteArray EncodeMailCnfRec(const TMailCnfRec& record)
{
    QByteArray out(MailCnfRecSize, '\0');
    putMailText(out, mailHostSlot, record.MailHost);
    putMailText(out, mailUserSlot, record.MailUser);
    putMailText(out, mailSenderNameSlot, record.MailSenderName);
    putMailText(out, mailSenderAddressSlot, record.MailSenderAddress);
    putMailText(out, mailPasswordSlot, record.MailPassword);
    out[mailTlsOffset] = record.MailTlsRequired ? 1 : 0;
    out[mailPlainLoginOffset] = record.MailPlainLoginAllowed ? 1 : 0;
    out[mailAuthOffset] = record.MailAuth ? 1 : 0;
    return out;
}

TMailCnfRec DecodeMailCnfRec(const QByteArray& bytes)
{
    TMailCnfRec record;
    if (bytes.size() < MailCnfRecSize)
        return record;
    record.MailHost = getMailText(bytes, mailHostSlot);
    record.MailUser = getMailText(bytes, mailUserSlot);
    record.MailSenderName = getMailText(bytes, mailSenderNameSlot);
    record.MailSenderAddress = getMailText(bytes, mailSenderAddressSlot);
    record.MailPassword = getMailText(bytes, mailPasswordSlot);
    record.MailTlsRequired = bytes[mailTlsOffset] != 0;
    record.MailPlainLoginAllowed = bytes[mailPlainLoginOffset] != 0;
    record.MailAuth = bytes[mailAuthOffset] != 0;
    return record;
}
