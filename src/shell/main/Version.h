#pragma once

#include <QString>

// The program's own version, "2.40": shown in the main window's caption, the splash and about box.
QString ProgramVersion();
