#pragma once

#include <QString>

#include <memory>

class QLockFile;

// A folder for the private work files of one run (the database snapshot of a backup), made beside
// the run's output: readable by the owner only, and holding a lock file that names the program
// using it, so that a later run tells what a killed program left from what a running one still
// uses. Deleted with the object.
class PrivateWorkFolder
{
public:
    // parent/prefix + six random characters.
    PrivateWorkFolder(const QString& parent, const QString& prefix);
    ~PrivateWorkFolder();
    PrivateWorkFolder(const PrivateWorkFolder&) = delete;
    PrivateWorkFolder& operator=(const PrivateWorkFolder&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    // Why it could not be made, in the worker's words: a full drive, a missing right.
    QString reasonText() const;

    // The lock file's name in the folder; it is not part of the work.
    static QString lockFileName();

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    int failure_ = 0; // errno of the refusal
};

// Backups make their database snapshots in such folders beside the container.
QString SnapshotFolderPrefix();

// Deletes what interrupted runs left in parent: the folders named prefix + six characters whose
// program has ended. Those of running programs stay.
void RemoveAbandonedWorkFolders(const QString& parent, const QString& prefix);
