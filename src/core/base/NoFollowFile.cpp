/*
 * Finds out where a path really lies and opens files and folders without passing through a
 * symbolic link. Resolving works on path texts: the folder part goes through realpath and the last
 * name is followed link by link. Opening goes by descriptors instead: the walk starts at "/" and
 * opens each part relative to the folder before it, so a folder swapped for a link meanwhile is
 * refused. The file itself is opened relative to the last folder of that walk.
 */
#include "core/base/NoFollowFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace
{

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

// An empty folder means the root, as for "/a", where nothing stands before the slash. Empty when
// the folder cannot be resolved.
QString RealFolder(const QString& folder)
{
    char* real
        = ::realpath(QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder).constData(), nullptr);
    if (!real)
        return {};
    const QString text = QFile::decodeName(real);
    std::free(real);
    return text;
}

QString LinkTarget(const QString& link)
{
    // readlink writes no terminating zero, so only the n bytes it reports are decoded.
    QByteArray buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), buffer.data(), size_t(buffer.size()));
    return n < 0 ? QString() : QFile::decodeName(buffer.left(n));
}

bool IsLink(const QString& path)
{
    struct stat st {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Closes the descriptor when it goes, unless it was handed on.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release()
    {
        const int taken = fd;
        fd = -1;
        return taken;
    }
};

} // namespace

QString RealFilePath(const QString& path)
{
    QString current = QFileInfo(path).isAbsolute() ? path : QDir::current().filePath(path);
    // Up to 40 links are followed; a link still met on the 41st pass ends in the empty text.
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
        const QString name = current.mid(slash + 1);
        const QString folder = RealFolder(current.left(slash));
        if (folder.isEmpty())
            return QDir::cleanPath(current);
        const QString candidate = QDir::cleanPath(folder + QLatin1Char('/') + name);
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || !IsLink(candidate))
            return candidate;
        const QString target = LinkTarget(candidate);
        if (target.isEmpty())
            return {};
        // A relative target counts from the link's own folder: /data/x pointing to ../y becomes
        // /data/../y, which the next pass resolves to /y.
        current = target.startsWith(QLatin1Char('/')) ? target : folder + QLatin1Char('/') + target;
    }
    return {};
}

bool LeadsOutOfFolder(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // The added slash keeps /data/in2 from counting as inside /data/in.
    const auto inside = [](const QString& file, const QString& in) {
        return !file.isEmpty() && !in.isEmpty() && file.startsWith(in + QLatin1Char('/'));
    };
    const QString named = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString namedFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Both sides are resolved, so a folder that is itself reached through a link does not count as
    // left.
    return inside(named, namedFolder) && !inside(RealFilePath(path), RealFilePath(folder));
}

int OpenFolderWithoutLinks(const QString& folder)
{
    if (!folder.startsWith(QLatin1Char('/')))
        return -1;
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    Descriptor current{::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)};
    for (const QString& part : parts) {
        if (current.fd < 0 || part == QLatin1String(".."))
            return -1;
        if (part == QLatin1String("."))
            continue;
        // O_PATH with O_NOFOLLOW alone would open the link itself; O_DIRECTORY makes that fail.
        Descriptor next{::openat(
            current.fd, QFile::encodeName(part).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
        // The parent's descriptor moves to next and is closed there; a failed open leaves -1 in
        // current, for the next pass or the caller.
        std::swap(current.fd, next.fd);
    }
    return current.release();
}

bool OpenWithoutLinks(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    if (slash < 0 || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    Descriptor folder{OpenFolderWithoutLinks(slash == 0 ? QStringLiteral("/") : path.left(slash))};
    if (folder.fd < 0)
        return false;
    const bool writing = mode & QIODevice::WriteOnly;
    const bool appending = mode & QIODevice::Append;
    const int access = !writing ? O_RDONLY
        : appending             ? O_WRONLY | O_CREAT | O_APPEND
                                : O_WRONLY | O_CREAT | O_TRUNC;
    const int flags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | access;
    Descriptor opened{::openat(folder.fd, QFile::encodeName(name).constData(), flags, 0666)};
    if (opened.fd < 0)
        return false;
    // Not blocking was for the open only: a pipe is read and written as usual.
    const int status = ::fcntl(opened.fd, F_GETFL);
    if (status < 0 || ::fcntl(opened.fd, F_SETFL, status & ~O_NONBLOCK) < 0)
        return false;
    const QIODevice::OpenMode qtMode = (writing ? QIODevice::WriteOnly : QIODevice::ReadOnly)
        | (mode & (QIODevice::Unbuffered | QIODevice::Append));
    if (!file.open(opened.fd, qtMode, QFileDevice::AutoCloseHandle))
        return false;
    // The file owns the descriptor only once its open has succeeded; without this both would close
    // it.
    opened.release();
    return true;
}
