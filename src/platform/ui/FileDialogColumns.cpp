/*
 * Fits the type column of Qt's file dialogs to its contents. An event filter waits for a
 * QFileDialog to be shown, finds its details view and file model, and fits the column at once and
 * again after each folder has loaded.
 */
#include "platform/ui/FileDialogColumns.h"

#include "platform/ui/AppEventFilter.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTreeView>

namespace
{

// The column of the file system model that holds the type names.
constexpr int kTypeColumn = 2;

class FileDialogFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (!dialog || dialog->property(kWidened).toBool())
            return false;
        auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* files = dialog->findChild<QFileSystemModel*>();
        // A dialog lacking either child stays unmarked, so its next Show event tries again.
        if (!details || !files)
            return false;
        // The mark keeps a second Show of the same dialog from adding another connection.
        dialog->setProperty(kWidened, true);
        // Only ever wider: a column the user widened stays so.
        const auto fit = [details] {
            // Fitting can also shrink the column, so the old width is put back: 200 before and 120
            // fitted ends at 200.
            const int before = details->columnWidth(kTypeColumn);
            details->resizeColumnToContents(kTypeColumn);
            if (details->columnWidth(kTypeColumn) < before)
                details->setColumnWidth(kTypeColumn, before);
        };
        connect(files, &QFileSystemModel::directoryLoaded, details, fit);
        fit();
        return false;
    }

private:
    static constexpr const char* kWidened = "verimoTypeColumnWidened";
};

} // namespace

void WidenFileDialogColumns()
{
    AppEventFilter<FileDialogFilter>();
}
