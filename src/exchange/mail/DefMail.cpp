/*
 * Builds the window for the mail access and carries its values between the controls and
 * MailCnfRec. The constructor creates the controls, lays them out in rows and gives them their
 * hints. fillFields copies the record into the controls, and buildRecord makes a new record out of
 * them. Since buildRecord replaces the whole of MailCnfRec, the controls have to be filled before
 * it first runs, or the stored values give way to whatever the controls hold then.
 */
#include "exchange/mail/DefMail.h"

#include "exchange/mail/MailSettings.h"

#include <QCheckBox>
#include <QLineEdit>

TF_DefMail::TF_DefMail(QWidget* parent)
    : AccessDialog(QStringLiteral("F_DefMail"), QStringLiteral("Mail-Zugang einrichten"), QSize(420, 440),
        QDialog::Rejected, parent)
{
    // The lengths given here are the ones buildRecord cuts to, so both places have to change
    // together. A further field needs its control here and a line in both fillFields and
    // buildRecord.
    MailHost = addEdit("MailHost", MailTextLength);
    MailSenderAddress = addEdit("MailSenderAddress", MailTextLength);
    MailSenderName = addEdit("MailSenderName", MailTextLength);
    MailUser = addEdit("MailUser", MailTextLength);
    MailPassword = addSecretEdit("MailPassword", MailPasswordLength);
    MailAuth = addCheck("MailAuth", QStringLiteral("Authentifizierung erforderlich"));
    MailTlsRequired = addCheck("MailTlsRequired", QStringLiteral("Verschlüsselung (STARTTLS) erforderlich"));
    MailPlainLoginAllowed
        = addCheck("MailPlainLoginAllowed", QStringLiteral("Unverschlüsselte Anmeldung erlauben"));

    // The order of these calls differs from that of the record: the sender's address and name come
    // before the login, while the record keeps the user name ahead of both.
    addRow(QStringLiteral("Mail-Hostname"), MailHost);
    addRow(QStringLiteral("Absender-Mail"), MailSenderAddress);
    addRow(QStringLiteral("Absender-Name"), MailSenderName);
    addRow(QStringLiteral("Benutzername"), MailUser);
    addRow(QStringLiteral("Passwort"), MailPassword);
    addRow(MailAuth);
    addRow(MailTlsRequired);
    addRow(MailPlainLoginAllowed);

    setHint(MailHost,
        {QStringLiteral("Geben Sie hier die Bezeichnung des Mail-Servers ein."),
            QStringLiteral("Dieser Name wird Ihnen von Ihrem Provider mitgeteilt")});
    setHint(MailSenderAddress,
        {QStringLiteral("Geben Sie hier die Bezeichnung des Email-Kontos ein,"),
            QStringLiteral("das als Absender-Konto angegeben werden soll. Mit"),
            QStringLiteral("diesem Kontonamen teilen Sie Empfängern mit, woher"),
            QStringLiteral("die Mail kommt und an wenn sie eine Antwort senden können.")});
    setHint(MailUser,
        {QStringLiteral("Der Benutzername wurde Ihnen von Ihrem Mailserver-Provider"),
            QStringLiteral("mitgeteilt. Geben Sie diese Zugangskennung exakt so ein,"),
            QStringLiteral("wie sie Ihnen mitgeteilt wurde.")});
    setHint(MailPassword,
        {QStringLiteral("Geben Sie hier das Passwort ein, das Sie bei der"),
            QStringLiteral("Einrichtung Ihres Email-Kontos verwendet haben.")});
    setHint(MailSenderName,
        {QStringLiteral("Geben Sie hier den Namen ein, der in Ihren Mails als"),
            QStringLiteral("Absendername erscheinen soll.")});
    setHint(MailAuth,
        {QStringLiteral("Markieren Sie dieses Feld, wenn Sie zur Anmeldung"),
            QStringLiteral("bei Ihrem Mailserver das erweiterte Smtp-Protokoll"),
            QStringLiteral("verwenden müssen (ESmtp). Ob Sie dieses erweiterte"),
            QStringLiteral("Protokoll verwenden müssen, erfahren Sie bei Ihrem"),
            QStringLiteral("Mailserver-Provider")});
    // Clearing this box does not turn encryption off: the connection is then still encrypted if
    // the server offers it, and the mark only rules out going on without it.
    setHint(MailTlsRequired,
        {QStringLiteral("Markieren Sie dieses Feld, wenn die Verbindung zu Ihrem"),
            QStringLiteral("Mailserver immer verschlüsselt sein muss (STARTTLS)."),
            QStringLiteral("Ohne diese Markierung wird verschlüsselt, sobald der"),
            QStringLiteral("Mailserver es anbietet.")});
    setHint(MailPlainLoginAllowed,
        {QStringLiteral("Markieren Sie dieses Feld nur, wenn Ihr Mailserver keine"),
            QStringLiteral("verschlüsselte Verbindung (STARTTLS) anbietet. Benutzername"),
            QStringLiteral("und Passwort werden dann unverschlüsselt übertragen und"),
            QStringLiteral("können unterwegs mitgelesen werden.")});
    // Comes after the hints are set, so the host field already has its hint when it receives the
    // focus.
    MailHost->setFocus();
}

void TF_DefMail::fillFields()
{
    MailHost->setText(MailCnfRec.MailHost);
    MailSenderAddress->setText(MailCnfRec.MailSenderAddress);
    MailSenderName->setText(MailCnfRec.MailSenderName);
    MailUser->setText(MailCnfRec.MailUser);
    MailPassword->setText(MailCnfRec.MailPassword);
    MailAuth->setChecked(MailCnfRec.MailAuth);
    MailTlsRequired->setChecked(MailCnfRec.MailTlsRequired);
    MailPlainLoginAllowed->setChecked(MailCnfRec.MailPlainLoginAllowed);
}

void TF_DefMail::buildRecord()
{
    // Starts from a default record instead of changing MailCnfRec in place: a field left out below
    // would fall back to empty or false each time this runs.
    TMailCnfRec r;
    // The limit counts characters, which matches the file because its single-byte text takes one
    // byte for each: "Zürich" needs 6 of the 80, not 7. Nothing is trimmed, so blanks at the ends
    // stay in the record.
    r.MailHost = MailHost->text().left(MailTextLength);
    r.MailSenderAddress = MailSenderAddress->text().left(MailTextLength);
    r.MailSenderName = MailSenderName->text().left(MailTextLength);
    r.MailUser = MailUser->text().left(MailTextLength);
    r.MailPassword = MailPassword->text().left(MailPasswordLength);
    r.MailAuth = MailAuth->isChecked();
    r.MailTlsRequired = MailTlsRequired->isChecked();
    r.MailPlainLoginAllowed = MailPlainLoginAllowed->isChecked();
    MailCnfRec = r;
}
