/*
 * Carries out FTP operations as blocking libcurl transfers over one reused handle, so the control
 * connection can survive from call to call. A public operation first checks the connection and its
 * arguments, then fills an FtpRequest and passes it to perform, which sets the options, runs the
 * transfer and turns a failure into lastError_. The current folder exists as a list of path parts
 * on this side and is written into the URL of each request. During a transfer the callbacks reach
 * the local file, the text buffer and the abort flag through the request. connectToServer has to
 * succeed before the other operations do any work.
 */
#include "platform/net/FtpClient.h"

#include "platform/db/store/SqliteReason.h"
#include "platform/net/CurlSetup.h"

#include <QFile>
#include <QStringDecoder>
#include <QUrl>

#include <cerrno>

namespace
{

CURL* handle(void* p)
{
    return static_cast<CURL*>(p);
}

bool hasLineBreakOrNul(const QString& text)
{
    // Names and login data end up in FTP command lines, where a line break would start a second
    // command and a NUL would cut the C string short.
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

// The local file of a transfer is the program's own work file: the worker reads what failed and the
// drive's cause, never its path.
QString receivedNotStoredText(int cause)
{
    return QStringLiteral("Die empfangene Datei kann nicht gespeichert werden: ")
        + FileErrnoReasonText(cause);
}

QString sentNotReadText(int cause)
{
    return QStringLiteral("Die zu sendende Datei kann nicht gelesen werden: ")
        + FileErrnoReasonText(cause);
}

} // namespace

// Describes one transfer for perform. A source makes it an upload, text or sink receives a
// download, and noBody asks for no file data. The pointers are borrowed, so the objects behind
// them must outlive the perform call.
struct FtpRequest {
    using Progress = FtpClient::Progress;
    QString url;
    bool noBody = false;
    QFile* source = nullptr;
    QFile* sink = nullptr;
    QByteArray* text = nullptr;
    // Raw commands sent after the transfer part, when the server is already in the folder named by
    // the URL.
    QList<QByteArray> postQuote;
    Progress progress;
    // Total reported to progress when libcurl has none itself; -1 means unknown.
    qint64 knownTotal = -1;
    // Text for a refusal of this operation by the server.
    QString refused;
    QString localPath;
    // Why the local file refused a read or write (errno); the drive's cause for the worker.
    int fileError = 0;
    // Set by perform to the client's flag before the transfer starts, since onProgress reads it
    // without a null check.
    std::atomic<bool>* abort = nullptr;
};

namespace
{

size_t writeToSink(char* data, size_t size, size_t count, void* user)
{
    auto* r = static_cast<FtpRequest*>(user);
    const qint64 n = qint64(size * count);
    if (r->text) {
        r->text->append(data, n);
        return size_t(n);
    }
    // Without a sink (a size query) curl hands over its header lines: not wanted.
    if (!r->sink)
        return size_t(n);
    // A return value that differs from the number of bytes offered makes libcurl stop with
    // CURLE_WRITE_ERROR. perform then builds its message from fileError, so errno is saved before
    // another call can change it.
    if (r->sink->write(data, n) == n)
        return size_t(n);
    r->fileError = errno;
    return 0;
}

size_t readFromSource(char* data, size_t size, size_t count, void* user)
{
    auto* r = static_cast<FtpRequest*>(user);
    const qint64 n = r->source->read(data, qint64(size * count));
    if (n >= 0)
        return size_t(n);
    r->fileError = errno;
    return CURL_READFUNC_ABORT;
}

int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow)
{
    auto* r = static_cast<FtpRequest*>(user);
    // A non-zero result makes libcurl end with CURLE_ABORTED_BY_CALLBACK. The callback also runs
    // while no data moves, so abort() takes effect on a stalled transfer too.
    if (r->abort->load())
        return 1;
    if (r->progress) {
        const bool up = r->source != nullptr;
        qint64 total = up ? qint64(ulTotal) : qint64(dlTotal);
        // libcurl reports 0 for a size it doesn't know. If a download has dlTotal 0 and an earlier
        // size query gave 5000, progress receives 5000.
        if (total <= 0)
            total = r->knownTotal;
        r->progress(up ? qint64(ulNow) : qint64(dlNow), total);
    }
    return 0;
}

} // namespace

