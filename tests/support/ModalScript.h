#pragma once

#include "support/LoopIdle.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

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
        : ModalScript(std::vector<Step>(steps))
    {
    }
    // Steps put together as a road needs them.
    explicit ModalScript(const std::vector<Step>& steps)
        : steps_(steps.begin(), steps.end())
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(5);
    }
    int remaining() const { return int(steps_.size()); }

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!loop_.waiting() || !modal || !modal->isVisible() || steps_.empty())
            return;
        loop_.clear();
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(modal);
        loop_.clear();
        if (steps_.empty())
            timer_.stop();
    }

    std::deque<Step> steps_;
    LoopWaiting loop_;
    QTimer timer_;
};
