#include "platform/net/SmtpClient.h"

#include <QFile>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace
{

CURL* smtpHandle(void* p)
{
    return static_cast<CURL*>(p);
}

void initSmtpLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool hasControlCharacter(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

bool validSmtpHost(const QString& host)
{
    if (host.isEmpty() || hasControlCharacter(host))
        return false;
    for (QChar c : host) {
        if (c.isSpace() || QStringLiteral("/\\@?#%").contains(c))
            return false;
    }
    return true;
}

// An address goes into the protocol between angle brackets.
bool validEnvelopeAddress(const QString& address)
{
    return !address.isEmpty() && !hasControlCharacter(address) && !address.contains(QLatin1Char('<'))
        && !address.contains(QLatin1Char('>')) && !address.contains(QLatin1Char(' '));
}

QString smtpText(const char* text, const QString& value)
{
    return QString::fromUtf8(text).arg(value);
}

size_t discardReply(char*, size_t size, size_t count, void*)
{
    return size * count;
}

struct MessageSource {
    const QByteArray* bytes;
    qsizetype offset = 0;
};

size_t readMessage(char* data, size_t size, size_t count, void* user)
{
    auto* source = static_cast<MessageSource*>(user);
    const qsizetype n = qMin(qsizetype(size * count), source->bytes->size() - source->offset);
    std::memcpy(data, source->bytes->constData() + source->offset, size_t(n));
    source->offset += n;
    return size_t(n);
}

} // namespace

SmtpClient::SmtpClient()
{
    initSmtpLibrary();
}

SmtpClient::~SmtpClient()
{
    disconnect();
}

bool SmtpClient::connectToServer(const SmtpConnection& connection)
{
    disconnect();
    if (!validSmtpHost(connection.host) || connection.port < 1 || connection.port > 65535
        || (connection.login
            && (hasControlCharacter(connection.user) || hasControlCharacter(connection.password)))) {
        lastError_ = smtpText("Ungültige Angaben für den Mail-Server %1.", connection.host);
        return false;
    }
    connection_ = connection;
    // A harmless command: the connection with greeting, STARTTLS and login is made on the way and
    // stays open for the message.
    if (!perform(QString(), {}, nullptr)) {
        disconnect();
        return false;
    }
    connected_ = true;
    return true;
}

void SmtpClient::disconnect()
{
    if (curl_)
        curl_easy_cleanup(smtpHandle(curl_));
    curl_ = nullptr;
    connected_ = false;
}

bool SmtpClient::send(const QString& from, const QStringList& recipients, const QByteArray& message)
{
    if (!connected_) {
        lastError_ = QStringLiteral("Keine Verbindung zum Mail-Server.");
        return false;
    }
    if (!validEnvelopeAddress(from)) {
        lastError_ = smtpText("Ungültige Absenderadresse: %1", from);
        return false;
    }
    if (recipients.isEmpty()) {
        lastError_ = QStringLiteral("Die Nachricht hat keinen Empfänger.");
        return false;
    }
    for (const QString& to : recipients) {
        if (!validEnvelopeAddress(to)) {
            lastError_ = smtpText("Ungültige Empfängeradresse: %1", to);
            return false;
        }
    }
    return perform(from, recipients, &message);
}

bool SmtpClient::plainAllowed() const
{
    // Without a login no password travels; with one it waits for STARTTLS unless the user
    // allowed otherwise.
    return connection_.tls == SmtpConnection::Tls::Try
        && (!connection_.login || connection_.plainLoginAllowed);
}

bool SmtpClient::perform(const QString& from, const QStringList& recipients, const QByteArray* message)
{
    if (!curl_)
        curl_ = curl_easy_init();
    CURL* h = smtpHandle(curl_);
    if (!h) {
        lastError_ = QStringLiteral("Nicht genug RAM-Speicher [SMTP]");
        return false;
    }
    // A reset keeps the open connection.
    curl_easy_reset(h);
    QString host = connection_.host;
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(host).arg(connection_.port).toUtf8();
    const QByteArray user = connection_.user.toUtf8();
    const QByteArray password = connection_.password.toUtf8();
    const QByteArray caFile = QFile::encodeName(connection_.caFile);
    const QByteArray sender = QByteArray("<") + from.toUtf8() + '>';
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    if (connection_.login) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(connection_.connectTimeoutSeconds));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(connection_.stallTimeoutSeconds));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(connection_.stallTimeoutSeconds));
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(plainAllowed() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discardReply);

    curl_slist* rcpt = nullptr;
    QList<QByteArray> rcptBytes;
    MessageSource source{message};
    if (message) {
        for (const QString& to : recipients) {
            rcptBytes << QByteArray("<") + to.toUtf8() + '>';
            rcpt = curl_slist_append(rcpt, rcptBytes.last().constData());
        }
        curl_easy_setopt(h, CURLOPT_MAIL_FROM, sender.constData());
        curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, readMessage);
        curl_easy_setopt(h, CURLOPT_READDATA, &source);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(message->size()));
    } else {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "NOOP");
    }

    const CURLcode rc = curl_easy_perform(h);
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(rcpt);
    if (rc == CURLE_OK)
        return true;

    const QString name = connection_.host;
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        lastError_ = smtpText("Der Mail-Server %1 wurde nicht gefunden.", name);
        break;
    case CURLE_COULDNT_CONNECT:
        lastError_ = smtpText("Keine Verbindung zum Mail-Server %1 möglich.", name);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        lastError_ = smtpText("Der Mail-Server %1 antwortet nicht (Zeitüberschreitung).", name);
        break;
    case CURLE_LOGIN_DENIED:
        lastError_ = smtpText("Die Anmeldung am Mail-Server %1 wurde abgelehnt.\n"
                              "Bitte prüfen Sie Benutzername und Passwort.",
            name);
        break;
    case CURLE_USE_SSL_FAILED:
        lastError_ = smtpText("Der Mail-Server %1 bietet keine verschlüsselte Verbindung an.", name);
        if (connection_.tls == SmtpConnection::Tls::Try)
            lastError_ += QStringLiteral(
                "\nDas Passwort wird nicht unverschlüsselt gesendet. Wenn Sie das trotzdem wollen, schalten "
                "Sie unter \"Mail-Zugang einrichten\" die Einstellung \"Unverschlüsselte Anmeldung "
                "erlauben\" ein.");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        lastError_ = smtpText("Das Zertifikat des Mail-Servers %1 ist nicht vertrauenswürdig.", name);
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
        lastError_
            = smtpText("Die verschlüsselte Verbindung zum Mail-Server %1 kann nicht aufgebaut werden.", name);
        break;
    default:
        // The library's text carries the server's reply (never the password).
        lastError_ = smtpText("Der Mail-Server %1 meldet einen Fehler", name)
            + (errorText[0] ? QStringLiteral(": ") + QString::fromUtf8(errorText) : QString())
            + QStringLiteral(" (Fehler %1).").arg(int(rc));
        break;
    }
    return false;
}
