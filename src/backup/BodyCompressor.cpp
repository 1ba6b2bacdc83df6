#include "backup/BodyCompressor.h"

#include <QFile>

#include <zlib.h>

#include <chrono>
#include <limits>
#include <new>

bool DeflateWhole(const char* data, qint64 size, QByteArray& out)
{
    if (size < 0 || size > std::numeric_limits<uInt>::max())
        return false;
    z_stream s{};
    if (deflateInit(&s, 9) != Z_OK)
        return false;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    s.avail_in = uInt(size);
    // Start near the usual ratio and grow; the output does not depend on the chunking.
    out.resize(qMax<qint64>(256, qMin<qint64>(qint64(deflateBound(&s, uLong(size))), size / 3 + 4096)));
    qint64 used = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (used == out.size())
            out.resize(out.size() + qMax<qint64>(out.size() / 2, 65536));
        s.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        s.avail_out = uInt(qMin<qint64>(out.size() - used, std::numeric_limits<uInt>::max()));
        const uInt before = s.avail_out;
        rc = deflate(&s, Z_FINISH);
        used += before - s.avail_out;
    }
    deflateEnd(&s);
    if (rc != Z_STREAM_END)
        return false;
    out.resize(used);
    return true;
}

namespace
{

BodyCompressor::Body compressFile(const BodyCompressor::Source& source)
{
    BodyCompressor::Body body;
    try {
        QFile file(source.path);
        if (!file.open(QIODevice::ReadOnly)) {
            body.failure = BodyCompressor::Failure::Open;
            return body;
        }
        QByteArray data(source.size, Qt::Uninitialized);
        // A file that changed its length since it was listed is not packed half.
        char extra = 0;
        if (file.read(data.data(), source.size) != source.size || file.read(&extra, 1) != 0) {
            body.failure = BodyCompressor::Failure::Read;
            return body;
        }
        file.close();
        if (!DeflateWhole(data.constData(), data.size(), body.data))
            body.failure = BodyCompressor::Failure::Memory;
    } catch (const std::bad_alloc&) {
        body.data.clear();
        body.failure = BodyCompressor::Failure::Memory;
    }
    return body;
}

} // namespace

BodyCompressor::BodyCompressor(std::vector<Source> sources, qint64 memoryBudget, int threads)
    : sources_(std::move(sources))
    , bodies_(sources_.size())
    , ready_(sources_.size(), 0)
    , budget_(memoryBudget)
{
    const int count = int(qBound<qsizetype>(1, qsizetype(threads), qMax<qsizetype>(1, sources_.size())));
    for (int i = 0; i < count && !sources_.empty(); ++i)
        threads_.emplace_back([this] { work(); });
}

BodyCompressor::~BodyCompressor()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

BodyCompressor::Body BodyCompressor::take(size_t index, const std::function<void()>& idle)
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!changed_.wait_for(lock, std::chrono::milliseconds(50), [&] { return ready_[index] != 0; })) {
        if (idle) {
            lock.unlock();
            idle();
            lock.lock();
        }
    }
    Body body = std::move(bodies_[index]);
    bodies_[index] = Body();
    inFlight_ -= sources_[index].size;
    lock.unlock();
    changed_.notify_all();
    return body;
}

void BodyCompressor::work()
{
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] {
            return stop_ || next_ >= sources_.size() || inFlight_ == 0
                || inFlight_ + sources_[next_].size <= budget_;
        });
        if (stop_ || next_ >= sources_.size())
            return;
        const size_t index = next_++;
        inFlight_ += sources_[index].size;
        lock.unlock();

        Body body = compressFile(sources_[index]);

        lock.lock();
        bodies_[index] = std::move(body);
        ready_[index] = 1;
        lock.unlock();
        changed_.notify_all();
    }
}
