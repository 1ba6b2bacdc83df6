#pragma once

#include <QString>

// A plain German sentence for what an SQLite result code means to the worker; SQLite's own
// English message belongs in the log only.
QString SqliteReasonText(int resultCode);
