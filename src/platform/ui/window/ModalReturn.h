#pragma once

#include <QPointer>
#include <QWidget>

// A picker or calendar opened over a window: the user has not left the window, and when it is
// active again the keyboard goes back to the control that had it then, not where the window's own
// activation puts it. Fed with the window's deactivation; asked on its next activation.
class ModalReturn
{
public:
    // The window was deactivated: by a modal window over it, the control with the keyboard is kept
    // (true).
    bool deactivated(const QWidget& window);
    // On the window's activation: the kept control when it can still take the keyboard; null after
    // any other deactivation (the user went to another window).
    QWidget* take();

private:
    QPointer<QWidget> control_;
};
