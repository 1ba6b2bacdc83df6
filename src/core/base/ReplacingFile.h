#pragma once

#include <QFile>
#include <QString>

// The one way the program writes a file of its own as a whole (settings, tariffs, definitions,
// journals, logs, backups): the bytes go to a temporary file beside it, which takes the file's
// name in one step on commit, so a crash or a full disk leaves the old content.
//
// Folders are written by several workstations, so a link may stand where the file belongs. A link
// is followed only while it leads into the file's own folder; a link out of it (to a file, to a
// folder, or to nothing yet) is refused with a message naming the file, and nothing is written
// outside. The real folder is opened without following links and the temporary file takes the
// name there, so a link put in place meanwhile is replaced, never followed.
class ReplacingFile
{
public:
    enum class Access {
        KeepMode, // an existing file keeps its mode, a new one gets the process's (0660)
        OwnerOnly, // 0600 from the first byte on: the file holds passwords
    };

    explicit ReplacingFile(QString path, Access access = Access::KeepMode);
    // Without a commit the temporary file goes and the file stays as it was.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False with the German reason: a link out of the folder, a write-protected file, a folder
    // that cannot be written.
    bool open(QString* errorText);
    // The last open was refused for a link out of the folder.
    bool refusedLink() const { return refusedLink_; }
    // Where the bytes go between open and commit (unbuffered: a refused write fails at once).
    QFile& device() { return temp_; }
    // Writes to the device; a refusal is noted for reasonText().
    bool write(const QByteArray& data);
    // Notes a refused write to the device, right after it.
    void noteWriteFailure();
    // Why the last open, write or commit failed, in plain words without the file's name: a full
    // drive, a missing right, a folder gone.
    QString reasonText() const;
    // The same as the system's error number, for a caller that words it itself; 0 when none.
    int failedErrno() const { return failure_; }
    // Puts the written bytes in place of the file; false with the German reason.
    bool commit(QString* errorText);
    void cancel();

private:
    QString path_;
    Access access_;
    QFile temp_;
    int folder_ = -1;
    bool refusedLink_ = false;
    int failure_ = 0; // errno of the last refusal
    bool unnamed_ = false;
    QByteArray tempName_;
    QByteArray targetName_;
};

// The file may be written in place (appended to, or written by a settings class): it is not a link
// out of its folder. False with the German message naming the file.
bool MayWriteOwnFile(const QString& path, QString* errorText);

// "Die Datei … führt aus ihrem Verzeichnis heraus …": a link that leads out of the file's folder.
QString FileLinkedOutText(const QString& path);
