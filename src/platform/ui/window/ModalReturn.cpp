#include "platform/ui/window/ModalReturn.h"

#include <QApplication>

#include <utility>

bool ModalReturn::deactivated(const QWidget& window)
{
    // The modal window may not be listed yet when its showing deactivates the window; the window
    // system has made it the active one by then.
    const QWidget* modal = QApplication::activeModalWidget();
    const QWidget* now = QApplication::activeWindow();
    const bool over = (modal && modal != &window) || (now && now != &window && now->isModal());
    control_ = over ? window.focusWidget() : nullptr;
    return control_ != nullptr;
}

QWidget* ModalReturn::take()
{
    QWidget* control = std::exchange(control_, nullptr);
    return control && control->isVisible() && control->isEnabled() ? control : nullptr;
}
