/*
 * Replaces a file by way of a temporary one in the same folder. open() resolves the path, opens
 * the real folder as a descriptor and creates the temporary file relative to it; the bytes then go
 * through write() or device(), and commit() syncs, names and renames. The later steps work on
 * folder_ and not on the path, so a folder renamed meanwhile does not redirect them. commit() ends
 * in cancel() whether it succeeds or not once the device is open, so the object can be opened
 * again.
 */
#include "core/base/ReplacingFile.h"

#include "core/base/NoFollowFile.h"
#include "core/base/SmallFiles.h"
#include "platform/db/store/SqliteReason.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace
{

// Where the file's bytes really go: its folder's real path and its name there.
struct Target {
    QString folder;
    QString name;
};

void SetError(QString* errorText, const QString& text)
{
    if (errorText)
        *errorText = text;
}

// The file's own folder, or where a link in it leads as long as that lies inside the folder.
bool ResolveTarget(const QString& path, Target& target, QString* errorText)
{
    const QFileInfo named(path);
    const QString folder = RealFilePath(named.absolutePath());
    const QString name = named.fileName();
    // A path that ends in a slash has an empty file name.
    if (folder.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        SetError(errorText, FileNotWritableText(path));
        return false;
    }
    struct stat st {
    };
    // lstat looks at the link itself. A name that does not exist yet fails here too and counts as
    // a plain target, so new files pass.
    if (::lstat(QFile::encodeName(named.absoluteFilePath()).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        target = {folder, name};
        return true;
    }
    const QString real = RealFilePath(named.absoluteFilePath());
    // The added slash keeps sibling folders out: with folder /data/a, a link to /data/ab/x does
    // not start with /data/a/.
    if (real.isEmpty() || !real.startsWith(folder + QLatin1Char('/'))) {
        SetError(errorText, FileLinkedOutText(path));
        return false;
    }
    // A link may lead into a subfolder: /data/a/link to /data/a/sub/x gives folder /data/a/sub and
    // name x, so the rename replaces x and the link stays.
    const qsizetype slash = real.lastIndexOf(QLatin1Char('/'));
    target = {real.left(slash), real.mid(slash + 1)};
    return true;
}

} // namespace

ReplacingFile::ReplacingFile(QString path, Access access)
    : path_(std::move(path))
    , access_(access)
{
}

ReplacingFile::~ReplacingFile()
{
    cancel();
}

bool ReplacingFile::open(QString* errorText)
{
    cancel();
    failure_ = 0;
    Target target;
    QString error;
    const bool resolved = ResolveTarget(path_, target, &error);
    // ResolveTarget hands back only a text, so the link case is told from the others by comparing
    // it with that message.
    refusedLink_ = error == FileLinkedOutText(path_);
    if (!resolved) {
        failure_ = refusedLink_ ? EACCES : ENOENT;
        SetError(errorText, error);
        return false;
    }
    // A rename needs write permission on the folder only, so without this check a write-protected
    // file would be replaced.
    if (IsReadOnlyFile(path_)) {
        failure_ = EACCES;
        SetError(errorText, FileReadOnlyText(path_));
        return false;
    }
    folder_ = OpenFolderWithoutLinks(target.folder);
    if (folder_ < 0) {
        failure_ = errno;
        SetError(errorText, FileNotWritableText(path_));
        return false;
    }
    targetName_ = QFile::encodeName(target.name);
    struct stat st {
    };
    const bool exists = ::fstatat(folder_, targetName_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A link put in place since the look above, or a folder.
        refusedLink_ = S_ISLNK(st.st_mode);
        failure_ = refusedLink_ ? EACCES : EISDIR;
        SetError(errorText, refusedLink_ ? FileLinkedOutText(path_) : FileNotWritableText(path_));
        cancel();
        return false;
    }
    const mode_t created = access_ == Access::OwnerOnly ? 0600 : 0666;
    // A file without a name where the file system has them: a program killed while writing leaves
    // nothing behind.
    int fd = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, created);
    // Remembered for commit(), which must name such a file before the rename. Without one, the
    // loop tries up to eight random names and goes on only when a name is taken.
    unnamed_ = fd >= 0;
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        tempName_ = targetName_ + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::openat(
            folder_, tempName_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, created);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        failure_ = errno;
        tempName_.clear();
        SetError(errorText, FileNotWritableText(path_));
        cancel();
        return false;
    }
    // fchmod is not subject to the umask, so the old mode comes back whole; 07777 drops the file
    // type bits.
    if (access_ == Access::KeepMode && exists)
        ::fchmod(fd, st.st_mode & 07777);
    // temp_ owns fd only once this succeeds, so the failure branch closes it by hand.
    if (!temp_.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        failure_ = errno;
        ::close(fd);
        SetError(errorText, FileNotWritableText(path_));
        cancel();
        return false;
    }
    return true;
}

