/*
 * Builds the window around a rich-text editor and runs it until the editing ends. The constructor
 * makes the bar and the menu, the derived window hands over its editor through setEditor(), and
 * runModal() shows the window and waits in an event loop. Buttons that alter the text first ask
 * beforeChange(), and text blocks travel between file and editor through the clipboard. Closing,
 * Escape and a move of the focus to the bar all meet in finishEditing(). It never sets closing_
 * back, so one object serves one run.
 */
#include "shell/texts/RichTextEditorDialog.h"

#include "core/base/Common.h"
#include "core/base/FileError.h"
#include "core/documents/DsTools.h"
#include "core/startup/Globals.h"
#include "platform/ui/controls/RichTextEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/desktop/SaveFileDialog.h"
#include "shell/texts/RichTextToolIcons.h"
#include "shell/texts/TextBarInput.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegion>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

// Editor is still null here. The click handlers look it up when a button is pressed, so
// setEditor() must have run before the window is shown.
RichTextEditorDialog::RichTextEditorDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Texteditor"));
    EditToolBar = NewNamed<QToolBar>("EditToolBar", this);
    EditToolBar->setFixedHeight(kToolBarHeight);
    EditToolBar->setIconSize(QSize(24, 24));
    // The bar is just high enough for its buttons: no margins of the style's around them.
    EditToolBar->layout()->setContentsMargins(2, 1, 2, 1);
    // The tool bar is the tab stop after the editor: reaching it ends the editing.
    EditToolBar->setFocusPolicy(Qt::TabFocus);

    btnClose = addButton("btnClose", QStringLiteral("Bearbeitung beenden"), int(RichTextTool::Close));
    btnSize = addButton("btnSize", QStringLiteral("Editierfenster groß/klein"), int(RichTextTool::Enlarge));
    EditToolBar->addSeparator();
    btnLoad = addButton("btnLoad", QStringLiteral("Datei/Block laden"), int(RichTextTool::Load));
    btnSave = addButton("btnSave", QStringLiteral("Datei/Block speichern"), int(RichTextTool::Save));
    btnPrint = addButton("btnPrint", QStringLiteral("Text drucken"), int(RichTextTool::Print));
    EditToolBar->addSeparator();
    btnSelectfont = addButton("btnSelectfont", QStringLiteral("Schrift auswählen"), int(RichTextTool::Font));
    BoldButton = addButton("BoldButton", QStringLiteral("Fett"), int(RichTextTool::Bold));
    ItalicButton = addButton("ItalicButton", QStringLiteral("Kursiv"), int(RichTextTool::Italic));
    UnderlineButton
        = addButton("UnderlineButton", QStringLiteral("Unterstrichen"), int(RichTextTool::Underline));
    EditToolBar->addSeparator();
    LeftAlign = addButton("LeftAlign", QStringLiteral("linksbündig"), int(RichTextTool::AlignLeft));
    CenterAlign = addButton("CenterAlign", QStringLiteral("zentriert"), int(RichTextTool::AlignCenter));
    RightAlign = addButton("RightAlign", QStringLiteral("rechtsbündig"), int(RichTextTool::AlignRight));
    EditToolBar->addSeparator();
    CutButton = addButton("CutButton", QStringLiteral("Auswahl löschen"), int(RichTextTool::Cut));
    CopyButton = addButton("CopyButton", QStringLiteral("Auswahl kopieren"), int(RichTextTool::Copy));
    PasteButton
        = addButton("PasteButton", QStringLiteral("Zwischenablage einfügen"), int(RichTextTool::Paste));
    UndoButton = addButton("UndoButton", QStringLiteral("Widerrufen"), int(RichTextTool::Undo));

    // The buttons follow their actions: the actions hold the down state.
    for (QToolButton* b : {BoldButton, ItalicButton, UnderlineButton, LeftAlign, CenterAlign, RightAlign})
        b->defaultAction()->setCheckable(true);
    auto* alignGroup = new QActionGroup(this);
    alignGroup->setExclusive(true);
    // The tags are places in the table of AlignButtonClick(), not places on the bar: the centre
    // button stands second but carries 2.
    const std::pair<QToolButton*, int> aligns[] = {{LeftAlign, 0}, {CenterAlign, 2}, {RightAlign, 1}};
    for (const auto& [button, tag] : aligns) {
        alignGroup->addAction(button->defaultAction());
        button->setProperty("Tag", tag);
        const int t = tag;
        connect(button, &QToolButton::clicked, this, [this, t] { AlignButtonClick(t); });
    }
    LeftAlign->defaultAction()->setChecked(true);

    connect(btnClose, &QToolButton::clicked, this, &RichTextEditorDialog::btnCloseClick);
    connect(btnSize, &QToolButton::clicked, this, &RichTextEditorDialog::btnSizeClick);
    connect(btnLoad, &QToolButton::clicked, this, &RichTextEditorDialog::btnLoadClick);
    connect(btnSave, &QToolButton::clicked, this, &RichTextEditorDialog::btnSaveClick);
    connect(btnPrint, &QToolButton::clicked, this, &RichTextEditorDialog::btnPrintClick);
    connect(btnSelectfont, &QToolButton::clicked, this, &RichTextEditorDialog::btnSelectfontClick);
    for (QToolButton* b : {BoldButton, ItalicButton, UnderlineButton})
        connect(b, &QToolButton::clicked, this, &RichTextEditorDialog::StyleButtonClick);
    connect(CutButton, &QToolButton::clicked, this, [this] {
        if (beforeChange())
            Editor->cut();
    });
    connect(CopyButton, &QToolButton::clicked, this, [this] { Editor->copy(); });
    connect(PasteButton, &QToolButton::clicked, this, [this] {
        if (beforeChange())
            Editor->paste();
    });
    connect(UndoButton, &QToolButton::clicked, this, [this] {
        if (beforeChange())
            Editor->undo();
    });

    PopupCalc = NewNamed<QMenu>("PopupCalc", this);
    Textbausteinladen1 = NewNamed<QAction>("Textbausteinladen1", QStringLiteral("Textbaustein laden"), this);
    Textbausteinspeichern1
        = NewNamed<QAction>("Textbausteinspeichern1", QStringLiteral("Textbaustein speichern"), this);
    PopupCalc->addAction(Textbausteinladen1);
    PopupCalc->addAction(Textbausteinspeichern1);
    PopupCalc->addSeparator();
    QAction* cancel = PopupCalc->addAction(QStringLiteral("Abbrechen"));
    cancel->setObjectName(QStringLiteral("Abbrechen1"));
    connect(Textbausteinladen1, &QAction::triggered, this, &RichTextEditorDialog::btnLoadClick);
    connect(Textbausteinspeichern1, &QAction::triggered, this, &RichTextEditorDialog::btnSaveClick);

    appFocus_ << connect(qApp, &QApplication::focusChanged, this, &RichTextEditorDialog::focusChanged);
}

