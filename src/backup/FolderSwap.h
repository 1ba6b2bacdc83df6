#pragma once

#include <QString>

enum class FolderSwapResult {
    Done, // target now holds the staged files; the old files are gone
    Unchanged, // the swap failed and target is as it was
    OldKeptAside, // the swap failed and the old folder could not be put back: it lies at asidePath
};

// Replaces the files of target by the staged folder by renames on one disk: the subfolders of
// target move into the staged folder, target is renamed aside, the staged folder is renamed to
// target, and only then the old folder is deleted. Any failure puts everything back. staged must
// be a sibling of target; a target that does not exist yet is simply created by the rename.
FolderSwapResult SwapInFolder(const QString& staged, const QString& target, QString* asidePath = nullptr);
