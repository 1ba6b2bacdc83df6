#pragma once

#include "accounts/AuslagMove.h"

#include <QString>

// The check a kind of document must pass at its move into the archive, by the working table of its
// headers: open items and payables stay where their payments changed since the marking; other
// kinds have none (empty).
AuslagStays AuslagStaysOf(const QString& sourceHeaders);
