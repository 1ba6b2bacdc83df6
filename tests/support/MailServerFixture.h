#pragma once

#include "support/PythonServer.h"

#include <QByteArray>
#include <QList>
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
    MailServerFixture(const MailServerFixture&) = delete;
    MailServerFixture& operator=(const MailServerFixture&) = delete;

    bool isRunning() const { return server_.port() > 0; }
    QString failure() const { return server_.failure(); }
    int port() const { return server_.port(); }
    QString user() const { return QStringLiteral("hausmeister"); }
    QString password() const { return password_; }
    QString certificateFile() const;

    QList<Received> messages() const;
    // How each login attempt came: "tls" or "plain", in order.
    QStringList loginsSeen() const;

private:
    QTemporaryDir dir_;
    QString password_;
    PythonServer server_; // stopped before its folder goes
};
