/*
 * Exchanges a folder for a prepared one by renames and undoes the steps already taken when one
 * fails. The result tells the caller which of the two folders is now in place and whether the old
 * one needs rescuing.
 */
#include "backup/FolderSwap.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

namespace
{

bool present(const QString& path)
{
    const QFileInfo fi(path);
    // exists() follows links and is false for a dangling one, yet that link still occupies the
    // name.
    return fi.exists() || fi.isSymLink();
}

QString freeSibling(const QString& target)
{
    for (;;) {
        const QString candidate
            = target + QStringLiteral(".alt-") + QString::number(QRandomGenerator::global()->generate(), 16);
        if (!present(candidate))
            return candidate;
    }
}

} // namespace

FolderSwapResult SwapInFolder(const QString& staged, const QString& target, QString* asidePath)
{
    QDir fs;
    if (!present(target))
        return fs.rename(staged, target) ? FolderSwapResult::Done : FolderSwapResult::Unchanged;

    // Subfolders are not part of a container: they stay with the folder.
    QStringList moved;
    // home is a parameter because the old folder lies at target or, if it could not be renamed
    // back, at aside.
    auto moveBack = [&](const QString& home) {
        for (const QString& name : moved)
            fs.rename(staged + QLatin1Char('/') + name, home + QLatin1Char('/') + name);
    };
    const QFileInfoList subfolders
        = QDir(target).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : subfolders) {
        const QString dest = staged + QLatin1Char('/') + fi.fileName();
        // A subfolder name that staged already uses is not merged or overwritten; it ends the
        // swap.
        if (present(dest) || !fs.rename(fi.absoluteFilePath(), dest)) {
            moveBack(target);
            return FolderSwapResult::Unchanged;
        }
        moved << fi.fileName();
    }

    const QString aside = freeSibling(target);
    if (!fs.rename(target, aside)) {
        moveBack(target);
        return FolderSwapResult::Unchanged;
    }
    if (!fs.rename(staged, target)) {
        if (!fs.rename(aside, target)) {
            moveBack(aside);
            if (asidePath)
                *asidePath = aside;
            return FolderSwapResult::OldKeptAside;
        }
        moveBack(target);
        return FolderSwapResult::Unchanged;
    }
    // The subfolders have moved out by now, so the recursive removal does not reach them.
    QDir(aside).removeRecursively();
    return FolderSwapResult::Done;
}
