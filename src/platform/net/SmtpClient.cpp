/*
 * Sends complete mail messages through libcurl over a connection that is opened and logged in
 * beforehand. connectToServer checks the data and runs a NOOP, so that a wrong host or password is
 * reported before a message is at stake; send then checks the addresses and transmits over the
 * same handle. Both go through perform, which tells the two cases apart by whether it gets a
 * message. A failed send leaves the client marked as connected, so another attempt can follow.
 */
#include "platform/net/SmtpClient.h"

#include "platform/net/CurlSetup.h"

#include <cstring>

namespace
{

CURL* smtpHandle(void* p)
{
    return static_cast<CURL*>(p);
}

// An address goes into the protocol between angle brackets.
bool validEnvelopeAddress(const QString& address)
{
    // A ">" would close the bracket early, a space would separate the address from what the server
    // reads as parameters, and a line break would start a new command.
    return !address.isEmpty() && !HasControlCharacter(address) && !address.contains(QLatin1Char('<'))
        && !address.contains(QLatin1Char('>')) && !address.contains(QLatin1Char(' '));
}

size_t discardReply(char*, size_t size, size_t count, void*)
{
    // Reporting all bytes as handled keeps the transfer going; without this callback libcurl would
    // print the replies to standard output.
    return size * count;
}

// Read position in a message that belongs to the caller of send. It starts at 0 for each perform
// call, so a repeated send begins with the first byte again.
struct MessageSource {
    const QByteArray* bytes;
    qsizetype offset = 0;
};

size_t readMessage(char* data, size_t size, size_t count, void* user)
{
    auto* source = static_cast<MessageSource*>(user);
    // Hands out the smaller of buffer and remainder. A message of 20000 bytes with a 16384-byte
    // buffer goes out as 16384, then 3616, then 0, which tells libcurl that the message is
    // complete.
    const qsizetype n = qMin(qsizetype(size * count), source->bytes->size() - source->offset);
    std::memcpy(data, source->bytes->constData() + source->offset, size_t(n));
    source->offset += n;
    return size_t(n);
}

} // namespace

SmtpClient::SmtpClient()
{
    InitCurlLibrary();
}

SmtpClient::~SmtpClient()
{
    disconnect();
}

bool SmtpClient::connectToServer(const SmtpConnection& connection)
{
    disconnect();
    // User and password are checked only if they will be sent; without a login their content
    // doesn't matter.
    if (!ValidServerHost(connection.host) || connection.port < 1 || connection.port > 65535
        || (connection.login
            && (HasControlCharacter(connection.user) || HasControlCharacter(connection.password)))) {
        lastError_ = NetText("Ungültige Angaben für den Mail-Server %1.", connection.host);
        return false;
    }
    // perform and plainAllowed read connection_, so it must be set before the trial command.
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
        lastError_ = NetText("Ungültige Absenderadresse: %1", from);
        return false;
    }
    if (recipients.isEmpty()) {
        lastError_ = QStringLiteral("Die Nachricht hat keinen Empfänger.");
        return false;
    }
    // All addresses are checked before the server hears of the message, so one bad entry stops the
    // mail for everyone instead of after some recipients were announced.
    for (const QString& to : recipients) {
        if (!validEnvelopeAddress(to)) {
            lastError_ = NetText("Ungültige Empfängeradresse: %1", to);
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

// Runs one exchange with the server: the message if there is one, otherwise a NOOP that ignores
// from and recipients. By default libcurl gives up when a recipient is refused, so true after a
// send means that the server took the message for all of them.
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
    const QByteArray url
        = QStringLiteral("smtp://%1:%2").arg(UrlHost(connection_.host)).arg(connection_.port).toUtf8();
    const QByteArray sender = QByteArray("<") + from.toUtf8() + '>';
    char errorText[CURL_ERROR_SIZE] = {};
    SetTransferOptions(h, "smtp", url, connection_, connection_.login, plainAllowed());
    // The buffer is a local array while the handle lives on. It has to be detached before
    // returning, or a later libcurl call could write into dead stack memory.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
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
    // libcurl doesn't copy the recipient list, so the handle must let go of it before it is freed.
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(rcpt);
    if (rc == CURLE_OK)
        return true;

    lastError_ = CommonCurlError(rc, connection_, {"Mail-Server", "Mail-Zugang einrichten"});
    if (lastError_.isEmpty()) {
        // The library's text carries the server's reply (never the password).
        lastError_ = NetText("Der Mail-Server %1 meldet einen Fehler", connection_.host)
            + (errorText[0] ? QStringLiteral(": ") + QString::fromUtf8(errorText) : QString())
            + QStringLiteral(" (Fehler %1).").arg(int(rc));
    }
    return false;
}
