#pragma once

#include "core/base/ReplacingFile.h"

#include <QByteArray>
#include <QString>

// The output file of an export: its lines are written beside it in blocks of some kilobytes and
// take its place only once the file is whole, so a refused write (a full drive, a folder the worker
// may not write) leaves the earlier export as it was and nothing beside it.
class ExportFile
{
public:
    explicit ExportFile(const QString& path);

    bool open();
    // The line, ended by CR LF, in the exchange files' code page; false once a block was refused.
    bool add(const QString& line);
    // Puts what was added in place of the file; false when it could not be written whole.
    bool commit();
    // Why the last open, write or commit was refused, in plain words without the file's name.
    QString refusalText() const;

private:
    bool writeBuffer();

    QString path_;
    ReplacingFile file_;
    QByteArray buffer_;
    bool refused_ = false;
};
