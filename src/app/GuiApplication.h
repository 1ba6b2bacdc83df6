#pragma once

#include <QApplication>

#include <memory>

// The one line the program says when it is started without a graphical session.
inline constexpr char kNoDisplayText[]
    = "Verimo braucht eine grafische Sitzung (X11 oder Wayland), es ist aber keine Anzeige erreichbar.";

// The program's QApplication. Qt ends a process whose window system cannot be reached with an
// abort; here the user gets kNoDisplayText on the error output and the exit code StartupNoDisplay.
// Messages of a start that succeeds are passed on unchanged. An error escaping an event handler is
// shown in a box and the program goes on (SafetyNetApplication).
std::unique_ptr<QApplication> CreateGuiApplication(int& argc, char** argv);
