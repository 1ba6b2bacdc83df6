/*
 * Edits one RTF file in the shared rich-text window and gives its name back to the caller.
 * EditRtfFile() builds the window, loads a given file and runs it; FileName holds the current file
 * throughout. Loading and saving both end in remember(), which keeps name, caption and modified
 * flag in step.
 */
#include "shell/texts/RtfDlg.h"

#include "core/base/Common.h"
#include "core/base/Filecopy.h"
#include "core/startup/Globals.h"
#include "platform/ui/controls/RichTextEdit.h"
#include "shell/clients/TextFilePath.h"

#include <QFile>
#include <QFileDialog>
#include <QTextDocument>
#include <QTimer>

#include <memory>

namespace
{

constexpr int kCaptionPathWidth = 60;

} // namespace

TF_Rtfdlg::TF_Rtfdlg(const QString& caption, const QString& folder, const QRect& small, const QRect& large)
    : RichTextEditorDialog(nullptr)
    , Folder(folder)
    , BaseCaption(caption)
    , large_(large)
{
    setObjectName(QStringLiteral("F_Rtfdlg"));
    setWindowTitle(caption);
    setEditor(new RichTextEdit(this));
    setSmallGeometry(small);
    // Needs the editor, so it comes after setEditor(). The modified flag is cleared last, so that
    // this setup does not count as a change by the user.
    applyDefaultFontIfEmpty();
    if (DefaultFont)
        Editor->setFont(*DefaultFont);
    Editor->document()->setModified(false);
}

void TF_Rtfdlg::remember(const QString& file)
{
    FileName = file;
    Editor->document()->setModified(false);
    // Built from BaseCaption each time, so a new path replaces the old one.
    setWindowTitle(
        BaseCaption + QStringLiteral(" [") + ShortenPath(file, kCaptionPathWidth) + QLatin1Char(']'));
}

// On failure FileName stays empty, and FormActivate() then offers the choice of a file.
void TF_Rtfdlg::loadGivenFile(const QString& name)
{
    const QString path = TextFilePath(Folder, name);
    QFile file(path);
    if (path.isEmpty() || !file.exists()) {
        ShowErrorBox(QStringLiteral("Datei %1\rist nicht vorhanden!").arg(name));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorBox(QStringLiteral("Datei %1 kann nicht gelesen werden.").arg(path));
        return;
    }
    Editor->setRtf(file.readAll());
    applyDefaultFontIfEmpty();
    // The caller gets its own name back when nothing else is loaded or saved.
    remember(name);
}

void TF_Rtfdlg::showEvent(QShowEvent* event)
{
    RichTextEditorDialog::showEvent(event);
    // Each change of the window size shows the window again, but the choice comes up once. The
    // timer lets the showing finish first.
    if (!askedForFile_) {
        askedForFile_ = true;
        QTimer::singleShot(0, this, &TF_Rtfdlg::FormActivate);
    }
}

void TF_Rtfdlg::FormActivate()
{
    // Without a file the editor starts with the choice of one.
    if (FileName.isEmpty() && isVisible())
        btnLoadClick();
}

void TF_Rtfdlg::FormCloseQuery()
{
    if (Editor->document()->isModified() && AskYesNo(QStringLiteral("Möchten Sie die Änderungen speichern?")))
        btnSaveClick();
}

void TF_Rtfdlg::blockLoaded(const QString& file)
{
    remember(file);
}

void TF_Rtfdlg::blockSaved(const QString& file)
{
    remember(file);
}

void TF_Rtfdlg::prepareSaveDialog(QFileDialog& dialog)
{
    dialog.setDefaultSuffix(QStringLiteral("rtf"));
}

void EditRtfFile(QString& fileName, const QString& caption, const QString& folder, int left, int top,
    int width, int height, int largeLeft, int largeTop, int largeWidth, int largeHeight)
{
    auto dialog = std::make_unique<TF_Rtfdlg>(caption, folder.isEmpty() ? TextbstPath : folder,
        QRect(left, top, width, height), QRect(largeLeft, largeTop, largeWidth, largeHeight));
    if (!fileName.isEmpty())
        dialog->loadGivenFile(fileName);
    dialog->runModal();
    // When no file was loaded or saved, the caller's name stays as it was.
    if (!dialog->FileName.isEmpty())
        fileName = dialog->FileName;
}
