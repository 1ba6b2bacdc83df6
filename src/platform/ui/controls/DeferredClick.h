#pragma once

#include <QObject>

#include <functional>

class QEvent;
class QTimer;

// A control that takes a click and a double click: the click's command waits until the
// double-click time has passed without a second press. A click that opened a window at once
// would take the second press of a double click away, so the double click's own command could
// never run; here a double click runs only its own command.
class DeferredClick : public QObject
{
    Q_OBJECT
public:
    explicit DeferredClick(QObject* parent);

    // A mouse event of the control: the left button's release starts the wait for click (the
    // release ending a double click starts nothing), a double click drops a waiting click and
    // runs doubleClick. True for the left button's press, release and double click (taken).
    bool feed(QEvent* event, std::function<void()> click, const std::function<void()>& doubleClick);
    // A click's command is still waiting.
    bool isWaiting() const;

private:
    QTimer* timer_;
    std::function<void()> command_;
    bool inDoubleClick_ = false; // between a double click and its release
};
