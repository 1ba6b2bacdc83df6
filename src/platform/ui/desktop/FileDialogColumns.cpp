/*
 * Fits the type column of file dialogs to its contents through one application-wide event filter.
 * A dialog's first showing runs setUp, which fits the column at once and again after each folder
 * load.
 */
#include "platform/ui/desktop/FileDialogColumns.h"

#include "platform/ui/desktop/AppEventFilter.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTreeView>

namespace
{

// The column of the file system model that holds the type names.
constexpr int kTypeColumn = 2;

class FileDialogFilter : public FirstShowFilter<QFileDialog>
{
public:
    explicit FileDialogFilter(QObject* parent)
        : FirstShowFilter(parent, "verimoTypeColumnWidened")
    {
    }

protected:
    bool setUp(QFileDialog* dialog) override
    {
        auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* files = dialog->findChild<QFileSystemModel*>();
        // False leaves the dialog unmarked, so its next showing tries again.
        if (!details || !files)
            return false;
        // Only ever wider: a column the user widened stays so.
        const auto fit = [details] {
            const int before = details->columnWidth(kTypeColumn);
            // This can also shrink the column: from 180 to 120, say, and the check below then
            // restores 180.
            details->resizeColumnToContents(kTypeColumn);
            if (details->columnWidth(kTypeColumn) < before)
                details->setColumnWidth(kTypeColumn, before);
        };
        // With details as context, the connection ends with the view the lambda points to.
        connect(files, &QFileSystemModel::directoryLoaded, details, fit);
        fit();
        return true;
    }
};

} // namespace

void WidenFileDialogColumns()
{
    AppEventFilter<FileDialogFilter>();
}
