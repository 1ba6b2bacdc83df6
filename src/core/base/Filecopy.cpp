/*
 * Copies, counts, opens and deletes files and folders through POSIX calls, std::filesystem and Qt,
 * and shows failed tree and mask operations in German message boxes. Error codes take two ways:
 * noteError keeps the last non-zero code for LastOsError, while the open, close and erase wrappers
 * also leave their result in pendingIoResult until IoOk moves it to LastIoResult. Tree and mask
 * operations read a whole folder with listFolder before they touch its entries, and let the
 * windows repaint between entries. File contents are copied in copyFileData.
 */
#include "core/base/Filecopy.h"

#include "core/base/Common.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

// IoOk sets it, cut to 16 bits. It is one variable for the whole process, whereas the two codes
// below exist once per thread.
std::uint16_t LastIoResult = 0;

namespace
{

// A later success leaves the old code standing, so it explains a call that has just failed and
// tells nothing about one that succeeded.
thread_local int lastOsError = 0;
// Waits for IoOk, which resets it to 0; the next wrapper call overwrites a result that was not
// fetched.
thread_local int pendingIoResult = 0;

constexpr qsizetype copyBlockSize = 32768;

// Hands the code back unchanged so that callers can record and return it in one expression.
int noteError(int code)
{
    if (code != 0)
        lastOsError = code;
    return code;
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

fs::path toPath(const QString& path)
{
    return fs::path(encoded(path).toStdString());
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString childPath(const QString& folder, const QString& name)
{
    return AddBackslash(folder) + name;
}

// Keeps the windows painted during long copies without letting the user start anything else.
void processPendingMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

struct Entry {
    enum Kind { File, Folder, Link, Other };
    QString name;
    Kind kind = Other;
    bool linkToFile = false;
};

// The entries of a folder without "." and ".."; false with the error code when it cannot be read.
bool listFolder(const QString& folder, std::vector<Entry>& entries, int& error)
{
    std::error_code ec;
    fs::directory_iterator it(toPath(folder), ec);
    if (ec) {
        error = ec.value();
        return false;
    }
    // A failed increment turns the iterator into the end iterator, so ec must be tested again
    // after the loop. Entries read before the error stay in the vector although the result is
    // false.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        Entry e;
        e.name = QFile::decodeName(QByteArray::fromStdString(it->path().filename().string()));
        std::error_code sec;
        // This status does not follow links: a link to a folder becomes Link, not Folder, which
        // keeps copyTree and deleteTree from walking into its target.
        const fs::file_status ls = it->symlink_status(sec);
        if (fs::is_symlink(ls)) {
            e.kind = Entry::Link;
            // Here the link is followed; a link whose target is missing leaves linkToFile false.
            e.linkToFile = fs::is_regular_file(it->status(sec));
        } else if (fs::is_directory(ls)) {
            e.kind = Entry::Folder;
        } else if (fs::is_regular_file(ls)) {
            e.kind = Entry::File;
        }
        entries.push_back(e);
    }
    if (ec) {
        error = ec.value();
        return false;
    }
    return true;
}

QRegularExpression maskPattern(const QString& mask)
{
    // An empty mask and "*.*" both stand for every name, including names without a dot.
    QString m = mask.isEmpty() || mask == QLatin1String("*.*") ? QStringLiteral("*") : mask;
    QString pattern = QRegularExpression::wildcardToRegularExpression(m);
    // "Name.*" also finds a file without extension, as the old masks did.
    if (m.endsWith(QLatin1String(".*")) && m.size() > 2) {
        const QString base = QRegularExpression::wildcardToRegularExpression(m.left(m.size() - 2));
        // "brief.*" becomes two alternatives, one for "brief.txt" and one for plain "brief". The
        // two-argument arg fills both places in one pass, so a "%2" inside the mask is not
        // replaced by mistake.
        pattern = QStringLiteral("(?:%1)|(?:%2)").arg(pattern, base);
    }
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

int closeChecked(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

// Copies one file into a temporary file beside the destination and renames it over the
// destination, so the destination is either the complete copy with the source's date or as before.
int copyFileData(const QString& source, const QString& destination)
{
    const int in = ::open(encoded(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat st {
    };
    // The status is taken from the open descriptor before reading, so the times set at the end
    // belong to the file that is copied.
    if (::fstat(in, &st) != 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    // Opening a folder read-only succeeds, so it has to be turned away here.
    if (S_ISDIR(st.st_mode)) {
        ::close(in);
        return EISDIR;
    }
    const QString folder = QFileInfo(destination).absolutePath();
    // ForceFolder records its reason through noteError, hence the look at lastOsError; ENOENT
    // makes sure that a failure is not returned as 0.
    if (!ForceFolder(folder)) {
        ::close(in);
        return lastOsError ? lastOsError : ENOENT;
    }
    QByteArray temp;
    int out = -1;
    // O_EXCL refuses a name that already exists, so no other file is overwritten; each such clash
    // moves on to the next number, up to 100 tries. Another error ends the loop at once with errno
    // still intact for the code below.
    for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
        temp = encoded(destination) + ".~cp" + QByteArray::number(qint64(::getpid())) + "_"
            + QByteArray::number(attempt);
        out = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out < 0 && errno != EEXIST)
            break;
    }
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    int error = 0;
    std::vector<char> buffer(copyBlockSize);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (got == 0)
            break;
        ssize_t done = 0;
        // write may take fewer bytes than asked: with 32768 read and 20000 written, the next round
        // writes the remaining 12288 from offset 20000.
        while (done < got) {
            const ssize_t put = ::write(out, buffer.data() + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                error = errno;
                break;
            }
            done += put;
        }
        if (error)
            break;
    }
    if (!error) {
        // Must follow the last write, since writing sets the modification time anew.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::futimens(out, times) != 0)
            error = errno;
    }
    // Some file systems report a failed write only on close, so this result counts too, but an
    // earlier error keeps precedence.
    const int closeError = closeChecked(out);
    if (!error)
        error = closeError;
    ::close(in);
    // Both names lie in the same folder and so normally on one file system, where rename replaces
    // the destination in a single step. A destination that is a link is itself replaced; its
    // target stays untouched.
    if (!error && ::rename(temp.constData(), encoded(destination).constData()) != 0)
        error = errno;
    // The temporary file goes on every failure after its creation, a failed rename included.
    if (error)
        ::unlink(temp.constData());
    return error;
}

int copySymlink(const QString& source, const QString& destination)
{
    std::error_code ec;
    // The target text is taken over as it stands, so a relative link stays relative and is then
    // resolved from its new place.
    const fs::path target = fs::read_symlink(toPath(source), ec);
    if (ec)
        return ec.value();
    const fs::path to = toPath(destination);
    // Only an existing link is cleared away. A real file or folder of that name stays, and
    // create_symlink then fails with EEXIST.
    if (fs::is_symlink(fs::symlink_status(to, ec)))
        fs::remove(to, ec);
    // Drops what the status check or the removal left behind, so that the result speaks for
    // create_symlink alone.
    ec.clear();
    fs::create_symlink(target, to, ec);
    return ec.value();
}

// The owner's write bit stands for the old read-only attribute; a file we cannot write counts too.
bool isWritableFile(const QString& fileName)
{
    struct stat st {
    };
    if (::stat(encoded(fileName).constData(), &st) != 0)
        return false;
    // Both tests are needed: for root, access grants writing even at mode 0444, and for other
    // users the owner's bit says nothing about their own rights. A missing file counts as not
    // writable, so callers check for existence first.
    return (st.st_mode & S_IWUSR) && ::access(encoded(fileName).constData(), W_OK) == 0;
}

int clearReadOnly(const QString& fileName)
{
    struct stat st {
    };
    if (::stat(encoded(fileName).constData(), &st) != 0)
        return errno;
    // Adds the owner's write bit and keeps the others: 0444 becomes 0644.
    if (::chmod(encoded(fileName).constData(), st.st_mode | S_IWUSR) != 0)
        return errno;
    return 0;
}

int openInto(QFile& file, const QString& name, int flags, QIODevice::OpenMode mode)
{
    // A QFile that is still open is closed first, because its name cannot be changed while it is
    // open.
    if (file.isOpen())
        file.close();
    file.setFileName(name);
    if (file.open(mode))
        return 0;
    // Qt gives no system code; the same open again tells it without changing anything.
    const int fd = ::open(encoded(name).constData(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    ::close(fd);
    // The second open worked although Qt's failed, so there is no system code; EIO keeps the
    // failure from reading as 0.
    return EIO;
}

int closeFile(QFile& file)
{
    if (!file.isOpen())
        return EBADF;
    // Clears errors from earlier reads or writes, so that the result covers just the flush and the
    // close.
    file.unsetError();
    const bool flushed = file.flush();
    file.close();
    return flushed && file.error() == QFileDevice::NoError ? 0 : EIO;
}

void showFolderError(const QString& text)
{
    ShowErrorBox(text);
}

// Copies depth first and stops at the first failure. The level where it happened shows the message
// and the levels above only return false; what was copied until then stays.
bool copyTree(const QString& source, const QString& destination)
{
    std::vector<Entry> entries;
    int error = 0;
    if (!listFolder(source, entries, error)) {
        noteError(error);
        showFolderError(
            QStringLiteral("Verzeichnis ") + source + QStringLiteral("\nkann nicht gelesen werden"));
        return false;
    }
    for (const Entry& e : entries) {
        const QString from = childPath(source, e.name);
        const QString to = childPath(destination, e.name);
        if (e.kind == Entry::Folder) {
            if (!ForceFolder(to)) {
                showFolderError(
                    QStringLiteral("Verzeichnis ") + to + QStringLiteral("\nkann nicht erstellt werden"));
                return false;
            }
            if (!copyTree(from, to))
                return false;
        } else {
            int code = 0;
            if (e.kind == Entry::Link) {
                // copySymlink does not create folders as copyFileData does, and at the top level
                // no earlier step has made the destination.
                if (!ForceFolder(destination))
                    code = lastOsError ? lastOsError : ENOENT;
                else
                    code = copySymlink(from, to);
            } else if (e.kind == Entry::File) {
                code = copyFileData(from, to);
            } else {
                code = EINVAL; // sockets, pipes and devices are no files to copy
            }
            if (code != 0) {
                noteError(code);
                showFolderError(
                    QStringLiteral("Datei ") + to + QStringLiteral("\nkann nicht kopiert werden"));
                return false;
            }
        }
        processPendingMessages();
    }
    return true;
}

// Empties a folder and removes it; false when anything stays.
bool deleteTree(const QString& folder)
{
    std::vector<Entry> entries;
    int error = 0;
    // After a failed listing the entries that were read are still deleted, but the result stays
    // false.
    bool complete = listFolder(folder, entries, error);
    bool reported = false;
    for (const Entry& e : entries) {
        const QString path = childPath(folder, e.name);
        if (e.kind == Entry::Folder) {
            if (!deleteTree(path)) {
                complete = false;
                reported = true;
            }
        } else if (!DeleteFileForced(path)) {
            complete = false;
            reported = true;
            ShowErrorBox(QStringLiteral("Datei ") + e.name
                + QStringLiteral("\nkann nicht gelöscht werden!\nFehlercode ")
                + QString::number(LastOsError()));
        }
        processPendingMessages();
    }
    // Tried even after failures below. rmdir then fails because the folder is not empty, and
    // "reported" prevents a second message for the same cause.
    if (::rmdir(encoded(folder).constData()) != 0) {
        const int code = noteError(errno);
        if (!reported)
            ShowErrorBox(QStringLiteral("Verzeichnis ") + folder
                + QStringLiteral("\nkann nicht gelöscht werden!\nFehlercode ") + QString::number(code));
        return false;
    }
    return complete;
}

// Created on first use and returned by reference, so that SetFatalExitHandler can replace it in
// place.
FatalExitHandler& fatalExitHandler()
{
    static FatalExitHandler handler = [](int code) { std::exit(code); };
    return handler;
}

} // namespace

// An empty path becomes "/", while RemoveBackslash turns "/" into an empty one.
QString AddBackslash(const QString& path)
{
    if (!path.isEmpty() && isSeparator(path.back()))
        return path;
    return path + QLatin1Char('/');
}

// Takes off one separator at most: "a//" becomes "a/".
QString RemoveBackslash(const QString& path)
{
    if (!path.isEmpty() && isSeparator(path.back()))
        return path.left(path.size() - 1);
    return path;
}

bool FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool ForceFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    std::error_code ec;
    fs::create_directories(toPath(path), ec);
    // An error is ignored when the folder is there all the same, for instance because another
    // process has just created it.
    if (ec && !FolderExists(path)) {
        noteError(ec.value());
        return false;
    }
    if (!FolderExists(path)) {
        noteError(ENOTDIR);
        return false;
    }
    return true;
}

// Unlike ForceFolder, it takes an empty path as success and stops at the first mkdir that fails.
bool CreateFolderPath(const QString& path)
{
    if (path.isEmpty())
        return true;
    // The added separator makes the loop reach the last part too: "/a/b" is checked as "/a" and
    // then as "/a/b". The empty prefix before the leading "/" is skipped.
    const QString full = AddBackslash(path);
    QString prefix;
    for (QChar c : full) {
        if (isSeparator(c) && !prefix.isEmpty() && !FolderExists(prefix)) {
            if (::mkdir(encoded(prefix).constData(), 0777) != 0) {
                noteError(errno);
                return false;
            }
        }
        prefix.append(c);
    }
    return true;
}

QString ShortenPath(const QString& path, int width)
{
    if (path.size() <= width)
        return path;
    qsizetype cut = path.size();
    while (cut > 0 && !isSeparator(path.at(cut - 1)))
        --cut;
    const QString name = path.mid(cut);
    const QString elision = QStringLiteral("../");
    // Room for the folder part after the name and the three characters of "../". With width 20,
    // "/home/user/docs/report.txt" leaves 20 - 10 - 3 = 7, so "/home/u" is cut back to "/home/"
    // and the result is "/home/../report.txt", 19 characters.
    const qsizetype room = width - name.size() - 3;
    // With so little room the folder is dropped entirely; the name is kept whole, so the result
    // can be longer than width.
    if (room <= 2)
        return elision + name;
    QString folder = path.left(cut).left(room);
    while (!folder.isEmpty() && !isSeparator(folder.back()) && folder.size() >= 4)
        folder.chop(1);
    return folder + elision + name;
}

int DriveTypeOfPath(const QString& path)
{
    // Drive letters from settings written on another system name no drive here.
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:([\\\\/]|$)"));
    if (driveLetter.match(path).hasMatch())
        return 1;
    // The drive of a folder that does not exist yet is that of its nearest existing parent.
    QFileInfo existing(
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path)));
    // The comparison with absolutePath ends the climb where a path is its own parent.
    while (!existing.exists() && !existing.isRoot() && existing.absoluteFilePath() != existing.absolutePath())
        existing.setFile(existing.absolutePath());
    const QStorageInfo info(existing.absoluteFilePath());
    if (!info.isValid() || !info.isReady())
        return 1;
    const QByteArray type = info.fileSystemType().toLower();
    if (type.startsWith("nfs") || type == "cifs" || type == "smb3" || type == "smbfs"
        || type.startsWith("fuse.sshfs"))
        return 4;
    if (type == "iso9660" || type == "udf")
        return 5;
    if (type == "tmpfs" || type == "ramfs")
        return 6;
    if (type == "vfat" || type == "exfat")
        return 2;
    // File systems not named above count as fixed drives.
    return 3;
}

bool DriveExists(const QString& path)
{
    return DriveTypeOfPath(path) > 1;
}

int OpenBinFile(QFile& file, const QString& name, int mode)
{
    int result = 0;
    if (mode == 0) {
        result = openInto(file, name, O_RDWR, QIODevice::ReadWrite | QIODevice::ExistingOnly);
    } else if (mode == 1) {
        // A protected file is replaced only after the user has agreed. Otherwise nothing is opened
        // and the result is -1, which is no system code and appears as 65535 in LastIoResult.
        if (QFileInfo::exists(name) && !AskClearReadOnly(name))
            result = -1;
        else
            result = openInto(
                file, name, O_RDWR | O_CREAT | O_TRUNC, QIODevice::ReadWrite | QIODevice::Truncate);
    } else {
        result = EINVAL;
    }
    pendingIoResult = result;
    return noteError(result);
}

int OpenTextFile(QFile& file, const QString& name, int mode)
{
    int result = EINVAL;
    if (mode == 0)
        result
            = openInto(file, name, O_RDONLY, QIODevice::ReadOnly | QIODevice::Text | QIODevice::ExistingOnly);
    else if (mode == 1)
        result = openInto(file, name, O_WRONLY | O_CREAT | O_TRUNC,
            QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    pendingIoResult = result;
    return noteError(result);
}

// Fetches its own result through IoOk, so LastIoResult is already set; calling IoOk again straight
// away would overwrite it with 0.
bool CloseBinFile(QFile& file)
{
    pendingIoResult = noteError(closeFile(file));
    return IoOk();
}

bool CloseTextFile(QFile& file)
{
    return CloseBinFile(file);
}

// Deletes by the name stored in the QFile, which must be closed; an open one gives EBUSY and stays
// on disk.
bool EraseFileVar(QFile& file)
{
    if (file.isOpen())
        pendingIoResult = EBUSY;
    else if (::unlink(encoded(file.fileName()).constData()) != 0)
        pendingIoResult = errno;
    else
        pendingIoResult = 0;
    noteError(pendingIoResult);
    return IoOk();
}

// Reading uses the result up: without a wrapper call in between, a second call returns true.
bool IoOk()
{
    LastIoResult = std::uint16_t(pendingIoResult);
    pendingIoResult = 0;
    return LastIoResult == 0;
}

bool AskClearReadOnly(const QString& fileName, int* refusal)
{
    if (refusal)
        *refusal = 0;
    // A file that does not exist needs no question, so callers may go on to create it.
    if (!QFileInfo::exists(fileName) || isWritableFile(fileName))
        return true;
    if (!AskYesNo(QStringLiteral("Datei ") + fileName
            + QStringLiteral("\nist schreibgeschützt.\nSchreibschutz entfernen?")))
        return false;
    int code = noteError(clearReadOnly(fileName));
    // A drive mounted read-only keeps the file protected whatever its own mode says.
    if (code == 0 && !isWritableFile(fileName))
        code = noteError(::access(encoded(fileName).constData(), W_OK) != 0 ? errno : EACCES);
    if (refusal)
        *refusal = code;
    return code == 0;
}

bool DeleteFileForced(const QString& fileName)
{
    const QFileInfo info(fileName);
    // Links are left out because chmod would follow them and change the target. The result is not
    // needed, since unlink decides about success.
    if (!info.isSymLink() && info.exists() && !isWritableFile(fileName))
        clearReadOnly(fileName);
    if (::unlink(encoded(fileName).constData()) != 0) {
        noteError(errno);
        return false;
    }
    return true;
}

int LastOsError()
{
    return lastOsError;
}

bool CopyFileKeepDate(const QString& source, const QString& destination)
{
    return noteError(copyFileData(source, destination)) == 0;
}

int CopyFilesByMask(
    const QString& sourceFolder, const QString& destinationFolder, const QString& mask, bool* ok)
{
    // Set before the first return, so that each early exit reports a failure.
    if (ok)
        *ok = false;
    const QString source = AddBackslash(sourceFolder);
    const QString destination = AddBackslash(destinationFolder);
    if (!ForceFolder(destination)) {
        ShowErrorBox(
            QStringLiteral("Verzeichnis ") + destination + QStringLiteral(" kann nicht erstellt werden"));
        return 0;
    }
    std::vector<Entry> entries;
    int error = 0;
    // A source folder that does not exist counts as one without files: the result is 0 with ok
    // true. Only a folder that exists but cannot be read is an error.
    if (!listFolder(source, entries, error) && FolderExists(source)) {
        noteError(error);
        ShowErrorBox(QStringLiteral("Verzeichnis ") + source + QStringLiteral("\nkann nicht gelesen werden"));
        return 0;
    }
    const QRegularExpression pattern = maskPattern(mask);
    int copied = 0;
    for (const Entry& e : entries) {
        // Links to files count as files, and CopyFileKeepDate then copies the contents rather than
        // the link.
        const bool isFile = e.kind == Entry::File || (e.kind == Entry::Link && e.linkToFile);
        if (!isFile || !pattern.match(e.name).hasMatch())
            continue;
        if (!CopyFileKeepDate(source + e.name, destination + e.name)) {
            ShowErrorBox(QStringLiteral("Datei ") + e.name + QStringLiteral("\nkann nicht kopiert werden"));
            // Files copied before the failure stay in the destination, although 0 is returned.
            return 0;
        }
        ++copied;
        processPendingMessages();
    }
    if (ok)
        *ok = true;
    return copied;
}

int CountFiles(const QString& folder, const QString& mask)
{
    std::vector<Entry> entries;
    int error = 0;
    // The error is passed over on purpose of counting only what could be read, so a missing folder
    // gives 0.
    listFolder(folder, entries, error);
    const QRegularExpression pattern = maskPattern(mask);
    int count = 0;
    for (const Entry& e : entries)
        if ((e.kind == Entry::File || (e.kind == Entry::Link && e.linkToFile))
            && pattern.match(e.name).hasMatch())
            ++count;
    return count;
}

bool CopyFolderTree(const QString& source, const QString& destination)
{
    const QString from = RemoveBackslash(source);
    const QString to = RemoveBackslash(destination);
    // A copy into its own subfolder would never end.
    const QString canonicalFrom = QFileInfo(from).canonicalFilePath();
    const QString absoluteTo = QDir::cleanPath(QFileInfo(to).absoluteFilePath());
    // An empty canonical path means that the source does not exist, which copyTree reports itself.
    // The added separator keeps "/data/old2" from being taken for a subfolder of "/data/old".
    if (!canonicalFrom.isEmpty()
        && (absoluteTo == canonicalFrom || absoluteTo.startsWith(AddBackslash(canonicalFrom)))) {
        noteError(EINVAL);
        ShowErrorBox(QStringLiteral("Verzeichnis ") + to + QStringLiteral("\nkann nicht erstellt werden"));
        return false;
    }
    return copyTree(from, to);
}

bool DeleteFolderTree(const QString& folder)
{
    const QString path = RemoveBackslash(folder);
    // The length limit also catches an empty path and a drive such as "C:"; the last test catches
    // a link that leads to "/".
    if (path.size() <= 3 || QDir(path).isRoot() || QFileInfo(path).canonicalFilePath() == QLatin1String("/"))
        return false;
    const QFileInfo info(path);
    // Must come before exists, which follows links and would report a link with a missing target
    // as gone. Only the link is removed.
    if (info.isSymLink())
        return DeleteFileForced(path);
    if (!info.exists())
        return true;
    if (!info.isDir()) {
        noteError(ENOTDIR);
        return false;
    }
    return deleteTree(path);
}

bool ReplaceFolderWithBackup(const QString& folder, const QString& newFolder, int oldVersion)
{
    const QString target = RemoveBackslash(folder);
    const QString backup = target + QLatin1Char('.') + IntToStrZero(oldVersion, 3);
    auto fail = [](const QString& from, const QString& to) {
        ShowErrorBox(QStringLiteral("Verzeichnis kann nicht kopiert werden:\n") + from
            + QStringLiteral(" -> ") + to + QStringLiteral("\nFehlercode :") + QString::number(LastOsError())
            + QStringLiteral("\nProgramm wird beendet!"));
        fatalExitHandler()(1);
        return false;
    };
    // The backup has to be complete before the target is touched. The second copy merges into the
    // target, so files that only the old version had remain there.
    if (!CopyFolderTree(target, backup))
        return fail(target, backup);
    if (!CopyFolderTree(newFolder, target))
        return fail(RemoveBackslash(newFolder), target);
    // Both copies are complete by now, so a failed deletion does not change the result.
    DeleteFolderTree(newFolder);
    return true;
}

FatalExitHandler SetFatalExitHandler(FatalExitHandler handler)
{
    FatalExitHandler previous = fatalExitHandler();
    // An empty handler brings back the default; the previous one is returned so that a caller can
    // restore it.
    fatalExitHandler() = handler ? std::move(handler) : [](int code) { std::exit(code); };
    return previous;
}