FtpClient::FtpClient()
{
    InitCurlLibrary();
}

FtpClient::~FtpClient()
{
    disconnect();
}

bool FtpClient::connectToServer(const FtpConnection& connection)
{
    // An open handle may still hold a connection to the previous server, so it is closed even if
    // the new data turn out to be invalid.
    disconnect();
    abortRequested_ = false;
    plainLoginRefused_ = false;
    if (!ValidServerHost(connection.host) || connection.port < 1 || connection.port > 65535
        || hasLineBreakOrNul(connection.user) || hasLineBreakOrNul(connection.password)) {
        lastError_ = NetText("Ungültige Angaben für den FTP-Server %1.", connection.host);
        return false;
    }
    // Must be stored before urlFor and perform, which both read connection_.
    connection_ = connection;
    dir_.clear();
    absolute_ = false;
    FtpRequest r;
    // A request for the login folder without file data: it transfers nothing, but forces the
    // connection and login to happen now, so that wrong data show up here.
    r.url = urlFor({}, QString());
    r.noBody = true;
    if (!perform(r)) {
        disconnect();
        return false;
    }
    connected_ = true;
    return true;
}

void FtpClient::disconnect()
{
    if (curl_)
        curl_easy_cleanup(handle(curl_));
    curl_ = nullptr;
    connected_ = false;
}

QString FtpClient::currentDir() const
{
    return (absolute_ ? QStringLiteral("/") : QString()) + dir_.join(QLatin1Char('/'));
}

QString FtpClient::urlFor(const QStringList& dir, const QString& name) const
{
    QString url = QStringLiteral("ftp://%1:%2/").arg(UrlHost(connection_.host)).arg(connection_.port);
    // FTP URL paths start at the login folder; an encoded slash in front makes the path start at
    // the server's root.
    if (absolute_)
        url += QStringLiteral("%2F");
    for (const QString& part : dir)
        url += QString::fromLatin1(QUrl::toPercentEncoding(part)) + QLatin1Char('/');
    return url + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

bool FtpClient::checkName(const QString& name)
{
    // A slash would lead out of the current folder, and the name is also placed unencoded into the
    // MKD and DELE commands.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || hasLineBreakOrNul(name)) {
        lastError_ = NetText("Ungültiger Dateiname für den FTP-Server: %1", name);
        return false;
    }
    return true;
}

// Opening check of the public operations, returning true when they must stop. It also clears an
// abort left over from an earlier operation, so it belongs at the start and must not run again
// halfway, where it would swallow a fresh abort.
bool FtpClient::notConnected()
{
    abortRequested_ = false;
    if (connected_)
        return false;
    lastError_ = QStringLiteral("Keine FTP-Verbindung.");
    return true;
}

// Runs one request and returns true on success; otherwise lastError_ is set. The handle is created
// on first use and kept afterwards. Since its options are reset each time, nothing from an earlier
// request, such as upload mode, leaks into the next.
bool FtpClient::perform(FtpRequest& r)
{
    if (!curl_)
        curl_ = curl_easy_init();
    CURL* h = handle(curl_);
    if (!h) {
        lastError_ = QStringLiteral("Nicht genug RAM-Speicher [FTP]");
        return false;
    }
    // A reset keeps the open connection.
    curl_easy_reset(h);
    r.abort = &abortRequested_;
    // Consent alone is not enough: with Tls::Required the login stays encrypted even if
    // plainLoginAllowed is set.
    const bool plainAllowed = connection_.tls == FtpConnection::Tls::Try && connection_.plainLoginAllowed;
    SetTransferOptions(h, "ftp", r.url.toUtf8(), connection_, true, plainAllowed);
    curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
    // Progress is off by default, and without it libcurl wouldn't call onProgress, so abort()
    // would have no effect.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &r);
    if (r.noBody)
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    if (r.source) {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, readFromSource);
        curl_easy_setopt(h, CURLOPT_READDATA, &r);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(r.source->size()));
    }
    // Set for uploads and size queries as well, because libcurl's default would write received
    // data to standard output.
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeToSink);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &r);
    curl_slist* quote = nullptr;
    for (const QByteArray& command : r.postQuote)
        quote = curl_slist_append(quote, command.constData());
    if (quote)
        curl_easy_setopt(h, CURLOPT_POSTQUOTE, quote);

    const CURLcode rc = curl_easy_perform(h);
    // libcurl keeps only the pointer to the list, so the list must live through the transfer and
    // be detached from the reused handle before it is freed.
    curl_easy_setopt(h, CURLOPT_POSTQUOTE, nullptr);
    curl_slist_free_all(quote);
    if (rc == CURLE_OK)
        return true;

    const QString host = connection_.host;
    switch (rc) {
    case CURLE_ABORTED_BY_CALLBACK:
        lastError_ = QStringLiteral("Der FTP-Transfer wurde abgebrochen");
        break;
    // These codes mean that the server refused the operation itself, so the text prepared by the
    // calling method says more than a general connection error.
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_UPLOAD_FAILED:
        lastError_ = r.refused;
        break;
    case CURLE_WRITE_ERROR:
        lastError_ = receivedNotStoredText(r.fileError);
        break;
    case CURLE_READ_ERROR:
        lastError_ = sentNotReadText(r.fileError);
        break;
    default:
        lastError_ = CommonCurlError(rc, connection_, {"FTP-Server", "FTP-Zugang einrichten"});
        // Offered TLS refused: the vault asks the user before it logs in unencrypted.
        if (rc == CURLE_USE_SSL_FAILED && connection_.tls == FtpConnection::Tls::Try)
            plainLoginRefused_ = true;
        if (lastError_.isEmpty())
            lastError_ = NetText("Die Verbindung zum FTP-Server %1 ist gestört", host)
                + QStringLiteral(" (Fehler %1).").arg(int(rc));
        break;
    }
    return false;
}

