/*
 * Turns a data source's signals into the callbacks of one control. A change of source, field name
 * or the bound field's value drops the pending mark and has the control show the field; updateData
 * collects the value the control marked with setModified. The field is looked up on each use, not
 * kept.
 */
#include "platform/ui/controls/FieldLink.h"

#include "platform/db/values/Field.h"
#include "platform/ui/source/DataEditGuard.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"

FieldLink::FieldLink(QObject* parent)
    : QObject(parent)
{
    DataEditGuard::install();
}

void FieldLink::setDataSource(DataSource* source)
{
    const bool switched = source_.follow(source, [this](DataSource& s) {
        return QList{connect(&s, &DataSource::recordChanged, this, &FieldLink::recordChanged),
            connect(&s, &DataSource::stateChanged, this, &FieldLink::stateChanged),
            connect(&s, &DataSource::activeChanged, this, &FieldLink::rebind),
            connect(&s, &DataSource::updateData, this, &FieldLink::updateData),
            connect(&s, &QObject::destroyed, this, &FieldLink::rebind)};
    });
    // Without a switch no rebind runs, so a pending value survives.
    if (switched)
        rebind();
}

void FieldLink::setFieldName(const QString& name)
{
    if (fieldName_ == name)
        return;
    fieldName_ = name;
    rebind();
}

Field* FieldLink::field() const
{
    if (!source_ || !source_->isActive())
        return nullptr;
    return source_->findField(fieldName_);
}

bool FieldLink::isActive() const
{
    return source_ && source_->isActive();
}

bool FieldLink::isEditing() const
{
    return source_ && source_->isEditing();
}

bool FieldLink::canModify() const
{
    const Field* f = field();
    return f && source_->canModify(f) && (source_->isEditing() || source_->autoEdit());
}

bool FieldLink::edit()
{
    if (!canModify())
        return false;
    if (source_->isEditing())
        return true;
    // Stays false when the action fails before assigning, so an engine error reads as not editing.
    bool editing = false;
    RunDbAction([&] { editing = source_->edit(field()); });
    return editing;
}

void FieldLink::reset()
{
    modified_ = false;
    if (onDataChange)
        onDataChange();
}

void FieldLink::release()
{
    // Callbacks go first, so nothing that dropping the source sets off can reach the half
    // destroyed control.
    onDataChange = nullptr;
    onStateChange = nullptr;
    onUpdateData = nullptr;
    source_.follow(nullptr, {});
}

void FieldLink::rebind()
{
    modified_ = false;
    if (onStateChange)
        onStateChange();
    if (onDataChange)
        onDataChange();
}

void FieldLink::recordChanged(Field* changed)
{
    // A look-up or calculated field follows the fields it is made of.
    const Field* own = field();
    const bool derived = own && own->fieldKind() != fkData;
    // No field given means the whole record may have changed, so it passes; a change of another
    // field stops here unless the own field is derived.
    if (changed && !derived && changed->fieldName().compare(fieldName_, Qt::CaseInsensitive) != 0)
        return;
    modified_ = false;
    if (onDataChange)
        onDataChange();
}

void FieldLink::stateChanged()
{
    if (onStateChange)
        onStateChange();
}

void FieldLink::updateData()
{
    if (!modified_ || !onUpdateData)
        return;
    onUpdateData();
    // Reached only when the callback returns; if writing throws, the mark is not cleared here.
    modified_ = false;
}
