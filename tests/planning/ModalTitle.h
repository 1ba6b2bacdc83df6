#pragma once

#include "support/ModalScript.h"

#include <QString>
#include <QWidget>

#include <functional>

// What `read` takes from the modal window the trigger opens, which is closed again at once; empty
// when none opens.
inline QString ReadModalOf(const std::function<void()>& trigger, const std::function<QString(QWidget*)>& read)
{
    QString text;
    ModalScript script{[&text, &read](QWidget* modal) {
        text = read(modal);
        modal->close();
    }};
    trigger();
    return text;
}

// The title of the modal window the trigger opens.
inline QString ModalTitleOf(const std::function<void()>& trigger)
{
    return ReadModalOf(trigger, [](QWidget* modal) { return modal->windowTitle(); });
}

// The class of the modal window the trigger opens.
inline QString ModalClassOf(const std::function<void()>& trigger)
{
    return ReadModalOf(
        trigger, [](QWidget* modal) { return QString::fromLatin1(modal->metaObject()->className()); });
}
