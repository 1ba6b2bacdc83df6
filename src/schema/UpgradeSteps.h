#pragma once

#include "schema/TableCreation.h"

#include <QString>

#include <span>

// What a table step does with a table it has just created.
enum class UpgradeDataRule {
    Copy, // the old rows, through the field-default callback when there is one
    CopyOrDefaults, // the old rows; the default rows when that brought none
    DefaultsOnly, // the default rows; old rows are not carried over
    DefaultsAndMerge, // the program's print forms, then the user's own from the old registry
};

// One table of the upgrade in its turn.
struct UpgradeStep {
    const char* tableName; // as the definition writes it, e.g. "Objekte.DB"
    bool (*createTable)(const QString& databaseName, bool Force);
    UpgradeDataRule rule;
    bool alwaysForced; // created anew even when the old version is current
    void (*fillDefaults)(const QString& databaseName); // null when the table has no default rows
    FieldDefaultsCallback fieldDefaults; // null when none

    QString name() const { return QString::fromLatin1(tableName); }
};

// The 100 tables of the working database in the order the upgrade rebuilds them.
std::span<const UpgradeStep> WorkingUpgradeSteps();
// The 17 tables of the archive database, each copied without a field-default callback.
std::span<const UpgradeStep> ArchiveUpgradeSteps();
