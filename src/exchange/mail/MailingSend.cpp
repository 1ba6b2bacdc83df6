#include "exchange/mail/MailingSend.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "exchange/mail/MailAddress.h"
#include "exchange/mail/MailMessage.h"
#include "exchange/mail/MailSettings.h"
#include "masterdata/partners/Adressbuch.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QTime>

namespace
{

constexpr int mailingProtocolKind = 2;

// Puts the address table's filter back on every way out.
struct MailingFilterKeeper {
    Table* table;
    QString filter;
    bool filtered;
    explicit MailingFilterKeeper(Table* t)
        : table(t)
        , filter(t->filter())
        , filtered(t->isFiltered())
    {
    }
    ~MailingFilterKeeper()
    {
        try {
            table->setFilter(filter);
            table->setFiltered(filtered);
        } catch (const std::exception&) {
            // The table stays filtered on the marks; the user can set the filter again.
        }
    }
    MailingFilterKeeper(const MailingFilterKeeper&) = delete;
    MailingFilterKeeper& operator=(const MailingFilterKeeper&) = delete;
};

struct MailingAddress {
    int id = 0;
    int nr = 0;
    QString email;
};

// The marked addresses, all read before any mark changes, so clearing one cannot make the walk
// skip the next.
QList<MailingAddress> markedAddresses(Table* t, MailingProgress& progress)
{
    QList<MailingAddress> list;
    for (t->first(); !t->eof(); t->next()) {
        list << MailingAddress{FieldAsIntDef(t, QStringLiteral("A_ID"), 0),
            FieldAsIntDef(t, QStringLiteral("A_Nr"), 0),
            FieldAsStrDef(t, QStringLiteral("A_Email"), QString())};
        progress.keepResponsive();
    }
    return list;
}

void clearMark(Table* t, const MailingAddress& a, MailingProgress& progress)
{
    try {
        if (!t->locate(QStringLiteral("A_ID"), a.id))
            return;
        t->edit();
        t->fieldByName(QStringLiteral("A_Selected"))->setAsBoolean(false);
        t->post();
    } catch (const EDatabaseError& e) {
        t->cancel();
        progress.addLine(e.message());
    }
}

// One protocol row per address, all or none.
void noteMailing(const QList<MailingAddress>& sentTo, const QString& subject)
{
    Table proto(DataModule1->TabAdress->databaseName(), QStringLiteral("AdrProto.DB"));
    proto.open();
    const QString text = subject.isEmpty() ? QStringLiteral("Mailing verschickt") : subject;
    Transaction transaction(proto.database());
    for (const MailingAddress& a : sentTo) {
        proto.append();
        SetNextFreeID(proto, QStringLiteral("AP_ID"));
        proto.fieldByName(QStringLiteral("AP_Adr"))->setAsInteger(a.id);
        proto.fieldByName(QStringLiteral("AP_Date"))->setAsDate(QDate::currentDate());
        proto.fieldByName(QStringLiteral("AP_Time"))->setAsTime(QTime::currentTime());
        proto.fieldByName(QStringLiteral("AP_Art"))->setAsInteger(mailingProtocolKind);
        proto.fieldByName(QStringLiteral("AP_Text"))->setAsString(text);
        proto.post();
    }
    transaction.commit();
    if (F_Adress && F_Adress->TabProto->isActive())
        F_Adress->TabProto->refresh();
}

} // namespace

MailingCheck CheckMailing(const MailingInput& input)
{
    if (!IsMailConfigured())
        return MailingCheck::NotConfigured;
    if (input.subject.trimmed().isEmpty() && input.attachmentLine.trimmed().isEmpty() && input.body.isEmpty())
        return MailingCheck::Empty;
    if (!IsValidMailAddress(MailCnfRec.MailSenderAddress))
        return MailingCheck::InvalidSender;
    return MailingCheck::Ready;
}

SmtpConnection MailServerConnection(const TMailCnfRec& settings)
{
    SmtpConnection c;
    c.host = settings.MailHost.trimmed();
    c.port = 25;
    c.login = settings.MailAuth;
    c.user = settings.MailUser;
    c.password = settings.MailPassword;
    c.tls = settings.MailTlsRequired ? SmtpConnection::Tls::Required : SmtpConnection::Tls::Try;
    c.plainLoginAllowed = settings.MailPlainLoginAllowed;
    return c;
}

bool SendMailing(
    const MailingInput& input, bool note, const SmtpConnection& server, MailingProgress& progress)
{
    MailMessage message;
    message.body = input.body;
    message.fromName = MailCnfRec.MailSenderName.trimmed();
    message.fromAddress = TrimMailAddress(MailCnfRec.MailSenderAddress);
    message.toName = input.salutation.trimmed();
    message.toAddress = message.fromAddress;
    message.subject = input.subject.trimmed();

    Table* t = DataModule1->TabAdress;
    QList<MailingAddress> sentTo;
    QStringList blindCopies;
    try {
        t->checkBrowseMode();
        MailingFilterKeeper keep(t);
        t->setFilter(QStringLiteral("A_Selected='True'"));
        t->setFiltered(true);
        for (const MailingAddress& a : markedAddresses(t, progress)) {
            if (IsValidMailAddress(a.email)) {
                sentTo << a;
                blindCopies << TrimMailAddress(a.email);
            } else {
                progress.addLine(QStringLiteral("FEHLER in Adresse ") + QString::number(a.nr));
                clearMark(t, a, progress);
            }
        }
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
        return false;
    }

    QString unreadable;
    if (!AttachMailFiles(message, MailAttachmentPaths(input.attachmentLine), unreadable)) {
        ShowErrorBox(QStringLiteral("Datei %1 kann nicht gelesen werden!").arg(unreadable));
        return false;
    }

    SmtpClient client;
    progress.status(QStringLiteral("Verbinden..."));
    if (!client.connectToServer(server)) {
        progress.addLine(client.lastError());
        ShowErrorBox(QStringLiteral("Verbindungsversuch ist fehlgeschlagen"));
        return false;
    }
    progress.status(QStringLiteral("Nachricht senden..."));
    const bool sent = client.send(
        message.fromAddress, QStringList{message.fromAddress} + blindCopies, ComposeMailMessage(message));
    if (sent) {
        for (const MailingAddress& a : sentTo)
            progress.addLine(a.email);
        // The message is out: a protocol that cannot be written is reported on its own.
        QString notWritten;
        if (note) {
            try {
                noteMailing(sentTo, message.subject);
            } catch (const EDatabaseError& e) {
                notWritten = e.message();
            } catch (const std::exception& e) {
                notWritten = QString::fromUtf8(e.what());
            }
        }
        progress.addLine(QStringLiteral("Versand OK"));
        ShowNoticeBox(QStringLiteral("Nachricht wurde versendet"));
        if (!notWritten.isEmpty())
            ShowErrorBox(
                QStringLiteral("Der Versand konnte nicht in den Adress-Protokollen notiert werden:\n")
                + notWritten);
    } else {
        progress.addLine(client.lastError());
        ShowErrorBox(QStringLiteral("Versand konnte nicht durchgeführt werden"));
    }
    progress.status(QStringLiteral("Abmelden..."));
    client.disconnect();
    progress.status(QStringLiteral("Verbindung beendet."));
    return sent;
}
