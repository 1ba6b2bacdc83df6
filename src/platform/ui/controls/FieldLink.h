#pragma once

#include "platform/ui/source/FollowedSource.h"

#include <QObject>
#include <QString>

#include <functional>

class DataSource;
class Field;

// The tie of one data-aware control to one field of a data source: finds the field, tells the
// control when to show it anew, and asks the control for its pending value before a post.
class FieldLink : public QObject
{
    Q_OBJECT
public:
    explicit FieldLink(QObject* parent = nullptr);

    DataSource* dataSource() const { return source_; }
    void setDataSource(DataSource* source);
    QString fieldName() const { return fieldName_; }
    void setFieldName(const QString& name);

    // The bound field; nullptr while the source is inactive or the table has no such field.
    Field* field() const;
    bool isActive() const;
    bool isEditing() const;
    // The control may change the field now or after edit().
    bool canModify() const;
    // Puts the table into edit state; an engine error is shown. True when editing afterwards.
    bool edit();

    // The control holds a value not yet written into the field.
    bool isModified() const { return modified_; }
    void setModified() { modified_ = true; }
    // Drops the pending value and shows the field again.
    void reset();
    // The control is being destroyed: from now on it is told nothing and asked for nothing.
    void release();

    // The control shows the field's value anew.
    std::function<void()> onDataChange;
    // Active or editing state changed: the control updates its read-only look.
    std::function<void()> onStateChange;
    // The control writes its pending value into the field (errors propagate to the post).
    std::function<void()> onUpdateData;

private:
    void recordChanged(Field* field);
    void stateChanged();
    void updateData();
    void rebind();

    FollowedSource source_;
    QString fieldName_;
    bool modified_ = false;
};
