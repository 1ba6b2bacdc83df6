#pragma once

#include <functional>
#include <memory>

class QMouseEvent;
class QWidget;

// A click on a window that a modal window blocks reaches none of its controls: the window system
// layer drops it. While this lives, such a click (press, double click and release of the mouse
// button) on the window given is handed to the handler instead, with the control under the mouse
// and the event as that control would have had it. Only where the window system tells the program
// of such clicks (X11); elsewhere nothing is handed.
class BlockedClicks
{
public:
    using Handler = std::function<void(QWidget* target, const QMouseEvent& event)>;
    BlockedClicks(QWidget* window, Handler handler);
    ~BlockedClicks();
    BlockedClicks(const BlockedClicks&) = delete;
    BlockedClicks& operator=(const BlockedClicks&) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};
