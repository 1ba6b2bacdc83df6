#pragma once

#include <QString>

#include <functional>

// Runs an engine operation started by the user from a control. An engine error is shown in an
// error box, EAbort ends it silently; returns true when the operation went through.
// Exceptions must not leave a Qt event handler, so every control wraps its work in this.
bool RunDbAction(const std::function<void()>& action);

// The error box of an engine operation: "Fehler", the German text, a beep. The session's loss is
// told as TellLostSession tells it.
void ShowDbErrorBox(const QString& text);
// The same box, whatever the text.
void ShowErrorRequest(const QString& text);

// Inside a catch block: shows the error in flight as RunDbAction does, through show; EAbort stays
// silent.
void ShowCurrentError(const std::function<void(const QString&)>& show = ShowDbErrorBox);

// The platform's question before a record is deleted: "Datensatz löschen?" with OK and
// Abbrechen; true on OK.
bool AskDeleteRecord();
