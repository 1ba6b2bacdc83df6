#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>

// Runs work as an action of the program: inside its event loop, until the loop has control again.
inline void AsAnAction(const std::function<void()>& work)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        work();
        loop.quit();
    });
    loop.exec();
}
