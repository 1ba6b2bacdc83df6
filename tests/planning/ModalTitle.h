#pragma once

#include "support/ModalScript.h"

#include <QString>
#include <QWidget>

#include <functional>

// The title of the modal window the trigger opens, closed again at once; empty when none opens.
inline QString ModalTitleOf(const std::function<void()>& trigger)
{
    QString title;
    ModalScript script{[&title](QWidget* modal) {
        title = modal->windowTitle();
        modal->close();
    }};
    trigger();
    return title;
}
