/*
 * Runs a blocking call on a new thread while a local event loop keeps the caller's events moving,
 * then carries any exception back to the caller.
 */
#include "backup/OffThread.h"

#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <thread>

void RunOffThread(const std::function<void()>& work)
{
    QEventLoop loop;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        // Queued: quit() takes effect even when it arrives before exec() runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The join ends the worker's use of the locals it captured by reference and makes its write to
    // error visible here.
    worker.join();
    if (error)
        std::rethrow_exception(error);
}
