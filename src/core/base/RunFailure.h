#pragma once

#include <QString>

// The one box of a run that an error ended: `lead`, the cause and `tail`; a lost session is told
// by its own box, as every window tells it.
void ShowRunFailure(const QString& lead, const QString& cause, const QString& tail = {});
