/*
 * Gives both memo editors one editing cycle. Keys and pasted data must first get the table into
 * edit state; the link then holds the modified mark until the text is written or dropped. The
 * derived class supplies the transfer through showField and writeField, which the link's callbacks
 * and updateRecord call.
 */
#include "platform/ui/controls/DbMemoBase.h"

#include "platform/ui/controls/FieldLink.h"
#include "platform/ui/controls/RichTextEdit.h"
#include "platform/ui/keys/TextKeys.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/MessageBoxScope.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

template <typename Editor>
DbMemoBase<Editor>::DbMemoBase(QWidget* parent)
    : Editor(parent)
    , FieldBinding(this)
{
    this->setTabChangesFocus(true);
    link_->onDataChange = [this] { showField(); };
    link_->onStateChange = [this] { updateReadOnly(); };
    link_->onUpdateData = [this] { writeField(); };
}

template <typename Editor> void DbMemoBase<Editor>::setDataReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    updateReadOnly();
}

template <typename Editor> void DbMemoBase<Editor>::updateReadOnly()
{
    this->setReadOnly(readOnly_ || !link_->canModify());
}

template <typename Editor> bool DbMemoBase<Editor>::enterEditState()
{
    return link_->isEditing() || link_->edit();
}

template <typename Editor> bool DbMemoBase<Editor>::changesText(const QKeyEvent* event) const
{
    return KeyChangesText(event);
}

template <typename Editor> void DbMemoBase<Editor>::keyPressEvent(QKeyEvent* event)
{
    if (IsAltCommandKey(event)) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Escape && link_->isModified()) {
        link_->reset();
        event->accept();
        return;
    }
    // Keys that leave the text alone, such as arrows, never ask for edit state. When it is
    // refused, the key is swallowed so that editor and field stay in step.
    if (!this->isReadOnly() && changesText(event) && !enterEditState()) {
        event->accept();
        return;
    }
    Editor::keyPressEvent(event);
}

template <typename Editor> void DbMemoBase<Editor>::insertFromMimeData(const QMimeData* source)
{
    if (!enterEditState())
        return;
    Editor::insertFromMimeData(source);
}

template <typename Editor> bool DbMemoBase<Editor>::updateRecord()
{
    if (!link_->isModified())
        return true;
    // The reset comes after the write: if writeField throws, it is skipped and the typed text
    // remains marked as modified.
    return RunDbAction([this] {
        writeField();
        link_->reset();
    });
}

template <typename Editor> void DbMemoBase<Editor>::focusOutEvent(QFocusEvent* event)
{
    Editor::focusOutEvent(event);
    if (LeavesControl(this, event))
        updateRecord();
}

// The member bodies are visible only in this source, so a further editor type needs its own
// instantiation here to link.
template class DbMemoBase<QPlainTextEdit>;
template class DbMemoBase<RichTextEdit>;
