#pragma once

#include <QPointer>
#include <QWidget>
#include <Qt>

// A control that refused a typed value keeps the keyboard: the user's leaving is undone, as
// if it had not happened. The box about the refusal has been shown once by then.
//
// The leaving may have been a click on another control: Qt gives that control the focus before
// the click reaches it, so the click itself is dropped (press and release), and the control the
// focus passed through is not left by the user (its leave handlers do not run).
void ReturnFocusAfterRefusal(QWidget* control, Qt::FocusReason leftBy);

// A refused control is taking the keyboard back (from its refusal until it has it again).
bool IsReturningFocus();

// Notes the first control that takes the keyboard back while it lives: a post that a field's
// typed value refused returns the keyboard to that field, not to the control the user left.
class RefusalWatch
{
public:
    RefusalWatch();
    ~RefusalWatch();
    RefusalWatch(const RefusalWatch&) = delete;
    RefusalWatch& operator=(const RefusalWatch&) = delete;

    QWidget* refused() const;

private:
    friend void ReturnFocusAfterRefusal(QWidget* control, Qt::FocusReason leftBy);
    RefusalWatch* outer_;
    QPointer<QWidget> refused_;
};
