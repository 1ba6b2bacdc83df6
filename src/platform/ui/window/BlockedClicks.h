#pragma once

#include <functional>

class QMouseEvent;
class QWidget;

// A click on a window that a modal window blocks reaches none of its controls: the toolkit drops
// it. While this lives, such a click (press and release of a mouse button) on the window given is
// handed to the handler instead, in its order among the keys typed around it, with the control under
// the mouse and the event as that control would have had it. Only clicks the window system hands in;
// one sent to a control directly reaches that control as ever.
class BlockedClicks
{
public:
    using Handler = std::function<void(QWidget* target, const QMouseEvent& event)>;
    BlockedClicks(QWidget* window, Handler handler);
    ~BlockedClicks();
    BlockedClicks(const BlockedClicks&) = delete;
    BlockedClicks& operator=(const BlockedClicks&) = delete;
};
