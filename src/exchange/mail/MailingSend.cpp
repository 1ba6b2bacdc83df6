/*
 * Turns the window's input into one message and brings it to the server with the marked addresses
 * as blind copies. The order of steps matters: collect and check the addresses, try all database
 * writes and take them back, store the cleared marks, read the attachments, connect, send, and
 * only then store the protocol rows. A failure up to the send ends the run with a box and false,
 * before any protocol row is kept. Sender and subject rules are checked beforehand by
 * CheckMailing().
 */
#include "exchange/mail/MailingSend.h"

#include "core/base/Common.h"
#include "core/base/RunFailure.h"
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
    // Exceptions are caught here because one leaving a destructor would end the program, above all
    // while another is already on its way.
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

// The id finds the row again for the writes; the number is only shown in the send list.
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

// What the mailing writes in one transaction: the marks of the refused addresses cleared and, for
// the noted ones, a protocol row each. Kept only when `keep` is set; otherwise taken back, which
// tries the writes before anything leaves: a drive, a right or another workstation that would
// refuse them refuses the mailing while it can still be refused whole.
void storeMailing(const QList<MailingAddress>& refused, const QList<MailingAddress>& noted,
    const QString& subject, bool keep)
{
    // With nothing to write, no table is opened and no transaction started.
    if (refused.isEmpty() && noted.isEmpty())
        return;
    const QString database = DataModule1->TabAdress->databaseName();
    // Own table objects are used, so the filter and the position of the data module's table are
    // not disturbed by the search and the edits.
    Table adr(database, DataModule1->TabAdress->tableName());
    Table proto(database, QStringLiteral("AdrProto.DB"));
    adr.open();
    proto.open();
    // A mailing without a subject still gets a readable protocol text.
    const QString text = subject.isEmpty() ? QStringLiteral("Mailing verschickt") : subject;
    // One transaction spans both tables: marks and protocol rows are kept together or taken back
    // together.
    Transaction transaction(adr.database());
    for (const MailingAddress& a : refused) {
        // An address deleted since it was collected is passed over; it has no mark left to clear.
        if (!adr.locate(QStringLiteral("A_ID"), a.id))
            continue;
        adr.edit();
        adr.fieldByName(QStringLiteral("A_Selected"))->setAsBoolean(false);
        adr.post();
    }
    for (const MailingAddress& a : noted) {
        proto.append();
        // The id is fetched for each row, after the row before it has been posted.
        SetNextFreeID(proto, QStringLiteral("AP_ID"));
        proto.fieldByName(QStringLiteral("AP_Adr"))->setAsInteger(a.id);
        proto.fieldByName(QStringLiteral("AP_Date"))->setAsDate(QDate::currentDate());
        proto.fieldByName(QStringLiteral("AP_Time"))->setAsTime(QTime::currentTime());
        proto.fieldByName(QStringLiteral("AP_Art"))->setAsInteger(mailingProtocolKind);
        proto.fieldByName(QStringLiteral("AP_Text"))->setAsString(text);
        proto.post();
    }
    if (keep)
        transaction.commit();
    else
        transaction.rollback();
    // Only rows that were kept are worth a refresh, and only when the address window exists and
    // its protocol table is open.
    if (keep && !noted.isEmpty() && F_Adress && F_Adress->TabProto->isActive())
        F_Adress->TabProto->refresh();
}

const QString kNotSent = QStringLiteral("Versand konnte nicht durchgeführt werden");

} // namespace

MailingCheck CheckMailing(const MailingInput& input)
{
    if (!IsMailConfigured())
        return MailingCheck::NotConfigured;
    // Subject and attachment line count as empty when they hold only blanks; the body is taken as
    // it is, so a single blank line already counts as text.
    if (input.subject.trimmed().isEmpty() && input.attachmentLine.trimmed().isEmpty() && input.body.isEmpty())
        return MailingCheck::Empty;
    if (!IsValidMailAddress(MailCnfRec.MailSenderAddress))
        return MailingCheck::InvalidSender;
    return MailingCheck::Ready;
}

SmtpConnection MailServerConnection(const TMailCnfRec& settings)
{
    SmtpConnection c;
    // Only the host is trimmed. User and password go over exactly as entered, and also when no
    // login is asked for.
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
    // The salutation becomes the display name of the sender's own address, so with "alle Kunden"
    // the recipients see that name and not each other.
    message.toName = input.salutation.trimmed();
    message.toAddress = message.fromAddress;
    message.subject = input.subject.trimmed();

    Table* t = DataModule1->TabAdress;
    QList<MailingAddress> sentTo;
    QList<MailingAddress> refused;
    QStringList blindCopies;
    try {
        t->checkBrowseMode();
        // Lives inside the try block, so the filter is back before the box in the catch opens and,
        // when all goes well, before the server is contacted.
        MailingFilterKeeper keep(t);
        t->setFilter(QStringLiteral("A_Selected='True'"));
        t->setFiltered(true);
        for (const MailingAddress& a : markedAddresses(t, progress)) {
            if (IsValidMailAddress(a.email)) {
                sentTo << a;
                blindCopies << TrimMailAddress(a.email);
            } else {
                progress.addLine(QStringLiteral("FEHLER in Adresse ") + QString::number(a.nr));
                refused << a;
            }
        }
        // Nothing leaves while what it writes would be refused.
        storeMailing(refused, note ? sentTo : QList<MailingAddress>(), message.subject, false);
        // The refused marks are stored for good at this point, so they stay cleared even if an
        // attachment, the connection or the send fails afterwards.
        if (!refused.isEmpty())
            storeMailing(refused, {}, message.subject, true);
    } catch (const std::exception& e) {
        ShowRunFailure(kNotSent + u'\r', ExceptionText(e));
        return false;
    }

    QString unreadable;
    // Read before connecting, so an unreadable file ends the run without the server having been
    // asked.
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
    // The envelope holds the sender first and then the blind copies: two valid marked addresses
    // make three recipients. ComposeMailMessage() gets only the message, which knows nothing of
    // the copies.
    const bool sent = client.send(
        message.fromAddress, QStringList{message.fromAddress} + blindCopies, ComposeMailMessage(message));
    if (sent) {
        for (const MailingAddress& a : sentTo)
            progress.addLine(a.email);
        // The message is out: a protocol that cannot be written after all is told with it.
        QString notWritten;
        if (note) {
            try {
                // Refused marks are already stored, so only the protocol rows are written. A
                // failure changes the closing box, not the result: the function still returns
                // true.
                storeMailing({}, sentTo, message.subject, true);
            } catch (const std::exception& e) {
                notWritten = ExceptionText(e);
            }
        }
        progress.addLine(QStringLiteral("Versand OK"));
        if (notWritten.isEmpty())
            ShowNoticeBox(QStringLiteral("Nachricht wurde versendet"));
        else
            ShowErrorBox(QStringLiteral("Nachricht wurde versendet\r\rDer Versand konnte nicht in den "
                                        "Adress-Protokollen notiert werden:\r")
                + notWritten);
    } else {
        progress.addLine(client.lastError());
        ShowErrorBox(kNotSent);
    }
    progress.status(QStringLiteral("Abmelden..."));
    client.disconnect();
    progress.status(QStringLiteral("Verbindung beendet."));
    return sent;
}