// The bar makes the button itself when it gets the action, so the button is fetched back from the
// bar. Picture and down state live in the action, which is why other code changes defaultAction()
// and not the button.
QToolButton* RichTextEditorDialog::addButton(const char* name, const QString& hint, int icon)
{
    auto* action = new QAction(RichTextToolIcon(RichTextTool(icon)), hint, this);
    EditToolBar->addAction(action);
    auto* button = qobject_cast<QToolButton*>(EditToolBar->widgetForAction(action));
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    // A click on a button keeps the focus in the editor.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Must run once and before applySize(), which uses the editor and editorRow_.
void RichTextEditorDialog::setEditor(RichTextEdit* editor)
{
    Editor = editor;
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setParent(this);
    Editor->setFrameShape(QFrame::NoFrame);
    // Tab leaves the editor instead of typing a tab character. With the tab order set below, the
    // next stop is the bar, so the key ends the editing by way of focusChanged().
    Editor->setTabChangesFocus(true);
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    Editor->installEventFilter(this);
    connect(Editor, &QWidget::customContextMenuRequested, this, &RichTextEditorDialog::showPopup);
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, &RichTextEditorDialog::updateStyleButtons);
    connect(Editor, &QTextEdit::cursorPositionChanged, this, [this] {
        applyDefaultFontIfEmpty();
        updateStyleButtons();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(EditToolBar);
    editorRow_ = new QHBoxLayout;
    editorRow_->setContentsMargins(0, 0, 0, 0);
    editorRow_->addWidget(Editor);
    layout->addLayout(editorRow_, 1);
    setTabOrder(Editor, EditToolBar);
}

int RichTextEditorDialog::runModal()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // A quit() before exec() has no effect. If the editing ends while the window is still being
    // shown, this flag keeps the loop from starting and waiting for a signal that has passed.
    bool ended = false;
    connect(this, &QDialog::finished, &loop, [&ended, &loop] {
        ended = true;
        loop.quit();
    });
    // Over a control, keys still reaching the window below go into the editor, and a click there
    // ends the editing and goes on to where it was aimed.
    std::unique_ptr<TextBarInput> below;
    if (!smallWindowFramed())
        below = std::make_unique<TextBarInput>(this, Editor, [this] { finishEditing(); });
    input_ = below.get();
    applySize(true);
    Editor->setFocus();
    if (!ended)
        loop.exec(QEventLoop::DialogExec);
    // Cleared before the ownership passes on, so that the dialog no longer reaches the input.
    input_ = nullptr;
    TextBarInput::barClosed(std::move(below));
    return result();
}

// The order matters: setWindowFlags() hides the window, so limits, margins, mask and geometry are
// set while it is hidden, and it is shown again at the end.
void RichTextEditorDialog::applySize(bool small)
{
    smallMode_ = small;
    Qt::WindowFlags flags = Qt::Dialog;
    if (small && !smallWindowFramed())
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // Changing the frame hides the window; the own event loop of runModal keeps running.
    setWindowFlags(flags);
    const QRect geometry = small ? smallGeometry_ : largeGeometry();
    if (small && smallWindowFramed()) {
        setFixedSize(geometry.size());
    } else {
        // Lifts the fixed size an earlier small window may have set; without this the large one
        // could not grow. The least height is 36 for the bar plus 40 for the editor, 76.
        setMinimumSize(200, kToolBarHeight + 40);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // A bar wider than the editor below it: the window is the bar and the editor, nothing around.
    const bool editorPart = small && smallEditor_.isValid();
    // smallEditor_ counts from the window's top left corner. In a window 400 wide with an editor
    // at 60 and 300 wide, the margins are 60 on the left and 400 - 60 - 300 = 40 on the right.
    editorRow_->setContentsMargins(editorPart ? smallEditor_.left() : 0, 0,
        editorPart ? geometry.width() - smallEditor_.left() - smallEditor_.width() : 0, 0);
    // The mask cuts away what lies beside the editor. It has to be cleared for the other layouts,
    // or they would stay cut to the old shape.
    if (editorPart)
        setMask(QRegion(0, 0, geometry.width(), kToolBarHeight) + QRegion(smallEditor_));
    else
        clearMask();
    setGeometry(geometry);
    btnSize->defaultAction()->setIcon(RichTextToolIcon(small ? RichTextTool::Enlarge : RichTextTool::Shrink));
    // Once the closing has begun, the window must not come back on the screen.
    if (!closing_) {
        show();
        activateWindow();
    }
    Editor->setFocus();
}

bool RichTextEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Editor && event->type() == QEvent::FocusIn) {
        editorEntered();
        updateStyleButtons();
    }
    return QDialog::eventFilter(watched, event);
}