// Works out the new folder in dir_ and absolute_ first, then lets the server confirm it with a
// request without data. If that fails, both fields return to their old values, so later operations
// still address the old folder.
bool FtpClient::changeDir(const QString& path)
{
    if (notConnected())
        return false;
    if (path.isEmpty() || hasLineBreakOrNul(path)) {
        lastError_ = NetText("Ungültiger Verzeichnisname für den FTP-Server: %1", path);
        return false;
    }
    const QStringList oldDir = dir_;
    const bool oldAbsolute = absolute_;
    if (path.startsWith(QLatin1Char('/'))) {
        dir_.clear();
        absolute_ = true;
    }
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        // A ".." removes the last named part: {"a","b"} with "../c" becomes {"a","c"}. With no
        // named part left, it is kept in a relative path and ignored at the root, so "/../x"
        // becomes absolute {"x"}.
        if (part == QLatin1String("..") && !dir_.isEmpty() && dir_.last() != QLatin1String(".."))
            dir_.removeLast();
        else if (part != QLatin1String("..") || !absolute_)
            dir_ << part;
    }
    FtpRequest r;
    r.url = urlFor(dir_, QString());
    r.noBody = true;
    r.refused
        = NetText("Das Verzeichnis %1 ist auf dem FTP-Server nicht vorhanden oder nicht zugänglich.", path);
    if (perform(r))
        return true;
    dir_ = oldDir;
    absolute_ = oldAbsolute;
    return false;
}

bool FtpClient::makeDir(const QString& name)
{
    if (notConnected() || !checkName(name))
        return false;
    FtpRequest r;
    // The URL names the current folder, so the server has already changed into it when MKD runs
    // and the plain name is created there.
    r.url = urlFor(dir_, QString());
    r.noBody = true;
    r.postQuote << "MKD " + name.toUtf8();
    r.refused = NetText("Das Verzeichnis %1 kann auf dem FTP-Server nicht angelegt werden.", name);
    return perform(r);
}

