#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

// Drives modal dialogs: while steps remain, each tick hands the active modal window to the next
// step. Steps run inside the dialog's own event loop, as a user's input would.
class ModalScript
{
public:
    using Step = std::function<void(QWidget* modal)>;

    explicit ModalScript(std::initializer_list<Step> steps)
        : steps_(steps)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(5);
    }
    int remaining() const { return int(steps_.size()); }

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || steps_.empty())
            return;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(modal);
        if (steps_.empty())
            timer_.stop();
    }

    std::deque<Step> steps_;
    QTimer timer_;
};