// Text that has any content keeps its own formatting. The cursor signal brings the call here again
// after the user has deleted everything.
void RichTextEditorDialog::applyDefaultFontIfEmpty()
{
    if (!DefaultFont || !Editor->document()->isEmpty())
        return;
    // Setting the font can emit the very signals that lead back here, so the editor is kept silent
    // meanwhile.
    const QSignalBlocker block(Editor);
    Editor->document()->setDefaultFont(*DefaultFont);
    Editor->setCurrentFont(*DefaultFont);
}

void RichTextEditorDialog::updateStyleButtons()
{
    updating_ = true;
    const QTextCharFormat format = Editor->currentCharFormat();
    // Weights above medium count as bold, so semi-bold text presses the button too.
    BoldButton->defaultAction()->setChecked(format.fontWeight() > QFont::Medium);
    ItalicButton->defaultAction()->setChecked(format.fontItalic());
    UnderlineButton->defaultAction()->setChecked(format.fontUnderline());
    updating_ = false;
}

// Sorts out the focus moves of the whole program. A null target, as when the program loses the
// focus or the window is hidden for a new frame, does not end the editing. Nor does a dialog
// opened from here, since its controls have another window().
void RichTextEditorDialog::focusChanged(QWidget* old, QWidget* now)
{
    if (closing_ || old != Editor || !now || now == Editor || now->window() != this)
        return;
    // Keys typed after the one that left the editor are for the window below, once it is in order.
    if (input_)
        input_->barEnding();
    // Deferred: the focus change itself must finish first (the editor writes its text on it).
    QMetaObject::invokeMethod(this, &RichTextEditorDialog::finishEditing, Qt::QueuedConnection);
}

void RichTextEditorDialog::finishEditing()
{
    if (closing_)
        return;
    // Set before anything else: the focus move below calls focusChanged(), and a call queued there
    // may arrive after the closing. Both then return at their first test.
    closing_ = true;
    if (input_)
        input_->barEnding();
    // Takes the focus away so that the editor writes its text before aboutToClose() runs.
    if (Editor->hasFocus())
        EditToolBar->setFocus();
    aboutToClose();
    done(QDialog::Accepted);
}

void RichTextEditorDialog::closeEvent(QCloseEvent* event)
{
    finishEditing();
    event->accept();
}

// QDialog calls this for Escape. The result is still the accepted one, as with the close button.
void RichTextEditorDialog::reject()
{
    finishEditing();
}

void RichTextEditorDialog::btnCloseClick()
{
    finishEditing();
}

