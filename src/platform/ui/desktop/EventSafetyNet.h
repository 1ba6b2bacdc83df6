#pragma once

#include <QApplication>
#include <QString>

class QEvent;
class QObject;

// The application under every window, timer and menu: an error that escapes an event handler is
// shown in the error box with its German text, and the program goes on with its windows and what
// was typed in them. EAbort stays silent. What is no std::exception passes on: the program's own
// end unwinds that way.
class SafetyNetApplication : public QApplication
{
public:
    SafetyNetApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the error that escaped a handler. While such a box is open, further errors wait until it
// is closed and are then shown once each, so that a failing timer does not pile box on box.
void ShowEscapedError(const QString& text);
