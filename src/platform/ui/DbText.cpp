/*
 * Feeds a label from one bound field: the link calls showField() when data changes, and the
 * accessors pass straight through to the link.
 */
#include "platform/ui/DbText.h"

#include "platform/db/Field.h"
#include "platform/ui/FieldLink.h"

DbText::DbText(QWidget* parent)
    : QLabel(parent)
    , link_(new FieldLink(this))
{
    setTextFormat(Qt::PlainText);
    link_->onDataChange = [this] { showField(); };
}

DataSource* DbText::dataSource() const
{
    return link_->dataSource();
}

void DbText::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
}

QString DbText::dataField() const
{
    return link_->fieldName();
}

void DbText::setDataField(const QString& name)
{
    link_->setFieldName(name);
}

Field* DbText::field() const
{
    return link_->field();
}

void DbText::showField()
{
    const Field* f = link_->field();
    setText(f ? f->displayText() : QString());
    // An alignment of 0 leaves the label's present one; otherwise just the horizontal part is
    // taken, so the text stays vertically centred.
    if (f && f->alignment())
        setAlignment((f->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}
