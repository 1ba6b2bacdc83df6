#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Stands in for the named mutex "Verimo": one lock file per user and machine, kept outside the
// shared program folder so that other workstations on the same data are not refused.
class SingleInstanceGuard
{
public:
    // lockFolder: where the lock lives; empty = the per-user runtime folder.
    explicit SingleInstanceGuard(const QString& lockFolder = QString());
    ~SingleInstanceGuard();

    // True when this process now holds the lock; false when another live copy holds it.
    bool acquire();
    void release();
    bool held() const { return held_; }
    QString lockFilePath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};
