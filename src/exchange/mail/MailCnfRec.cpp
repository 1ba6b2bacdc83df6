/*
 * Describes the byte layout of the mail record once, as tables that encoding and decoding share.
 */
#include "exchange/mail/MailCnfRec.h"

#include "backup/SettingsRecord.h"

namespace
{

// Each offset is the previous one plus a length byte and the text: 41 + 1 + 80 = 122, and 365 + 1
// + 20 = 386, the first flag. Existing files depend on these offsets.
constexpr RecordText<TMailCnfRec> mailTexts[] = {
    {41, MailTextLength, &TMailCnfRec::MailHost},
    {122, MailTextLength, &TMailCnfRec::MailUser},
    {203, MailTextLength, &TMailCnfRec::MailSenderName},
    {284, MailTextLength, &TMailCnfRec::MailSenderAddress},
    {365, MailPasswordLength, &TMailCnfRec::MailPassword},
};
constexpr RecordFlag<TMailCnfRec> mailFlags[] = {
    {386, &TMailCnfRec::MailTlsRequired},
    {387, &TMailCnfRec::MailPlainLoginAllowed},
    {407, &TMailCnfRec::MailAuth},
};
constexpr RecordLayout<TMailCnfRec> mailLayout{MailCnfRecSize, mailTexts, mailFlags};

} // namespace

QByteArray EncodeMailCnfRec(const TMailCnfRec& record)
{
    return EncodeRecord(record, mailLayout);
}

TMailCnfRec DecodeMailCnfRec(const QByteArray& bytes)
{
    return DecodeRecord(bytes, mailLayout);
}
