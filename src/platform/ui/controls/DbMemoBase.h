#pragma once

#include "platform/ui/controls/FieldBinding.h"

class QFocusEvent;
class QKeyEvent;
class QMimeData;
class QWidget;

// What the memo controls share over their Qt text editor (QPlainTextEdit or RichTextEdit): typing
// or pasting puts the table into edit state first, Esc drops the changes, the text is written on
// leaving the control and before the table posts. Tab moves the focus.
template <typename Editor> class DbMemoBase : public Editor, public FieldBinding
{
public:
    bool isDataReadOnly() const { return readOnly_; }
    void setDataReadOnly(bool readOnly);

    // Puts the table into edit state (as typing does); true when editing afterwards.
    bool enterEditState();
    // Writes the text into the field now; false (error shown) when refused.
    bool updateRecord();
    // Typed since the field was shown or written.
    bool isTextChanged() const { return link_->isModified(); }
    // What was typed goes; the field's value is shown again.
    void dropChanges() { link_->reset(); }

protected:
    explicit DbMemoBase(QWidget* parent);

    // The field's value into the editor, and the editor's text into the field.
    virtual void showField() = 0;
    virtual void writeField() = 0;
    // The key changes the text, so the table must be in edit state first.
    virtual bool changesText(const QKeyEvent* event) const;

    void updateReadOnly();
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

    bool loading_ = false; // the editor changes, not the user
    bool readOnly_ = false;
};
