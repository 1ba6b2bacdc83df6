#pragma once

#include "support/LoopIdle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

// Works the program's modal windows as a user would: each step waits until its condition holds
// for the active modal window, then acts on it. A window still open when the steps ran out or
// after a minute of waiting is closed and the test fails, so a test never hangs.
class ModalDriver
{
public:
    using Condition = std::function<bool(QWidget*)>;
    using Action = std::function<void(QWidget*)>;

    ModalDriver()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(5);
        clock_.start();
    }
    ~ModalDriver() { EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps not taken"; }

    ModalDriver& when(Condition condition, Action action)
    {
        steps_.push_back({std::move(condition), std::move(action)});
        return *this;
    }
    // Acts on the window once its button is enabled.
    ModalDriver& whenEnabled(const char* window, const char* button, Action action)
    {
        return when(
            [=](QWidget* w) {
                auto* b = find<QAbstractButton>(w, button);
                return w->objectName() == QLatin1String(window) && b && b->isEnabled();
            },
            std::move(action));
    }
    // Clicks the button of the window once it is enabled and (when given) carries the caption.
    ModalDriver& click(const char* window, const char* button, const QString& caption = {})
    {
        return when(
            [=](QWidget* w) {
                auto* b = find<QAbstractButton>(w, button);
                return w->objectName() == QLatin1String(window) && b && b->isEnabled()
                    && (caption.isNull() || b->text() == caption);
            },
            [=](QWidget* w) { find<QAbstractButton>(w, button)->click(); });
    }
    int remaining() const { return int(steps_.size()); }

    template <class T> static T* find(QWidget* w, const char* name)
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }

private:
    struct Step {
        Condition condition;
        Action action;
    };

    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (!steps_.empty() && steps_.front().condition(modal)) {
            Step step = std::move(steps_.front());
            steps_.pop_front();
            clock_.restart();
            step.action(modal);
            return;
        }
        if (clock_.elapsed() > kLoopHangMs) {
            ADD_FAILURE() << "window " << modal->objectName().toStdString() << " left open";
            clock_.restart();
            steps_.clear();
            modal->hide();
            QMetaObject::invokeMethod(modal, "done", Qt::QueuedConnection, Q_ARG(int, 0));
        }
    }

    std::deque<Step> steps_;
    QTimer timer_;
    QElapsedTimer clock_;
};
