#pragma once

#include <QString>

#include <functional>

// What the engine reports only to the program's log, never to the user: the SQL of a statement
// that failed, a session list that could not be reached. The program points the hook at its log
// at start-up, from the thread that uses the engine; until then, and from any other thread, the
// lines go out as Qt warnings.
using EngineLogHook = std::function<void(const QString& message)>;
void SetEngineLogHook(EngineLogHook hook);
void WriteEngineLog(const QString& message);
