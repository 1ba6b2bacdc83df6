#pragma once

#include "support/PythonServer.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real FTP server (pyftpdlib) on a free loopback port, serving a fresh temporary folder to one
// user with a random password; stopped when the object goes.
class FtpServerFixture
{
public:
    struct Options {
        // Explicit TLS offered (not required) with a certificate made for 127.0.0.1.
        bool tls = false;
        // Data connections limited to this many bytes per second in each direction; 0: no limit.
        int bytesPerSecond = 0;
    };

    explicit FtpServerFixture(Options options);
    FtpServerFixture()
        : FtpServerFixture(Options{})
    {
    }
    FtpServerFixture(const FtpServerFixture&) = delete;
    FtpServerFixture& operator=(const FtpServerFixture&) = delete;

    bool isRunning() const { return server_.port() > 0; }
    // Why the server did not start.
    QString failure() const { return server_.failure(); }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return server_.port(); }
    QString user() const { return QStringLiteral("tresor"); }
    QString password() const { return password_; }
    // The folder the server shows as "/".
    QString root() const;
    // The server's certificate, to be trusted by the client (TLS only).
    QString certificateFile() const;
    // How each password the server received came: "tls" or "plain", in order.
    QStringList passwordsSeen() const;

private:
    QTemporaryDir dir_;
    QString password_;
    PythonServer server_; // stopped before its folder goes
};
