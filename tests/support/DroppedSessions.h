#pragma once

#include <QString>

// Every session and lock gone from the lock store in the folder, as after its rebuild by another
// start: the running program has lost its session.
void DropAllSessions(const QString& netDir);
