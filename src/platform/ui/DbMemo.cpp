/*
 * Connects a plain-text editor to a database field through a FieldLink. Field changes arrive by
 * callback and replace the text, while typing, pasting and dropping first ask the link for edit
 * state and then mark it modified. The text goes back to the field when the link requests it or
 * through updateRecord(), which also runs on focus loss. loading_ separates text set by the
 * program from text typed by the user.
 */
#include "platform/ui/DbMemo.h"

#include "platform/db/Field.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/FieldLink.h"
#include "platform/ui/TextKeys.h"

#include <QKeyEvent>

DbMemo::DbMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , link_(new FieldLink(this))
{
    setTabChangesFocus(true);
    link_->onDataChange = [this] { showField(); };
    link_->onStateChange = [this] { updateReadOnly(); };
    link_->onUpdateData = [this] {
        if (Field* f = link_->field())
            f->setAsString(toPlainText());
    };
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::textChangedByUser);
    updateReadOnly();
}

DataSource* DbMemo::dataSource() const
{
    return link_->dataSource();
}

void DbMemo::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
}

QString DbMemo::dataField() const
{
    return link_->fieldName();
}

void DbMemo::setDataField(const QString& name)
{
    link_->setFieldName(name);
}

Field* DbMemo::field() const
{
    return link_->field();
}

void DbMemo::setDataReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    updateReadOnly();
}

void DbMemo::updateReadOnly()
{
    setReadOnly(readOnly_ || !link_->canModify());
}

// setPlainText() would reset the cursor and the undo history, so equal text is left alone. It also
// emits textChanged, which loading_ keeps from marking the link as modified.
void DbMemo::showField()
{
    const Field* f = link_->field();
    const QString shown = f ? f->asString() : QString();
    loading_ = true;
    if (toPlainText() != shown)
        setPlainText(shown);
    loading_ = false;
    updateReadOnly();
}

void DbMemo::textChangedByUser()
{
    if (!loading_)
        link_->setModified();
}

void DbMemo::keyPressEvent(QKeyEvent* event)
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
    // When edit state is refused the key is swallowed, so the memo never shows text that the field
    // cannot take.
    if (!isReadOnly() && KeyChangesText(event) && !link_->isEditing() && !link_->edit()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Pasted and dropped text skips keyPressEvent(), so edit state has to be requested here as well.
void DbMemo::insertFromMimeData(const QMimeData* source)
{
    if (!link_->isEditing() && !link_->edit())
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

bool DbMemo::updateRecord()
{
    if (!link_->isModified())
        return true;
    // If setAsString() throws, reset() is skipped and RunDbAction() reports the error and returns
    // false.
    return RunDbAction([this] {
        if (Field* f = link_->field())
            f->setAsString(toPlainText());
        link_->reset();
    });
}

// The result is ignored: a refused write shows its error but does not hold the focus.
void DbMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    updateRecord();
}
