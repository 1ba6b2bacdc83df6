#pragma once

#include <QByteArray>

#include <atomic>
#include <memory>
#include <thread>

// How long a program leaves its windows without an answer: from a thread of its own, the window
// manager's ping (_NET_WM_PING) is sent to one of its windows over and over, each once the one
// before was answered. A program answers it from its event loop, so the longest time a ping waited
// for its answer is the longest stretch the program took no input. Only built where the X client
// library is installed.
class X11PingProbe
{
public:
    X11PingProbe(const QByteArray& display, unsigned long window);
    ~X11PingProbe(); // stops the pings
    X11PingProbe(const X11PingProbe&) = delete;
    X11PingProbe& operator=(const X11PingProbe&) = delete;

    // The longest a ping has waited so far, the one still unanswered included; -1 when the
    // display could not be opened.
    long long longestMs() const;
    int answered() const { return answered_; }

private:
    void run(QByteArray display, unsigned long window);

    std::atomic<bool> stop_{false};
    std::atomic<long long> longest_{0};
    std::atomic<long long> pendingSince_{0}; // steady ms of the ping still unanswered, 0: none
    std::atomic<int> answered_{0};
    std::atomic<bool> failed_{false};
    std::thread thread_;
};
