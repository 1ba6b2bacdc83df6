#pragma once

#include "platform/ui/controls/FieldLink.h"

#include <QString>

class DataSource;
class Field;
class QObject;

// The source and field accessors of a control bound to one field, over the control's FieldLink.
// A data-aware widget derives from its Qt widget first and from this second.
class FieldBinding
{
public:
    DataSource* dataSource() const { return link_->dataSource(); }
    void setDataSource(DataSource* source) { link_->setDataSource(source); }
    QString dataField() const { return link_->fieldName(); }
    void setDataField(const QString& name) { link_->setFieldName(name); }
    // Both at once: the control shows and edits that field of the source.
    void bind(DataSource* source, const QString& name)
    {
        link_->setDataSource(source);
        link_->setFieldName(name);
    }
    // The bound field; nullptr while the source is inactive or the table has no such field.
    Field* field() const { return link_->field(); }

protected:
    // The link is a child of the control, made here.
    explicit FieldBinding(QObject* control)
        : link_(new FieldLink(control))
    {
    }
    // Runs before the Qt widget's destructor, which still moves the focus away: the half
    // destroyed control is told nothing any more.
    ~FieldBinding() { link_->release(); }
    FieldBinding(const FieldBinding&) = delete;
    FieldBinding& operator=(const FieldBinding&) = delete;

    FieldLink* const link_;
};
