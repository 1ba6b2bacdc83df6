/*
 * Compresses the listed files on worker threads and hands the finished bodies to one caller in
 * index order. The constructor turns each file into one job or, above the threshold, into several
 * piece jobs, and then starts the threads. Workers claim jobs in order, compress without the lock
 * and store results under it. take() waits for one file, and releasing that file's bytes lets
 * further jobs start. The queue position, the byte count and the results are shared under one
 * mutex and one condition variable.
 */
#include "backup/BodyCompressor.h"

#include <QFile>

#include <zlib.h>

#include <chrono>
#include <limits>
#include <new>

bool DeflateWhole(const char* data, qint64 size, QByteArray& out)
{
    // zlib counts input in a uInt, so a longer size would be cut by the cast below; it is refused
    // instead.
    if (size < 0 || size > std::numeric_limits<uInt>::max())
        return false;
    z_stream s{};
    if (deflateInit(&s, 9) != Z_OK)
        return false;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    s.avail_in = uInt(size);
    // Start near the usual ratio and grow; the output does not depend on the chunking.
    out.resize(qMax<qint64>(256, qMin<qint64>(qint64(deflateBound(&s, uLong(size))), size / 3 + 4096)));
    // With 9,000,000 input bytes the buffer starts at 3,004,096. If that fills up, it grows by
    // half to 4,506,144 and deflate goes on at used.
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

// Deflate cannot refer back further than 32 KiB, so a longer dictionary would gain nothing.
constexpr qint64 dictionaryBytes = 32 * 1024;

// Runs on a worker thread without the lock. Failures are returned in the body, because an
// exception leaving a thread function would end the program.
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

// Raw deflate at level 9 of data, primed with the dictionary; ends with the final block when
// last, otherwise with an empty stored block so that the next piece starts on a byte boundary.
bool deflatePiece(const QByteArray& dictionary, const char* data, qint64 size, bool last, QByteArray& out)
{
    z_stream s{};
    // Negative window bits give raw deflate without header or checksum, so pieces can be set one
    // after another under the single header of joinPieces.
    if (deflateInit2(&s, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // A piece may refer back into the dictionary, because a reader of the joined stream has just
    // produced those same bytes. The first piece has none.
    if (!dictionary.isEmpty()
        && deflateSetDictionary(
               &s, reinterpret_cast<const Bytef*>(dictionary.constData()), uInt(dictionary.size()))
            != Z_OK) {
        deflateEnd(&s);
        return false;
    }
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    s.avail_in = uInt(size);
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    out.resize(qsizetype(deflateBound(&s, uLong(size))) + 16);
    qsizetype used = 0;
    bool ok = false;
    for (;;) {
        if (used == out.size())
            out.resize(out.size() + out.size() / 2);
        s.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        s.avail_out = uInt(out.size() - used);
        const int rc = deflate(&s, flush);
        used = out.size() - qsizetype(s.avail_out);
        // Z_BUF_ERROR is no failure here: it goes on to the test below, which decides by the space
        // and input left.
        if (rc == Z_STREAM_ERROR)
            break;
        // A flush is complete once deflate leaves output space unused.
        if (last ? rc == Z_STREAM_END : s.avail_in == 0 && s.avail_out > 0) {
            ok = true;
            break;
        }
    }
    deflateEnd(&s);
    out.resize(used);
    return ok;
}

// Each call opens the file for itself, so several threads can read pieces of one file without
// sharing a file position.
BodyCompressor::Failure compressPiece(
    const BodyCompressor::Source& source, qint64 offset, qint64 length, QByteArray& out, quint32& adler)
{
    try {
        QFile file(source.path);
        if (!file.open(QIODevice::ReadOnly))
            return BodyCompressor::Failure::Open;
        // The piece at offset 1,048,576 is read from 1,015,808 on: 32,768 bytes of dictionary,
        // then its own bytes. At offset 0 the dictionary is empty.
        const qint64 before = qMin(offset, dictionaryBytes);
        QByteArray data(before + length, Qt::Uninitialized);
        if (!file.seek(offset - before) || file.read(data.data(), data.size()) != data.size())
            return BodyCompressor::Failure::Read;
        const bool last = offset + length == source.size;
        // The last piece also sees whether the file grew since it was listed.
        char extra = 0;
        if (last && file.read(&extra, 1) != 0)
            return BodyCompressor::Failure::Read;
        file.close();
        const char* own = data.constData() + before;
        // Each piece starts from Adler-32's initial value, not from its predecessor's result;
        // adler32_combine expects sums made that way.
        adler = quint32(adler32(0, nullptr, 0));
        adler = quint32(adler32(adler, reinterpret_cast<const Bytef*>(own), uInt(length)));
        if (!deflatePiece(data.left(before), own, length, last, out))
            return BodyCompressor::Failure::Memory;
    } catch (const std::bad_alloc&) {
        out.clear();
        return BodyCompressor::Failure::Memory;
    }
    return BodyCompressor::Failure::None;
}

// The zlib header of a level-9 stream without dictionary, the pieces, and the Adler-32 of the
// whole input, high byte first.
QByteArray joinPieces(
    const std::vector<QByteArray>& pieces, const std::vector<quint32>& adlers, qint64 pieceSize, qint64 size)
{
    // Two header bytes and four checksum bytes surround the pieces.
    qsizetype total = 6;
    for (const QByteArray& p : pieces)
        total += p.size();
    QByteArray out;
    out.reserve(total);
    out += char(0x78);
    out += char(0xDA);
    uLong adler = adler32(0, nullptr, 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        out += pieces[i];
        // The combination needs the length of the piece being added. In a file of 4.5 MiB, pieces
        // 0 to 3 have 1 MiB and piece 4 has 0.5 MiB.
        const qint64 length = qMin(pieceSize, size - qint64(i) * pieceSize);
        adler = adler32_combine(adler, adlers[i], z_off_t(length));
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((adler >> shift) & 0xFF);
    return out;
}

} // namespace

// All vectors get their final size before the first thread starts and are not resized later, so
// workers may keep references into them while unlocked.
BodyCompressor::BodyCompressor(std::vector<Source> sources, qint64 memoryBudget, int threads)
    : sources_(std::move(sources))
    , pieces_(sources_.size())
    , bodies_(sources_.size())
    , ready_(sources_.size(), 0)
    , budget_(memoryBudget)
{
    for (size_t i = 0; i < sources_.size(); ++i) {
        const qint64 size = sources_[i].size;
        if (size <= DeflatePieceThreshold) {
            jobs_.push_back({i, 0, size});
            continue;
        }
        // Rounded up: 4.5 MiB gives five pieces, the same number of jobs as the loop below adds.
        const size_t count = size_t((size + DeflatePieceSize - 1) / DeflatePieceSize);
        pieces_[i].data.resize(count);
        pieces_[i].adler.resize(count);
        pieces_[i].left = count;
        for (qint64 offset = 0; offset < size; offset += DeflatePieceSize)
            jobs_.push_back({i, offset, qMin(DeflatePieceSize, size - offset)});
    }
    // With three jobs and eight threads asked for, three start. Without jobs none does, although
    // count is 1.
    const int count = int(qBound<qsizetype>(1, qsizetype(threads), qMax<qsizetype>(1, jobs_.size())));
    for (int i = 0; i < count && !jobs_.empty(); ++i)
        threads_.emplace_back([this] { work(); });
}

// Jobs not yet claimed are dropped, but one already running is finished before join returns.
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
    // wait_for returns false when 50 ms passed and the body is still not ready. The lock is given
    // up around idle, so workers can deliver meanwhile.
    while (!changed_.wait_for(lock, std::chrono::milliseconds(50), [&] { return ready_[index] != 0; })) {
        if (idle) {
            lock.unlock();
            idle();
            lock.lock();
        }
    }
    Body body = std::move(bodies_[index]);
    bodies_[index] = Body();
    // Gives back the whole file's size, which equals the sum of the job lengths that work() added
    // for it.
    inFlight_ -= sources_[index].size;
    taken_ = index + 1;
    lock.unlock();
    changed_.notify_all();
    return body;
}

// The file the writer waits for always goes ahead, so a file larger than the budget cannot
// stall the run.
bool BodyCompressor::mayStart(const Job& job) const
{
    // With a budget of 64 MiB and 62 MiB in flight, a 4 MiB file waits while a 1 MiB piece may
    // start.
    return job.file <= taken_ || inFlight_ == 0 || inFlight_ + job.length <= budget_;
}

// Called with the mutex held. Pieces may finish in any order; the offset gives the slot, so 3 MiB
// goes to slot 3.
void BodyCompressor::finishPiece(const Job& job, QByteArray data, quint32 adler, Failure failure)
{
    Pieces& p = pieces_[job.file];
    const size_t n = size_t(job.offset / DeflatePieceSize);
    p.data[n] = std::move(data);
    p.adler[n] = adler;
    Body& body = bodies_[job.file];
    // The first failure stays; later pieces do not replace it.
    if (body.failure == Failure::None)
        body.failure = failure;
    // Whichever piece finishes last does the joining, and only then does the file become ready.
    if (--p.left > 0)
        return;
    if (body.failure == Failure::None) {
        try {
            body.data = joinPieces(p.data, p.adler, DeflatePieceSize, sources_[job.file].size);
        } catch (const std::bad_alloc&) {
            body.failure = Failure::Memory;
        }
    }
    p = Pieces();
    ready_[job.file] = 1;
}

void BodyCompressor::work()
{
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || next_ >= jobs_.size() || mayStart(jobs_[next_]); });
        if (stop_ || next_ >= jobs_.size())
            return;
        // Claimed and counted under the lock, so no two workers get the same job and mayStart sees
        // the new total.
        const Job job = jobs_[next_++];
        inFlight_ += job.length;
        const Source& source = sources_[job.file];
        if (source.size <= DeflatePieceThreshold) {
            lock.unlock();
            Body body = compressFile(source);
            lock.lock();
            bodies_[job.file] = std::move(body);
            ready_[job.file] = 1;
        } else {
            // Once a piece failed, the rest of that file is not worth compressing.
            const bool failed = bodies_[job.file].failure != Failure::None;
            lock.unlock();
            QByteArray data;
            quint32 adler = 0;
            const Failure failure
                = failed ? Failure::None : compressPiece(source, job.offset, job.length, data, adler);
            lock.lock();
            finishPiece(job, std::move(data), adler, failure);
        }
        lock.unlock();
        // Workers and take() wait on the same condition, so waking a single waiter could reach the
        // wrong one.
        changed_.notify_all();
    }
}
