#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// One zlib stream (level 9) of the whole input, the same bytes as a single call with the finish
// flag gives. False on a zlib or memory failure.
bool DeflateWhole(const char* data, qint64 size, QByteArray& out);

// Files above this size are compressed in pieces side by side: a single stream at level 9 of one
// large database file takes far longer than the rest of a backup together.
constexpr qint64 DeflatePieceThreshold = qint64(4) * 1024 * 1024;
constexpr qint64 DeflatePieceSize = qint64(1) * 1024 * 1024;

// Compresses the bodies of a container on several threads and hands them out in file order.
// A file up to DeflatePieceThreshold is read whole and compressed in one call. A larger one is
// cut into pieces of DeflatePieceSize, each compressed at level 9 on its own with the 32 KiB
// before it as dictionary and ended on a byte boundary (all but the last); the pieces joined
// under one header and the Adler-32 of the whole file are still one zlib stream of the file.
// The bytes depend neither on the threads nor on the budget. Work is taken in file order and the
// bytes held in flight stay within the memory budget (the file waited for is always allowed), so
// a run's memory is bounded by the budget or the largest file.
class BodyCompressor
{
public:
    struct Source {
        QString path;
        qint64 size = 0;
    };
    enum class Failure { None, Open, Read, Memory };
    struct Body {
        QByteArray data;
        Failure failure = Failure::None;
    };

    BodyCompressor(std::vector<Source> sources, qint64 memoryBudget, int threads);
    ~BodyCompressor();
    BodyCompressor(const BodyCompressor&) = delete;
    BodyCompressor& operator=(const BodyCompressor&) = delete;

    // Waits for the body of file index; call with 0, 1, 2, ... once each. While waiting, idle
    // (when set) is called about every 50 ms.
    Body take(size_t index, const std::function<void()>& idle = {});

private:
    // One file whole, or one piece of a large file.
    struct Job {
        size_t file;
        qint64 offset;
        qint64 length;
    };
    // What is known of a file whose pieces are under way.
    struct Pieces {
        std::vector<QByteArray> data;
        std::vector<quint32> adler;
        size_t left = 0;
    };

    void work();
    bool mayStart(const Job& job) const;
    void finishPiece(const Job& job, QByteArray data, quint32 adler, Failure failure);

    std::vector<Source> sources_;
    std::vector<Job> jobs_;
    std::vector<Pieces> pieces_;
    std::vector<Body> bodies_;
    std::vector<char> ready_;
    qint64 budget_;
    qint64 inFlight_ = 0;
    size_t next_ = 0; // next job
    size_t taken_ = 0; // next file the writer waits for
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
};
