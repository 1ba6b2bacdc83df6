#pragma once

#include <QString>

// The address without blanks and control characters at either end.
QString TrimMailAddress(const QString& address);

// A plain mail address the mailing can hand to the server: after trimming at least 9 characters,
// one "@" with a name before it and a domain holding a "." after it, no "." at the start or end of
// either part and never two in a row, and only the letters A-Z and a-z, the digits, "-", "_", "."
// and "@" (no umlauts, no blanks).
bool IsValidMailAddress(const QString& address);
