#pragma once

#include <QString>

#include <functional>

// What keeps a file from being taken as a database of this program.
enum class DatabaseFileFault {
    None,
    Missing, // no such file
    NotOpening, // SQLite does not take it as a database, or it lacks the engine's catalogue
    Damaged, // SQLite's integrity check finds faults
};

// Looks at a database file without creating or changing anything: opened read-only, it must
// hold the engine's catalogue and pass SQLite's integrity check. idle runs now and then during
// a long check (may be empty). detail gets SQLite's own words for a fault.
DatabaseFileFault CheckDatabaseFile(
    const QString& filePath, const std::function<void()>& idle = {}, QString* detail = nullptr);
