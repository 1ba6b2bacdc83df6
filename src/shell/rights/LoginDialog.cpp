/*
 * Builds the login form and decides each press of OK through the checker the caller supplied. A
 * refusal is counted in failed_ and told in lbMessage until maxAttempts_ is reached, when the
 * dialog rejects itself; a pass accepts it. While it runs, the checker can set keepOpen_, and
 * OkClick() then leaves the count and the typed text alone. The checker has to be set before the
 * dialog runs, since without one each OK counts as a failed attempt.
 */
#include "shell/rights/LoginDialog.h"

#include "platform/ui/desktop/NewNamed.h"
#include "shell/dialogs/DialogFrame.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

LoginDialog::LoginDialog(QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, "LoginDialog", QStringLiteral("Anmeldung"));
    setMinimumWidth(360);
    lbTitle = NewNamed<QLabel>("lbTitle", QStringLiteral("Anmeldung"), this);
    QFont titleFont = lbTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lbTitle->setFont(titleFont);
    layout->addWidget(lbTitle);

    lbHint = NewNamed<QLabel>(
        "lbHint", QStringLiteral("Geben Sie bitte Ihren Benutzernamen und Ihr Passwort ein."), this);
    lbHint->setWordWrap(true);
    layout->addWidget(lbHint);

    auto* form = new QFormLayout;
    edUserName = NewNamed<QLineEdit>("edUserName", this);
    edPassword = NewNamed<QLineEdit>("edPassword", this);
    edPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Benutzername:"), edUserName);
    form->addRow(QStringLiteral("Passwort:"), edPassword);
    layout->addLayout(form);

    lbMessage = NewNamed<QLabel>("lbMessage", this);
    lbMessage->setStyleSheet(QStringLiteral("color: #b00000;"));
    lbMessage->setWordWrap(true);
    // Room for a two-line message, so the dialog does not jump when one appears.
    lbMessage->setMinimumHeight(2 * lbMessage->fontMetrics().lineSpacing());
    layout->addWidget(lbMessage);

    auto* buttons = new QDialogButtonBox(this);
    btnOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // As the default button it is also pressed by Enter in either field.
    btnOk->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);

    connect(btnOk, &QPushButton::clicked, this, &LoginDialog::OkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void LoginDialog::setMaxAttempts(int attempts)
{
    // 0 or a negative number becomes 1, so there is at least one attempt and the first refusal can
    // end the dialog.
    maxAttempts_ = qMax(1, attempts);
}

void LoginDialog::setUserName(const QString& userName)
{
    edUserName->setText(userName);
}

QString LoginDialog::userName() const
{
    return edUserName->text();
}

void LoginDialog::setUserNameReadOnly(bool readOnly)
{
    edUserName->setReadOnly(readOnly);
}

void LoginDialog::setTitleText(const QString& text)
{
    lbTitle->setText(text);
}

void LoginDialog::setHintText(const QString& text)
{
    lbHint->setText(text);
}

void LoginDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The focus is chosen on showing, not in the constructor, because the name is filled in
    // between; with a name present only the password is left to type.
    if (edUserName->text().isEmpty())
        edUserName->setFocus();
    else
        edPassword->setFocus();
}

void LoginDialog::OkClick()
{
    bool allowed = false;
    QString failure = QStringLiteral("Benutzername oder Passwort ist falsch.");
    if (!checker_) {
        failure = QStringLiteral("Die Anmeldung kann nicht geprüft werden.");
    } else {
        try {
            allowed = checker_(edUserName->text(), edPassword->text());
        } catch (const std::exception& e) {
            // An exception from the checker counts as a refusal, and its text, read as UTF-8,
            // replaces the standard message.
            failure = QString::fromUtf8(e.what());
        }
    }
    // The flag is read and reset in one step, so it holds for this OK only; when the checker
    // allowed the user, the flag is ignored.
    if (std::exchange(keepOpen_, false) && !allowed) {
        edPassword->setFocus();
        return;
    }
    // From here on the password is cleared whatever the outcome, so a new attempt starts with an
    // empty field.
    edPassword->clear();
    if (allowed) {
        lbMessage->clear();
        accept();
        return;
    }
    ++failed_;
    if (failed_ >= maxAttempts_) {
        reject();
        return;
    }
    // With three attempts the first refusal leaves 2 ("Noch 2 Versuche."), the second leaves 1
    // ("Noch ein Versuch."), and the third has already rejected above.
    const int left = maxAttempts_ - failed_;
    lbMessage->setText(failure + QLatin1Char(' ')
        + (left == 1 ? QStringLiteral("Noch ein Versuch.") : QStringLiteral("Noch %1 Versuche.").arg(left)));
    edPassword->setFocus();
}
