#pragma once

#include "core/base/DateValue.h"

#include <QString>

#include <optional>

// Date texts typed into the small date dialogs ("dd.mm.yyyy").

// The date of a typed text, or nothing when the text is no date. A two-digit year is completed
// (00 to 49 in 20xx, 50 to 99 in 19xx); any other year below 1000 is refused, so a text that
// passes never turns into the empty date.
std::optional<TDateTime> DialogTextToDate(const QString& text);
// The error for a refused text: the text in quotation marks and " ist kein gültiges Datum!".
QString NoValidDateMessage(const QString& text);
