/*
 * Connects a control to one named field of a DataSource. Signals from the source arrive here and
 * go on to the control through the optional callbacks onDataChange, onStateChange and
 * onUpdateData. The field is looked up by name at each use, so no Field pointer is kept here.
 * While modified_ is set the control holds unwritten input; updateData() has it written, and
 * showing the data anew drops it.
 */
#include "platform/ui/FieldLink.h"

#include "platform/db/Field.h"
#include "platform/ui/DataEditGuard.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"

FieldLink::FieldLink(QObject* parent)
    : QObject(parent)
{
    DataEditGuard::install();
}

DataSource* FieldLink::dataSource() const
{
    return source_;
}

void FieldLink::setDataSource(DataSource* source)
{
    if (source_ == source)
        return;
    for (const auto& c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    source_ = source;
    if (source) {
        connections_ << connect(source, &DataSource::recordChanged, this, &FieldLink::recordChanged)
                     << connect(source, &DataSource::stateChanged, this, &FieldLink::stateChanged)
                     << connect(source, &DataSource::activeChanged, this, &FieldLink::rebind)
                     << connect(source, &DataSource::updateData, this, &FieldLink::updateData)
                     << connect(source, &QObject::destroyed, this, &FieldLink::rebind);
    }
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
    // A source that is not editing yet counts as modifiable only if it may enter edit state by
    // itself.
    return f && source_->canModify(f) && (source_->isEditing() || source_->autoEdit());
}

bool FieldLink::edit()
{
    if (!canModify())
        return false;
    if (source_->isEditing())
        return true;
    // Stays false when source_->edit() does not finish, so a failed start reads as a refusal.
    bool editing = false;
    RunDbAction([&] { editing = source_->edit(); });
    return editing;
}

void FieldLink::reset()
{
    modified_ = false;
    if (onDataChange)
        onDataChange();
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
    // With a change to data field A, a link on A and links on derived fields refresh, while a link
    // on data field B does not. A null argument refreshes the link whatever its field.
    const bool derived = own && own->fieldKind() != fkData;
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
    // Cleared only after the callback returns; if it throws, this line is skipped.
    modified_ = false;
}
