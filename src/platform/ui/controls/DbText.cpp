/*
 * Keeps a label in step with its bound field: a data change reported by the link sets the display
 * text anew, empty without a field.
 */
#include "platform/ui/controls/DbText.h"

#include "platform/db/values/Field.h"
#include "platform/ui/controls/FieldLink.h"

DbText::DbText(QWidget* parent)
    : QLabel(parent)
    , FieldBinding(this)
{
    setTextFormat(Qt::PlainText);
    link_->onDataChange = [this] { showField(); };
}

void DbText::showField()
{
    const Field* f = link_->field();
    setText(f ? f->displayText() : QString());
    if (f && f->alignment())
        setAlignment((f->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}
