#pragma once

#include "platform/ui/window/ScopedConnections.h"

#include <QDialog>
#include <QRect>
#include <QString>

class QAction;
class QFileDialog;
class QHBoxLayout;
class QMenu;
class QToolBar;
class QToolButton;
class RichTextEdit;

// What both rich-text editors share: the tool bar "EditToolBar" with its buttons, the editor
// "Editor" below it, the pop-up menu "PopupCalc", text blocks through the clipboard, printing,
// and the small and large window. Leaving the editor for another control of the window ends
// the editing with the OK result.
class TextBarInput;

class RichTextEditorDialog : public QDialog
{
    Q_OBJECT
public:
    QToolBar* EditToolBar;
    QToolButton* btnClose;
    QToolButton* btnSize;
    QToolButton* btnLoad;
    QToolButton* btnSave;
    QToolButton* btnPrint;
    QToolButton* btnSelectfont;
    QToolButton* BoldButton;
    QToolButton* ItalicButton;
    QToolButton* UnderlineButton;
    QToolButton* LeftAlign;
    QToolButton* CenterAlign;
    QToolButton* RightAlign;
    QToolButton* CutButton;
    QToolButton* CopyButton;
    QToolButton* PasteButton;
    QToolButton* UndoButton;
    RichTextEdit* Editor = nullptr;
    QMenu* PopupCalc;
    QAction* Textbausteinladen1;
    QAction* Textbausteinspeichern1;

    static constexpr int kToolBarHeight = 36;

    // Shows the window modally until the editing ends; the window may change its frame meanwhile.
    int runModal();
    bool isSmallMode() const { return smallMode_; }

    // The handlers of the tool bar and the pop-up menu.
    void btnCloseClick();
    void btnSizeClick();
    void btnLoadClick();
    void btnSaveClick();
    void btnPrintClick();
    void btnSelectfontClick();
    void StyleButtonClick();
    void AlignButtonClick(int tag);

protected:
    explicit RichTextEditorDialog(QWidget* parent);

    // Puts the editor below the tool bar; called once by the editor's window.
    void setEditor(RichTextEdit* editor);
    // The small window; editorPart, where given, is the editor's room in it below the tool bar,
    // which then takes the window's whole width.
    void setSmallGeometry(const QRect& geometry, const QRect& editorPart = {})
    {
        smallGeometry_ = geometry;
        smallEditor_ = editorPart;
    }
    // Applies the small window (true) or the large one.
    void applySize(bool small);
    // The program's default font for an empty text.
    void applyDefaultFontIfEmpty();
    void updateStyleButtons();

    // The window's own parts.
    virtual QString blockFolder() const = 0;
    virtual QWidget* blockOwner() = 0;
    virtual QRect largeGeometry() const = 0;
    // The frame of the small window: none, or a fixed single border.
    virtual bool smallWindowFramed() const = 0;
    // Called before the user changes the text; false stops the change.
    virtual bool beforeChange() { return true; }
    virtual void blockLoaded(const QString& file) { Q_UNUSED(file); }
    virtual void blockSaved(const QString& file) { Q_UNUSED(file); }
    virtual void prepareSaveDialog(QFileDialog& dialog) { Q_UNUSED(dialog); }
    // The last word before the window closes (the file editor asks to save).
    virtual void aboutToClose() { }

    // The editor got the focus (the pop-up editor enters edit state).
    virtual void editorEntered() { }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    bool updating_ = false;

private:
    QToolButton* addButton(const char* name, const QString& hint, int icon);
    void finishEditing();
    void focusChanged(QWidget* old, QWidget* now);
    void showPopup(const QPoint& pos);

    QRect smallGeometry_;
    QRect smallEditor_;
    QHBoxLayout* editorRow_ = nullptr; // the editor's row below the bar
    bool smallMode_ = true;
    bool closing_ = false;
    TextBarInput* input_ = nullptr; // the input at the window below while the bar runs
    ScopedConnections appFocus_; // last: ends before QWidget's destructor moves the focus
};
