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

// Compresses the bodies of a container on several threads, each file read whole and compressed
// in one stream, and hands them out in file order. Files are taken in order and the bytes held
// in flight stay within the memory budget (one file is always allowed), so a run's memory is
// bounded by the budget or the largest file.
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
    void work();

    std::vector<Source> sources_;
    std::vector<Body> bodies_;
    std::vector<char> ready_;
    qint64 budget_;
    qint64 inFlight_ = 0;
    size_t next_ = 0;
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
};
