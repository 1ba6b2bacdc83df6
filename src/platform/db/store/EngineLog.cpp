/*
 * Hands engine messages to one process-wide hook, or to qWarning when none is set or the caller
 * runs on another thread than the one that set it.
 */
#include "platform/db/store/EngineLog.h"

#include <mutex>
#include <thread>

namespace
{

struct LogHook {
    std::mutex mutex;
    EngineLogHook hook;
    std::thread::id thread; // the hook's own thread; the log it writes is not shared
};

LogHook& logHook()
{
    static LogHook h;
    return h;
}

} // namespace

void SetEngineLogHook(EngineLogHook hook)
{
    LogHook& h = logHook();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.hook = std::move(hook);
    h.thread = std::this_thread::get_id();
}

void WriteEngineLog(const QString& message)
{
    LogHook& h = logHook();
    EngineLogHook hook;
    {
        // The hook is copied under the lock but called after its release, so a hook that logs
        // again cannot deadlock.
        std::lock_guard<std::mutex> lock(h.mutex);
        if (h.thread == std::this_thread::get_id())
            hook = h.hook;
    }
    if (hook)
        hook(message);
    else
        qWarning("%s", qPrintable(message));
}