bool FtpClient::list(QStringList& lines)
{
    // Cleared before the first check, so a failed call leaves an empty list rather than old
    // entries.
    lines.clear();
    if (notConnected())
        return false;
    QByteArray text;
    FtpRequest r;
    r.url = urlFor(dir_, QString());
    r.text = &text;
    r.refused = NetText("Das Verzeichnis %1 kann auf dem FTP-Server nicht gelesen werden.", currentDir());
    if (!perform(r))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8.decode(text);
    // Servers differ in the encoding of names. One invalid UTF-8 sequence switches the whole
    // listing to Latin-1, where a lone byte 0xFC reads as "ü".
    if (utf8.hasError())
        decoded = QString::fromLatin1(text);
    for (QString line : decoded.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return true;
}

qint64 FtpClient::size(const QString& name)
{
    if (notConnected() || !checkName(name))
        return -1;
    return querySize(name);
}

// Size query without the opening check, so retrieve can use it without clearing an abort request.
// The length comes from the handle and must be read before the next transfer replaces it; libcurl
// gives -1 if the server named none.
qint64 FtpClient::querySize(const QString& name)
{
    FtpRequest r;
    r.url = urlFor(dir_, name);
    r.noBody = true;
    r.refused = NetText("Die Datei %1 ist auf dem FTP-Server nicht vorhanden.", name);
    if (!perform(r))
        return -1;
    curl_off_t length = -1;
    if (curl_easy_getinfo(handle(curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        return -1;
    return length < 0 ? -1 : qint64(length);
}

bool FtpClient::store(const QString& localPath, const QString& remoteName, const Progress& progress)
{
    if (notConnected() || !checkName(remoteName))
        return false;
    QFile source(localPath);
    // Opened before any contact with the server, so an unreadable local file leaves the remote one
    // untouched.
    if (!source.open(QIODevice::ReadOnly)) {
        lastError_ = sentNotReadText(errno);
        return false;
    }
    FtpRequest r;
    r.url = urlFor(dir_, remoteName);
    r.source = &source;
    r.progress = progress;
    r.knownTotal = source.size();
    r.localPath = localPath;
    r.refused = NetText("Die Datei %1 kann nicht auf dem FTP-Server gespeichert werden.", remoteName);
    return perform(r);
}

bool FtpClient::retrieve(const QString& remoteName, const QString& localPath, const Progress& progress)
{
    if (notConnected() || !checkName(remoteName))
        return false;
    QFile sink(localPath);
    // NewOnly fails if the file exists. That also makes the later remove() harmless to older
    // files, because from here on the file is one this call created.
    if (!sink.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // Saved first, because sink.exists() may change errno.
        const int cause = errno;
        lastError_ = sink.exists() ? QStringLiteral("Die empfangene Datei kann nicht angelegt werden: Eine "
                                                    "gleichnamige Datei ist bereits vorhanden.")
                                   : receivedNotStoredText(cause);
        return false;
    }
    // A reference, so each later test sees the current flag, including an abort during the size
    // query or between the two requests.
    const std::atomic<bool>& aborted = abortRequested_;
    // The expected size for the progress display; the transfer itself says where it fails.
    const qint64 total = progress ? querySize(remoteName) : -1;
    FtpRequest r;
    r.url = urlFor(dir_, remoteName);
    r.sink = &sink;
    r.progress = progress;
    r.knownTotal = total;
    r.localPath = localPath;
    r.refused = NetText("Die Datei %1 ist auf dem FTP-Server nicht vorhanden.", remoteName);
    // An abort during the size query makes that query return -1, which looks the same as an
    // unknown size; the flag is tested here so the transfer doesn't start after all.
    const bool transferred = !aborted && perform(r);
    // QFile buffers its writes, so a full drive may not show until the flush. Success of the
    // transfer alone doesn't prove that the bytes reached the file.
    bool ok = transferred && sink.flush();
    int cause = errno;
    sink.close();
    // close() returns nothing, so a failure in it can be seen only through error().
    if (ok && sink.error() != QFileDevice::NoError) {
        ok = false;
        cause = errno;
    }
    if (ok)
        return true;
    // An abort takes precedence over other causes. If the transfer itself failed, neither branch
    // applies and the text set by perform stays.
    if (aborted)
        lastError_ = QStringLiteral("Der FTP-Transfer wurde abgebrochen");
    else if (transferred) // the last bytes refused only when the file was flushed or closed
        lastError_ = receivedNotStoredText(cause);
    sink.remove();
    return false;
}

bool FtpClient::remove(const QString& name)
{
    if (notConnected() || !checkName(name))
        return false;
    FtpRequest r;
    r.url = urlFor(dir_, QString());
    r.noBody = true;
    // As with MKD, the command runs after the change into the current folder, and a refusal comes
    // back as a quote error with the text below.
    r.postQuote << "DELE " + name.toUtf8();
    r.refused = NetText("Die Datei %1 kann auf dem FTP-Server nicht gelöscht werden.", name);
    return perform(r);
}
