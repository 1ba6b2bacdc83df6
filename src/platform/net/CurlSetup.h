#pragma once

#include "platform/net/ServerConnection.h"

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

// What the FTP and SMTP clients share in their use of libcurl: the library start, the checks of
// a server name, the options of every transfer and the German texts of the common failures.

// The server as the clients name it in texts: "FTP-Server", set up in "FTP-Zugang einrichten".
struct ServerKind {
    const char* server; // "FTP-Server"
    const char* setupDialog; // "FTP-Zugang einrichten"
};

void InitCurlLibrary();
// A C0 control character or DEL.
bool HasControlCharacter(const QString& text);
// A plain host name or address: nothing that would change the URL around it.
bool ValidServerHost(const QString& host);
// The host as it stands in a URL (an IPv6 address in brackets).
QString UrlHost(const QString& host);
// The text with %1 replaced by the value.
QString NetText(const char* text, const QString& value);
// Protocol, URL, timeouts, TLS, certificate file and, with login, user and password.
void SetTransferOptions(CURL* h, const char* protocol, const QByteArray& url, const ServerConnection& c,
    bool login, bool plainAllowed);
// The German text of a failure both clients meet alike; empty for any other code.
QString CommonCurlError(CURLcode rc, const ServerConnection& c, const ServerKind& kind);
