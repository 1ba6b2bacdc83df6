/*
 * Creates a missing database file empty, leaving one that already exists untouched and counting it
 * as success.
 */
#include "platform/db/store/SharedFileMode.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

bool CreateDatabaseFileForGroup(const QString& filePath)
{
    const int fd
        = ::open(QFile::encodeName(filePath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST;
    return ::close(fd) == 0;
}
