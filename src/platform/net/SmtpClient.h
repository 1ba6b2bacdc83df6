#pragma once

#include "platform/net/ServerConnection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Where and how to reach the outgoing mail server (port 25 unless told).
struct SmtpConnection : ServerConnection {
    SmtpConnection() { port = 25; }
    // Log in with user and password; without it no login is tried.
    bool login = false;
};

// An SMTP client on one connection. Calls block until done. Every failure leaves a German text in
// lastError().
class SmtpClient
{
public:
    SmtpClient();
    ~SmtpClient();
    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;

    // Connects, greets, switches to TLS as the connection asks and logs in.
    bool connectToServer(const SmtpConnection& connection);
    // Says goodbye and closes the connection; errors are ignored.
    void disconnect();
    bool isConnected() const { return connected_; }

    // Sends a complete message (header and body, CR LF line ends) from the sender's address to
    // every recipient's address. The header decides what the recipients see; addresses only in
    // recipients stay hidden.
    bool send(const QString& from, const QStringList& recipients, const QByteArray& message);

    QString lastError() const { return lastError_; }

private:
    // A connection without encryption is acceptable.
    bool plainAllowed() const;
    bool perform(const QString& from, const QStringList& recipients, const QByteArray* message);

    void* curl_ = nullptr;
    SmtpConnection connection_;
    bool connected_ = false;
    QString lastError_;
};
