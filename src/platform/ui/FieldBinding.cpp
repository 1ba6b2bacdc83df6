/*
 * Passes the source and field name through to a FieldLink parented to the control, so Qt deletes
 * the link together with the control.
 */
#include "platform/ui/FieldBinding.h"

#include "platform/ui/FieldLink.h"

FieldBinding::FieldBinding(QObject* control)
    : link_(new FieldLink(control))
{
}

DataSource* FieldBinding::dataSource() const
{
    return link_->dataSource();
}

void FieldBinding::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
}

QString FieldBinding::dataField() const
{
    return link_->fieldName();
}

void FieldBinding::setDataField(const QString& name)
{
    link_->setFieldName(name);
}

Field* FieldBinding::field() const
{
    return link_->field();
}
