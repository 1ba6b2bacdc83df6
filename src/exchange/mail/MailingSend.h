#pragma once

#include "exchange/mail/MailCnfRec.h"
#include "platform/net/SmtpClient.h"

#include <QString>

// What the mailing window holds when "Senden" is pressed.
struct MailingInput {
    QString subject;
    QString salutation; // "Anrede (An: )"
    QString attachmentLine; // paths, each followed by ","
    QString body;
};

// Where a mailing shows how it goes on.
class MailingProgress
{
public:
    virtual ~MailingProgress() = default;
    // The connection phase in the status line.
    virtual void status(const QString& text) = 0;
    // A line of the send list.
    virtual void addLine(const QString& text) = 0;
    // Called between the addresses while they are collected.
    virtual void keepResponsive() { }
};

enum class MailingCheck {
    Ready,
    NotConfigured, // the mail settings are not complete
    Empty, // no subject, no attachment, no text
    InvalidSender, // the sender address fails the address check
};

// Whether a mailing can start with the current mail settings (MailCnfRec, IsMailConfigured()).
MailingCheck CheckMailing(const MailingInput& input);

// The outgoing server of the settings: port 25, a login only when asked for, STARTTLS whenever the
// server offers it (always, when the settings require it).
SmtpConnection MailServerConnection(const TMailCnfRec& settings);

// Sends one message to the sender's own address with every marked address of the data module's
// address table as a blind copy, from the current mail settings. Addresses that fail the check are
// logged, left out and unmarked. When note is set, every address the message went to gets a
// protocol row of the kind "Mailing". What the mailing writes is tried before the message leaves: a
// write that would be refused refuses the mailing whole, in one box with its cause. Failures are
// reported in one box each. The address table's filter is put back on every way out. True when the
// message was sent.
bool SendMailing(
    const MailingInput& input, bool note, const SmtpConnection& server, MailingProgress& progress);
