#pragma once

#include <QString>

// Every refusal of a restore ends alike: the restore stops and the client's data stay as they
// were. A container found damaged says so before that.
QString RestoreRefusedText(const QString& reason);
QString DamagedBackupText(const QString& reason);
