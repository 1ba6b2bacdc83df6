/*
 * Carries plain text between the editor and its field. Both directions meet at loading_, which
 * separates text set by showField from typed text, so only the latter marks the link modified.
 */
#include "platform/ui/controls/DbMemo.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/FieldLink.h"

DbMemo::DbMemo(QWidget* parent)
    : DbMemoBase(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::textChangedByUser);
    updateReadOnly();
}

void DbMemo::showField()
{
    const Field* f = link_->field();
    const QString shown = f ? f->asString() : QString();
    loading_ = true;
    // Equal text is left alone, because setPlainText would reset the cursor and the undo history.
    if (toPlainText() != shown)
        setPlainText(shown);
    loading_ = false;
    updateReadOnly();
}

void DbMemo::writeField()
{
    if (Field* f = link_->field()) {
        f->setAsString(toPlainText());
        f->dataSet()->noteEntered(f);
    }
}

void DbMemo::textChangedByUser()
{
    if (!loading_)
        link_->setModified();
}
