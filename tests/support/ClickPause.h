#pragma once

// The pause a person makes between two single clicks: a click that is no double click waits past
// the double-click interval, and what the program decides once that interval is over (open a
// cell's editor or not, report a deferred click) is only seen afterwards.
#include "support/LoopIdle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

class ClickPause
{
public:
    // Marks the click the program has just been given.
    void clicked() { since_.start(); }

    // Waits until the program has let the double-click interval pass since that click, however
    // late a busy machine hands over its timers, and has handled what that started. False on a
    // hang.
    bool waitOut() const
    {
        // A timer of that length may come up to a twentieth late.
        const qint64 interval = QApplication::doubleClickInterval() * 21 / 20 + 1;
        return QTest::qWaitFor(
                   [this, interval] { return since_.isValid() && since_.elapsed() > interval; }, kLoopHangMs)
            && RunUntilIdle();
    }

private:
    QElapsedTimer since_;
};
