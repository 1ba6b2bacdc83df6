#pragma once

#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>

#include <functional>

// Runs work as an action of the program: inside its event loop, until the loop has control again.
inline void AsAnAction(const std::function<void()>& work)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        // An error the work lets escape ends the action too.
        const auto quit = qScopeGuard([&loop] { loop.quit(); });
        work();
    });
    loop.exec();
}
