#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real SMTP server (aiosmtpd) on a free loopback port that keeps every message it takes; stopped
// when the object goes.
class MailServerFixture
{
public:
    struct Options {
        // STARTTLS offered with a certificate made for 127.0.0.1.
        bool tls = false;
        // AUTH demanded before a message is taken (offered only after STARTTLS).
        bool login = false;
        // AUTH offered without STARTTLS as well.
        bool plainLogin = false;
        // What the server does with a message's content: takes it, refuses it, or goes away
        // before it answers (the process ends).
        enum class Content { Take, Refuse, GoAway } content = Content::Take;
    };

    // One message as the server took it.
    struct Received {
        QString from;
        QStringList recipients;
        bool tls = false;
        QString user; // the login name, empty without login
        QByteArray content;
    };

    explicit MailServerFixture(Options options);
    MailServerFixture()
        : MailServerFixture(Options{})
    {
    }
    ~MailServerFixture();
    MailServerFixture(const MailServerFixture&) = delete;
    MailServerFixture& operator=(const MailServerFixture&) = delete;

    bool isRunning() const { return port_ > 0; }
    QString failure() const { return failure_; }
    int port() const { return port_; }
    QString user() const { return QStringLiteral("hausmeister"); }
    QString password() const { return password_; }
    QString certificateFile() const;

    QList<Received> messages() const;
    // How each login attempt came: "tls" or "plain", in order.
    QStringList loginsSeen() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString password_;
    QString failure_;
    int port_ = 0;
};
