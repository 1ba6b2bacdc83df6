#include "platform/ui/desktop/SaveFileDialog.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

#include <utility>

SaveFileDialog::SaveFileDialog(QWidget* parent, const QString& caption, const QString& directory,
    const QString& filter, std::function<QString(const QString&)> finalName)
    : QFileDialog(parent, caption, directory, filter)
    , finalName_(std::move(finalName))
{
    // The question is the dialog's own; a platform dialog would ask before the name is final.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
}

QString SaveFileDialog::WithSuffix(const QString& path, const QString& suffix)
{
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

void SaveFileDialog::accept()
{
    const QStringList files = selectedFiles();
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (files.size() == 1 && name && finalName_ && !QFileInfo(files.constFirst()).isDir()) {
        // Written into the field: selectFile leaves a field alone while it has the keyboard.
        const QString final = finalName_(files.constFirst());
        if (final != files.constFirst())
            name->setText(final);
    }
    QFileDialog::accept();
}