void RichTextEditorDialog::btnSizeClick()
{
    applySize(!smallMode_);
}

// A scroll area reports this position relative to its viewport, so the viewport maps it to the
// screen.
void RichTextEditorDialog::showPopup(const QPoint& pos)
{
    PopupCalc->popup(Editor->viewport()->mapToGlobal(pos));
}

void RichTextEditorDialog::btnSelectfontClick()
{
    if (!beforeChange())
        return;
    QFontDialog dialog(Editor->currentCharFormat().font(), this);
    dialog.setObjectName(QStringLiteral("FontDialog1"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted) {
        const QFont font = dialog.selectedFont();
        // Merging changes just the properties set here; others, such as the text colour, stay as
        // they are in the text.
        QTextCharFormat format;
        format.setFontFamilies({font.family()});
        // A font sized in pixels reports -1 as its point size; the text then keeps the size it
        // has.
        if (font.pointSizeF() > 0)
            format.setFontPointSize(font.pointSizeF());
        format.setFontWeight(font.weight());
        format.setFontItalic(font.italic());
        format.setFontUnderline(font.underline());
        format.setFontStrikeOut(font.strikeOut());
        Editor->mergeCurrentCharFormat(format);
    }
    Editor->setFocus();
}

// The click has already flipped the button when this runs, so the buttons hold the wanted state.
// After a refusal they are set back from the text.
void RichTextEditorDialog::StyleButtonClick()
{
    if (updating_)
        return;
    if (!beforeChange()) {
        updateStyleButtons();
        return;
    }
    QTextCharFormat format;
    format.setFontWeight(BoldButton->isChecked() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(ItalicButton->isChecked());
    format.setFontUnderline(UnderlineButton->isChecked());
    Editor->mergeCurrentCharFormat(format);
}

void RichTextEditorDialog::AlignButtonClick(int tag)
{
    if (updating_ || !beforeChange())
        return;
    // The order must match the tags given in the constructor. A number outside 0 to 2 is pulled to
    // the nearest end, so 5 would centre.
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    Editor->setAlignment(kAlign[qBound(0, tag, 2)]);
}

void RichTextEditorDialog::btnPrintClick()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    printer.setDocName(QString());
    Editor->document()->print(&printer);
}

// The file goes onto the clipboard first, and beforeChange() is asked once that has worked. An
// unreadable file or a refusal therefore leaves the text alone, though after a refusal the
// clipboard already holds the block.
void RichTextEditorDialog::btnLoadClick()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(blockFolder());
    const QString rtfFilter = QStringLiteral("Rich-Text-Dateien (*.rtf)");
    dialog.setNameFilters({QStringLiteral("Textdateien (*.txt)"), rtfFilter});
    dialog.selectNameFilter(rtfFilter);
    dialog.selectFile(QStringLiteral("*.rtf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    try {
        RtfFileToClipboard(file, blockOwner(), true);
    } catch (const EFileError& e) {
        ShowErrorBox(e.message());
        return;
    }
    // The block goes in at the cursor; the text around it stays.
    if (!beforeChange())
        return;
    Editor->paste();
    // Comes after the paste: TF_Rtfdlg clears the modified flag in this call, and a later paste
    // would set it again.
    blockLoaded(file);
}

void RichTextEditorDialog::btnSaveClick()
{
    // A text block is always written as ".rtf"; the overwrite question covers that name.
    const auto asRtf = [](const QString& path) {
        const QFileInfo info(path);
        if (info.suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0)
            return path;
        // Only the last suffix goes: "a.b.txt" becomes "a.b.rtf". A name that already ends in
        // ".rtf", in any letter case, comes back unchanged, so the rule can run in the dialog and
        // again on its answer.
        return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".rtf");
    };
    SaveFileDialog dialog(this, QString(), blockFolder(), QStringLiteral("Rich-Text-Datei (*.rtf)"), asRtf);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    prepareSaveDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = asRtf(dialog.selectedFiles().constFirst());
    QTextCursor cursor = Editor->textCursor();
    // A selection is written alone. Without one the whole text is selected for a moment, since
    // copy() takes nothing without a selection, and then the user's cursor is put back.
    if (cursor.hasSelection()) {
        Editor->copy();
    } else {
        const QTextCursor kept = cursor;
        cursor.select(QTextCursor::Document);
        Editor->setTextCursor(cursor);
        Editor->copy();
        Editor->setTextCursor(kept);
    }
    try {
        ClipboardToRtfFile(file, blockOwner());
    } catch (const EFileError& e) {
        // After a failed write blockSaved() is not called, so the window does not take over the
        // name.
        ShowErrorBox(e.message());
        return;
    }
    blockSaved(file);
}
