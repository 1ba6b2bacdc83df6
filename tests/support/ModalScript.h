#pragma once

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <initializer_list>

// Drives modal dialogs: while steps remain, each tick hands the active modal window to the next
// step. Steps run inside the dialog's own event loop, as a user's input would.
//
// As a user waits for the program, a step is handed over only once the event loop has gone back
// to waiting for input since the previous step: a dialog the previous step accepted has then
// returned to its caller, and a dialog a queued click opens is then the active one. A tick in a
// bare processEvents() call of the program (no waiting) hands over nothing.
class ModalScript
{
public:
    using Step = std::function<void(QWidget* modal)>;

    explicit ModalScript(std::initializer_list<Step> steps)
        : steps_(steps)
    {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, &timer_, [this] { waiting_ = true; });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &timer_, [this] { waiting_ = false; });
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(5);
    }
    int remaining() const { return int(steps_.size()); }

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!waiting_ || !modal || !modal->isVisible() || steps_.empty())
            return;
        waiting_ = false;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(modal);
        waiting_ = false;
        if (steps_.empty())
            timer_.stop();
    }

    std::deque<Step> steps_;
    QTimer timer_;
    bool waiting_ = false;
};
