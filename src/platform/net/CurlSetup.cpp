/*
 * Holds the libcurl groundwork that an FTP or SMTP client needs before, during and after a
 * transfer. A client starts the library once, checks the host, builds its URL with the host in URL
 * form, and then applies the shared options to its handle. When the transfer fails, the result
 * code is turned into a German message here, or into an empty string that tells the client to word
 * the failure itself. No connection state is kept; the one static is the guard of the library
 * start.
 */
#include "platform/net/CurlSetup.h"

#include <QFile>

#include <mutex>

void InitCurlLibrary()
{
    static std::once_flag once;
    // The once flag lets several clients be constructed on different threads while the global
    // initialisation still runs a single time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasControlCharacter(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

bool ValidServerHost(const QString& host)
{
    if (host.isEmpty() || HasControlCharacter(host))
        return false;
    for (QChar c : host) {
        // A colon passes because IPv6 addresses contain it. The listed characters would end the
        // host part or shift it: in "a@b" the "a" would become the user name.
        if (c.isSpace() || QStringLiteral("/\\@?#%").contains(c))
            return false;
    }
    return true;
}

QString UrlHost(const QString& host)
{
    // Without brackets the colons of an address would be read as the port separator: "::1" becomes
    // "[::1]", while "mail.local" stays as it is.
    return host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

QString NetText(const char* text, const QString& value)
{
    return QString::fromUtf8(text).arg(value);
}

void SetTransferOptions(CURL* h, const char* protocol, const QByteArray& url, const ServerConnection& c,
    bool login, bool plainAllowed)
{
    // libcurl keeps its own copies of the texts.
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, protocol);
    if (login) {
        curl_easy_setopt(h, CURLOPT_USERNAME, c.user.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, c.password.toUtf8().constData());
    }
    // Keeps libcurl from using signals for its timeouts, which matters when transfers run on
    // worker threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(c.connectTimeoutSeconds));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(c.stallTimeoutSeconds));
    // Less than 1 byte per second over the whole stall time (60 s by default) ends the transfer as
    // a timeout. The response timeout set before covers the wait for a command's reply.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(c.stallTimeoutSeconds));
    // The password goes out after the TLS negotiation: without the user's consent a server that
    // refuses TLS never sees it.
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(plainAllowed ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    if (!c.caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, QFile::encodeName(c.caFile).constData());
}

QString CommonCurlError(CURLcode rc, const ServerConnection& c, const ServerKind& kind)
{
    const QString server = QString::fromUtf8(kind.server);
    // Both values are filled in by a single arg call, so a "%1" inside one of them is not replaced
    // again.
    auto text = [&](const char* pattern) { return QString::fromUtf8(pattern).arg(server, c.host); };
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return text("Der %1 %2 wurde nicht gefunden.");
    case CURLE_COULDNT_CONNECT:
        return text("Keine Verbindung zum %1 %2 möglich.");
    case CURLE_OPERATION_TIMEDOUT:
        return text("Der %1 %2 antwortet nicht (Zeitüberschreitung).");
    case CURLE_LOGIN_DENIED:
        return text("Die Anmeldung am %1 %2 wurde abgelehnt.\nBitte prüfen Sie Benutzername und Passwort.");
    case CURLE_USE_SSL_FAILED: {
        QString error = text("Der %1 %2 bietet keine verschlüsselte Verbindung an.");
        // The hint fits Try alone: with Required, the consent to a plain login has no effect.
        if (c.tls == ServerConnection::Tls::Try)
            error
                += QStringLiteral("\nDas Passwort wird nicht unverschlüsselt gesendet. Wenn Sie das trotzdem "
                                  "wollen, schalten Sie unter \"%1\" die Einstellung \"Unverschlüsselte "
                                  "Anmeldung erlauben\" ein.")
                       .arg(QString::fromUtf8(kind.setupDialog));
        return error;
    }
    case CURLE_PEER_FAILED_VERIFICATION:
        return text("Das Zertifikat des %1s %2 ist nicht vertrauenswürdig.");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
        return text("Die verschlüsselte Verbindung zum %1 %2 kann nicht aufgebaut werden.");
    default:
        return QString();
    }
}
