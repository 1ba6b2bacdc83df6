#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

// The keys the X server saw pressed and let go, each with the server's own time of it: recorded from the
// input of every client by the RECORD extension, on connections of its own, from a thread of its own. A test
// that types with pauses reads from them the steps the program was really given, which on a loaded machine
// are not the ones the typing tool was asked for. Only built where the X client library and its RECORD part
// (libXtst) are installed.
class X11KeyTimes
{
public:
    struct Key {
        QString name; // as xdotool names it (Shift_L, Tab, n)
        bool pressed; // false: let go
        unsigned long ms; // the server's time
    };

    explicit X11KeyTimes(const QByteArray& display);
    ~X11KeyTimes(); // stops the recording
    X11KeyTimes(const X11KeyTimes&) = delete;
    X11KeyTimes& operator=(const X11KeyTimes&) = delete;

    // Whether the server records; false when it has no RECORD extension or the display could not
    // be opened.
    bool recording() const { return started_ && !failed_; }
    // The presses and releases since the start or the last clear(), in their order.
    QList<Key> keys() const;
    void clear();

    // From the recording's callback.
    void started() { started_ = true; }
    void received(int type, int keycode, unsigned long ms);

private:
    void run(QByteArray display);

    std::atomic<bool> stop_{false};
    std::atomic<bool> started_{false};
    std::atomic<bool> failed_{false};
    mutable std::mutex mutex_;
    QList<Key> keys_;
    void* control_ = nullptr; // the connection that names the keys
    std::thread thread_;
};
