#pragma once

#include "platform/net/ServerConnection.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

struct FtpRequest;

// Where and how to log in (port 21 unless told).
struct FtpConnection : ServerConnection {
    FtpConnection() { port = 21; }
};

// An FTP client on one control connection: binary transfers, passive data connections. Calls
// block until done; run them on a worker thread to keep a window responsive. One thread at a
// time uses an object, but abort() may come from any thread. Every failure leaves a German text
// in lastError().
class FtpClient
{
public:
    // Bytes moved so far and the expected total (-1 while unknown). Called on the calling thread.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Connects and logs in; the folder is the login folder.
    bool connectToServer(const FtpConnection& connection);
    // Closes the connection; errors are ignored.
    void disconnect();
    bool isConnected() const { return connected_; }

    // Changes the current folder ("a/b", "..", or "/a" from the server's root); false and the old
    // folder kept when the server refuses.
    bool changeDir(const QString& path);
    // The current folder relative to the login folder, or absolute with a leading "/".
    QString currentDir() const;
    bool makeDir(const QString& name);
    // LIST of the current folder in long form, one text line per entry.
    bool list(QStringList& lines);
    // Size of a file in the current folder; -1 when the server gives none.
    qint64 size(const QString& name);
    // Sends a local file under remoteName into the current folder (replacing, never appending).
    bool store(const QString& localPath, const QString& remoteName, const Progress& progress = {});
    // Fetches remoteName into localPath, which must not exist yet; a failed fetch leaves no file.
    bool retrieve(const QString& remoteName, const QString& localPath, const Progress& progress = {});
    bool remove(const QString& name);

    // Interrupts the running operation (from any thread); it fails with "Der FTP-Transfer wurde
    // abgebrochen". The connection is opened again by the next operation.
    void abort() { abortRequested_ = true; }

    QString lastError() const { return lastError_; }
    // The last connection was refused because the server offers no TLS and the password may
    // not travel unencrypted.
    bool plainLoginRefused() const { return plainLoginRefused_; }

private:
    bool perform(FtpRequest& request);
    qint64 querySize(const QString& name);
    QString urlFor(const QStringList& dir, const QString& name) const;
    bool checkName(const QString& name);
    bool notConnected();

    void* curl_ = nullptr;
    FtpConnection connection_;
    QStringList dir_;
    bool absolute_ = false;
    bool connected_ = false;
    std::atomic<bool> abortRequested_{false};
    QString lastError_;
    bool plainLoginRefused_ = false;
};
