/*
 * Shows the subfolders of one folder and moves through them. A double click or Enter leads to
 * openItem, which works out the new path and passes it to setDirectory; that cleans the path,
 * stores it and refills the list.
 */
#include "shell/clients/DirectoryList.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace
{

const QString kUp = QStringLiteral("..");

} // namespace

DirectoryList::DirectoryList(QWidget* parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryList::openItem);
}

bool DirectoryList::setDirectory(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return false;
    const QString folder = QDir::cleanPath(info.absoluteFilePath());
    // The same folder given again still returns true but keeps the list and its selection.
    if (folder != directory_) {
        directory_ = folder;
        fill();
    }
    return true;
}

void DirectoryList::fill()
{
    clear();
    QDir dir(directory_);
    if (!dir.isRoot())
        addItem(kUp);
    const QStringList folders
        = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : folders)
        addItem(name);
    if (count() > 0)
        setCurrentRow(0);
}

void DirectoryList::openItem(QListWidgetItem* item)
{
    if (!item)
        return;
    QDir dir(directory_);
    const bool moved = item->text() == kUp ? dir.cdUp() : dir.cd(item->text());
    // The signal is sent here and not in setDirectory, so a folder set by code is not reported.
    if (moved && setDirectory(dir.absolutePath()))
        emit directoryChanged(directory_);
}

void DirectoryList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openItem(currentItem());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}
