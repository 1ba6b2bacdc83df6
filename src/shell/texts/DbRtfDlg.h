#pragma once

#include "shell/texts/RichTextEditorDialog.h"

#include <QPointer>

class DbRichEdit;
class Field;
class QTextEdit;

// "Texteditor" over a data-bound rich-text control: it lies exactly over the caller's control
// and edits its field; with an amount field "Berechnen" adds up the quantity x price markers.
class TF_DbRtf : public RichTextEditorDialog
{
    Q_OBJECT
public:
    TF_DbRtf(QWidget* owner, Field* amountField);

    QAction* Berechnen1;

    DbRichEdit* dbEditor() const;
    // Binds the editor to the control's field and lays the window over the control.
    void attachTo(DbRichEdit* control);
    // Sets the fonts and puts the table into edit state with the tab stops.
    void prepare();
    void detach();

    void Berechnen1Click();
    // Puts the table into edit state (an engine error is shown); true when editing afterwards.
    bool enterEditState();
    // The caret goes to the end of the text, and text typed before the editor opened goes in there.
    void typeAtEnd(const QString& typed);
    // Esc: typed text is dropped only after the question; then the editing ends.
    void escape();

protected:
    QString blockFolder() const override;
    QWidget* blockOwner() override;
    QRect largeGeometry() const override;
    bool smallWindowFramed() const override { return false; }
    bool beforeChange() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void editorEntered() override { enterEditState(); }

private:
    QPointer<QWidget> owner_;
    Field* amountField_;
};

// Edits the field behind the control in the pop-up editor. When it returns the text is in the
// field and the table posted and re-read. typed: the keys that opened the editor, typed into it.
// The table's pending change is posted and the row put into edit first; where that is refused
// (another workstation keeps the file past the bound or holds the row, the session is lost), the
// refusal is told once and no editor opens: false.
bool EditDbRichText(QWidget* owner, DbRichEdit* control, Field* amountField, const QString& typed = {});

// The same editor for a field shown in a read-only view: a control bound to the field takes the
// view's place while the editor is open. Nothing happens without a field on an open table.
void EditDbRichTextOver(QWidget* owner, QTextEdit* view, Field* field);