bool ReplacingFile::commit(QString* errorText)
{
    if (!temp_.isOpen()) {
        SetError(errorText, FileNotWritableText(path_));
        return false;
    }
    // The bytes must be on disk before the rename, or a crash could leave the file's name on
    // incomplete content.
    bool ok = temp_.flush() && ::fsync(temp_.handle()) == 0;
    if (!ok)
        failure_ = errno;
    // Must come before temp_.close(): an unnamed file is gone once its last descriptor is closed.
    if (ok && unnamed_) {
        // Named beside the file first: a name cannot be given over an existing one.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(temp_.handle());
        ok = false;
        for (int attempt = 0; !ok && attempt < 8; ++attempt) {
            tempName_ = targetName_ + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            ok = ::linkat(AT_FDCWD, self.constData(), folder_, tempName_.constData(), AT_SYMLINK_FOLLOW) == 0;
            if (!ok && errno != EEXIST)
                break;
        }
        if (!ok) {
            failure_ = errno;
            tempName_.clear();
        }
    }
    temp_.close();
    if (ok && temp_.error() != QFileDevice::NoError) {
        failure_ = EIO;
        ok = false;
    }
    if (ok && ::renameat(folder_, tempName_.constData(), folder_, targetName_.constData()) != 0) {
        failure_ = errno;
        ok = false;
    }
    // After the rename the temporary name is gone and must not be unlinked; after a failed rename
    // it stays set and cancel() removes the file.
    if (ok)
        tempName_.clear();
    else
        SetError(errorText, FileNotWritableText(path_));
    cancel();
    return ok;
}

bool ReplacingFile::write(const QByteArray& data)
{
    if (temp_.write(data) == data.size())
        return true;
    noteWriteFailure();
    return false;
}

void ReplacingFile::noteWriteFailure()
{
    // Reads the errno of the write just made, so no other call may come between; 0 becomes EIO.
    failure_ = errno != 0 ? errno : EIO;
}

QString ReplacingFile::reasonText() const
{
    return FileErrnoReasonText(failure_ != 0 ? failure_ : EIO);
}

// Repeated calls do nothing more, as folder_ is -1 and the name empty by then. failure_ and
// refusedLink_ are kept, so reasonText() still answers afterwards.
void ReplacingFile::cancel()
{
    if (temp_.isOpen())
        temp_.close();
    if (folder_ >= 0) {
        if (!tempName_.isEmpty())
            ::unlinkat(folder_, tempName_.constData(), 0);
        ::close(folder_);
    }
    folder_ = -1;
    tempName_.clear();
}

bool MayWriteOwnFile(const QString& path, QString* errorText)
{
    // Makes only the path check of open(); write protection is not looked at.
    Target target;
    return ResolveTarget(path, target, errorText);
}

QString FileLinkedOutText(const QString& path)
{
    return QStringLiteral(
        "Die Datei\n%1\nist eine Verknüpfung, die aus ihrem Verzeichnis herausführt, und wird "
        "nicht geschrieben.")
        .arg(DisplayPath(path));
}
