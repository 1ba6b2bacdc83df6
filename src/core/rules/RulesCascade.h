#pragma once

#include <QString>

#include <functional>

class TDataModule1;
class Table;

// The master-table rules keep a master's post or delete and the rewriting or deleting of its
// dependent rows in one transaction of the working database: the before-post (before-delete)
// rule begins it, the after-post (after-delete) rule runs the cascade inside it and commits. An
// engine refusal of the master, an error in the cascade or a cancel rolls it back, so a master
// and its dependents never disagree and no half-done cascade is left.

// Begins the master's transaction (a transaction pending from an operation that ended abnormally
// is rolled back first).
void BeginMasterCascade(TDataModule1& dm, Table& master);
bool MasterCascadePending(TDataModule1& dm, const Table& master);
// Runs work inside the pending transaction; on an error rolls it back and rethrows.
void RunInMasterCascade(TDataModule1& dm, Table& master, const std::function<void()>& work);
// Runs work (when given) and commits. Without a pending transaction the work runs in one of its
// own. On an error everything is rolled back and the error rethrown.
void FinishMasterCascade(TDataModule1& dm, Table& master, const std::function<void()>& work = {});
void RollbackMasterCascade(TDataModule1& dm, Table& master);
// Rolls the pending transaction back when the master's edit is cancelled or its post or delete is
// refused by the engine.
void AttachMasterCascadeCleanup(TDataModule1& dm, Table* master);

// First words of a cascade's progress lines.
inline const QString kLinkedRowsDeleted = QStringLiteral("Verknüpfte Datenbankeinträge wurden gelöscht");
inline const QString kLinkedRowsCorrected = QStringLiteral("Verknüpfte Datenbankeinträge wurden korrigiert");

// The progress list of a cascade: caption "Datenbank-Manager" at 200, 200 with its first line;
// closed when the object goes, also on an error.
class CascadeProgress
{
public:
    explicit CascadeProgress(const QString& firstLine);
    ~CascadeProgress();
    CascadeProgress(const CascadeProgress&) = delete;
    CascadeProgress& operator=(const CascadeProgress&) = delete;
    void add(const QString& line);
};

// Steps of a cascade on stored rows of the working database ("TuloDB"), through table objects of
// their own. An error names the table ("Objekte.DB : Fehler!\rMessage: ...") and keeps the
// engine's code, so a lock stays recognisable.
int CascadeCount(const QString& tableName, const QString& fieldName, int value);
// Rewrites the field from the old to the new value in every row; returns the rows rewritten.
int CascadeReplace(const QString& tableName, const QString& fieldName, int oldValue, int newValue);
// Deletes every row holding the value; a row another session holds is an error, not passed over.
int CascadeDelete(const QString& tableName, const QString& fieldName, int value);
