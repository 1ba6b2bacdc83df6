#include "exchange/mail/DefMail.h"

#include "exchange/mail/MailSettings.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TF_DefMail::TF_DefMail(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_DefMail"));
    setWindowTitle(QStringLiteral("Mail-Zugang einrichten"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(420, 440);

    auto edit = [this](const char* name, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        e->installEventFilter(this);
        return e;
    };
    MailHost = edit("MailHost", MailTextLength);
    MailSenderAddress = edit("MailSenderAddress", MailTextLength);
    MailSenderName = edit("MailSenderName", MailTextLength);
    MailUser = edit("MailUser", MailTextLength);
    MailPassword = edit("MailPassword", MailPasswordLength);
    MailPassword->setEchoMode(QLineEdit::Password);
    MailPassword->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);

    auto check = [this](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        c->installEventFilter(this);
        return c;
    };
    MailAuth = check("MailAuth", QStringLiteral("Authentifizierung erforderlich"));
    MailTlsRequired = check("MailTlsRequired", QStringLiteral("Verschlüsselung (STARTTLS) erforderlich"));
    MailPlainLoginAllowed
        = check("MailPlainLoginAllowed", QStringLiteral("Unverschlüsselte Anmeldung erlauben"));

    auto* fields = new QGridLayout;
    auto row = [&](int r, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        fields->addWidget(label, r, 0);
        fields->addWidget(field, r, 1);
    };
    row(0, QStringLiteral("Mail-Hostname"), MailHost);
    row(1, QStringLiteral("Absender-Mail"), MailSenderAddress);
    row(2, QStringLiteral("Absender-Name"), MailSenderName);
    row(3, QStringLiteral("Benutzername"), MailUser);
    row(4, QStringLiteral("Passwort"), MailPassword);
    fields->addWidget(MailAuth, 5, 1);
    fields->addWidget(MailTlsRequired, 6, 1);
    fields->addWidget(MailPlainLoginAllowed, 7, 1);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnAbort = new QPushButton(QStringLiteral("Abbruch"), this);
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    connect(btnOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnAbort, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAbort);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(Memo1, 1);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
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
    TMailCnfRec r;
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

void TF_DefMail::done(int result)
{
    buildRecord();
    QDialog::done(result);
}

bool TF_DefMail::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        buildRecord();
    else if (event->type() == QEvent::FocusIn)
        showHint(watched);
    return QDialog::eventFilter(watched, event);
}

void TF_DefMail::showHint(QObject* field)
{
    QStringList lines;
    if (field == MailHost)
        lines = {QStringLiteral("Geben Sie hier die Bezeichnung des Mail-Servers ein."),
            QStringLiteral("Dieser Name wird Ihnen von Ihrem Provider mitgeteilt")};
    else if (field == MailSenderAddress)
        lines = {QStringLiteral("Geben Sie hier die Bezeichnung des Email-Kontos ein,"),
            QStringLiteral("das als Absender-Konto angegeben werden soll. Mit"),
            QStringLiteral("diesem Kontonamen teilen Sie Empfängern mit, woher"),
            QStringLiteral("die Mail kommt und an wenn sie eine Antwort senden können.")};
    else if (field == MailUser)
        lines = {QStringLiteral("Der Benutzername wurde Ihnen von Ihrem Mailserver-Provider"),
            QStringLiteral("mitgeteilt. Geben Sie diese Zugangskennung exakt so ein,"),
            QStringLiteral("wie sie Ihnen mitgeteilt wurde.")};
    else if (field == MailPassword)
        lines = {QStringLiteral("Geben Sie hier das Passwort ein, das Sie bei der"),
            QStringLiteral("Einrichtung Ihres Email-Kontos verwendet haben.")};
    else if (field == MailSenderName)
        lines = {QStringLiteral("Geben Sie hier den Namen ein, der in Ihren Mails als"),
            QStringLiteral("Absendername erscheinen soll.")};
    else if (field == MailAuth)
        lines = {QStringLiteral("Markieren Sie dieses Feld, wenn Sie zur Anmeldung"),
            QStringLiteral("bei Ihrem Mailserver das erweiterte Smtp-Protokoll"),
            QStringLiteral("verwenden müssen (ESmtp). Ob Sie dieses erweiterte"),
            QStringLiteral("Protokoll verwenden müssen, erfahren Sie bei Ihrem"),
            QStringLiteral("Mailserver-Provider")};
    else if (field == MailTlsRequired)
        lines = {QStringLiteral("Markieren Sie dieses Feld, wenn die Verbindung zu Ihrem"),
            QStringLiteral("Mailserver immer verschlüsselt sein muss (STARTTLS)."),
            QStringLiteral("Ohne diese Markierung wird verschlüsselt, sobald der"),
            QStringLiteral("Mailserver es anbietet.")};
    else if (field == MailPlainLoginAllowed)
        lines = {QStringLiteral("Markieren Sie dieses Feld nur, wenn Ihr Mailserver keine"),
            QStringLiteral("verschlüsselte Verbindung (STARTTLS) anbietet. Benutzername"),
            QStringLiteral("und Passwort werden dann unverschlüsselt übertragen und"),
            QStringLiteral("können unterwegs mitgelesen werden.")};
    else
        return;
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}
