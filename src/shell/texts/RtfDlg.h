#pragma once

#include "shell/texts/RichTextEditorDialog.h"

// "Texteditor" for a rich-text file (form templates and the like): loads and saves it as a
// text block and remembers which file was used last.
class TF_Rtfdlg : public RichTextEditorDialog
{
    Q_OBJECT
public:
    TF_Rtfdlg(const QString& caption, const QString& folder, const QRect& small, const QRect& large);

    QString FileName; // the file loaded or saved last
    QString Folder;
    QString BaseCaption;

    // Loads the file given by the caller; a name that is no file of the folder, or a missing
    // file, gives "Datei %s\rist nicht vorhanden!" and an empty editor.
    void loadGivenFile(const QString& name);

    void FormActivate();
    void FormCloseQuery();

protected:
    QString blockFolder() const override { return Folder; }
    QWidget* blockOwner() override { return this; }
    QRect largeGeometry() const override { return large_; }
    bool smallWindowFramed() const override { return true; }
    void blockLoaded(const QString& file) override;
    void blockSaved(const QString& file) override;
    void prepareSaveDialog(QFileDialog& dialog) override;
    void aboutToClose() override { FormCloseQuery(); }
    void showEvent(QShowEvent* event) override;

private:
    void remember(const QString& file);

    QRect large_;
    bool askedForFile_ = false;
};

// Edits a rich-text file in the file editor. fileName holds the file loaded or saved last
// afterwards (unchanged when neither happened). A given name is a plain name in the folder or a
// path inside it. left/top/width/height give the small window, the large values the large one.
void EditRtfFile(QString& fileName, const QString& caption, const QString& folder, int left, int top,
    int width, int height, int largeLeft, int largeTop, int largeWidth, int largeHeight);
