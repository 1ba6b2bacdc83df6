#pragma once

#include <QString>

#include <functional>

// Flushing files and folders to the disk, for the steps a power cut must not undo: a file's bytes
// before a journal relies on them, a folder's entries (new names, renames) before the next step.

// The file's contents; false when the disk refused.
bool SyncFile(const QString& path);
// The folder's own entries (names created, renamed or removed in it).
bool SyncFolder(const QString& folder);
// Every file and folder below folder, the folder itself and its entry in its parent. Links are
// not followed. failedPath, when given, names what could not be flushed.
bool SyncFolderTree(const QString& folder, QString* failedPath = nullptr);

// Tests watch which paths are flushed and when; the program itself sets no observer.
using DiskSyncObserver = std::function<void(const QString& path)>;
void SetDiskSyncObserver(DiskSyncObserver observer);
