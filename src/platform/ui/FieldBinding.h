#pragma once

#include <QString>

class DataSource;
class Field;
class FieldLink;
class QObject;

// The source and field accessors of a control bound to one field, over the control's FieldLink.
// A data-aware widget derives from its Qt widget first and from this second.
class FieldBinding
{
public:
    DataSource* dataSource() const;
    void setDataSource(DataSource* source);
    QString dataField() const;
    void setDataField(const QString& name);
    // The bound field; nullptr while the source is inactive or the table has no such field.
    Field* field() const;

protected:
    // The link is a child of the control, made here.
    explicit FieldBinding(QObject* control);
    ~FieldBinding() = default;
    FieldBinding(const FieldBinding&) = delete;
    FieldBinding& operator=(const FieldBinding&) = delete;

    FieldLink* const link_;
};
