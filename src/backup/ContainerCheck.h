#pragma once

#include "backup/BackupContainer.h"

#include <QString>

#include <cstddef>

// What is wrong with a container, judged by its directory and the length of its file.
enum class ContainerFault {
    None,
    Name, // a stored name that is no plain file name
    Duplicate, // a name stored twice: the later file would replace the earlier
    BodyOutside, // a body reaching past the end of the file
    Sizes, // sizes that no zlib stream can have
    NotWhole, // header text, totals or version bytes wrong, or bytes after the last body
};

struct ContainerCheck {
    ContainerFault fault = ContainerFault::None;
    size_t record = 0; // the file record concerned (1..n); 0 for the container as a whole
};

// The one rule for every container the program takes in, before a restore or after a download: a
// container as this program writes it, with plain file names, each once, each body inside the file and of a
// size deflate can give, a header text that carries the version byte, totals that match, and
// bodies that add up to exactly the rest of the file. Record faults are found first, in record
// order. Only the directory is read, not the bodies.
ContainerCheck CheckBackupDirectory(const TheaderArray& directory, qint64 fileSize);

// The rule above for a file; a file deciphered with the wrong keyword fails here. whyNot gets a
// German reason.
bool CheckBackupContainerFile(const QString& path, QString* whyNot = nullptr);
