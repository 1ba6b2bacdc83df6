/*
 * Gathers export lines in memory and passes them on in blocks; once a step after opening is
 * refused, the refusal sticks and the commit fails.
 */
#include "exchange/ExportFile.h"

#include "core/base/SmallFiles.h"
#include "exchange/ExchangeText.h"

#include <cerrno>

namespace
{

constexpr qsizetype kWriteBytes = 1 << 16;

} // namespace

ExportFile::ExportFile(const QString& path)
    : path_(path)
    , file_(path)
{
}

bool ExportFile::open()
{
    refused_ = !file_.open(nullptr);
    return !refused_;
}

bool ExportFile::add(const QString& line)
{
    buffer_ += ExchangeTextToBytes(line);
    buffer_ += "\r\n";
    // Below 65536 bytes nothing is written, and the result only repeats an earlier refusal.
    return buffer_.size() < kWriteBytes ? !refused_ : writeBuffer();
}

bool ExportFile::writeBuffer()
{
    if (!refused_ && !buffer_.isEmpty())
        refused_ = !file_.write(buffer_);
    // Cleared after a refusal too, so the buffer cannot grow for the rest of the run.
    buffer_.clear();
    return !refused_;
}

bool ExportFile::commit()
{
    if (!writeBuffer())
        return false;
    refused_ = !file_.commit(nullptr);
    return !refused_;
}

QString ExportFile::refusalText() const
{
    const int failure = file_.failedErrno();
    return FileWriteRefusalText(path_, failure != 0 ? failure : EIO);
}
