#pragma once

#include <QString>

// Where and how to reach a server and log in, for FTP and SMTP alike. The password is only handed
// to the transfer library, never logged or put into a URL or an error text.
struct ServerConnection {
    enum class Tls {
        Try, // TLS when the server offers it; a login without it only with plainLoginAllowed
        Required, // TLS or no connection
    };
    QString host;
    int port = 0;
    QString user;
    QString password;
    Tls tls = Tls::Try;
    // The user allowed the login to go unencrypted to a server that offers no TLS.
    bool plainLoginAllowed = false;
    // Extra certificate file to trust (a server with its own certificate); empty: the system's.
    QString caFile;
    int connectTimeoutSeconds = 30;
    // A server that sends or takes nothing for this long fails the operation.
    int stallTimeoutSeconds = 60;
};
