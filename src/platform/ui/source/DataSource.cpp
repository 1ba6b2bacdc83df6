#include "platform/ui/source/DataSource.h"

#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/LookupChoices.h"

namespace
{

QList<DataSource*>& Alive()
{
    static QList<DataSource*> sources;
    return sources;
}

} // namespace

DataSource::DataSource(QObject* parent)
    : QObject(parent)
{
    Alive().append(this);
    quietWithOwner();
}

DataSource::DataSource(Table* table, QObject* parent)
    : QObject(parent)
{
    Alive().append(this);
    quietWithOwner();
    setDataSet(table);
}

DataSource::~DataSource()
{
    Alive().removeOne(this);
    disconnectTable();
}

QList<DataSource*> DataSource::all()
{
    return Alive();
}

void DataSource::setDataSet(Table* table)
{
    if (table_ == table)
        return;
    disconnectTable();
    table_ = table;
    connectTable();
    notifyAll();
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    notifyAll();
}

bool DataSource::isActive() const
{
    return enabled_ && table_ && table_->isActive();
}

TDataSetState DataSource::state() const
{
    return isActive() ? table_->state() : dsInactive;
}

bool DataSource::isEditing() const
{
    const TDataSetState s = state();
    return s == dsEdit || s == dsInsert;
}

bool DataSource::canModify(const Field* field) const
{
    if (!isActive() || !field || table_->isReadOnly() || field->isReadOnly())
        return false;
    // A look-up field is changed through its key field, by choosing one of the look-up's rows.
    if (field->isLookup()) {
        const Field* key = LookupKeyField(*field);
        return key && key->dataSet() == table_ && canModify(key);
    }
    return field->fieldKind() == fkData;
}

Field* DataSource::findField(const QString& name) const
{
    if (!table_ || name.isEmpty())
        return nullptr;
    return table_->findField(name);
}

bool DataSource::edit(const Field* field)
{
    if (!isActive())
        return false;
    if (isEditing())
        return true;
    if (!autoEdit_ || table_->isReadOnly())
        return false;
    table_->edit();
    if (!isEditing())
        return false;
    // The controls show the row as stored by now. Where the value the key or click was meant for
    // has changed, the key goes nowhere and the row is let go, as if it had only been read again:
    // the user sees the stored value and types again.
    const QList<Field*> changed = table_->changedElsewhere();
    const Field* target = field ? WrittenField(*field) : nullptr;
    if (target ? changed.contains(target) : !changed.isEmpty()) {
        table_->cancel();
        throw EDatabaseError(QStringLiteral("Der Datensatz wurde von einer anderen Arbeitsstation geändert. "
                                            "Angezeigt werden jetzt die gespeicherten Werte."),
            DbErrorCode::ChangedElsewhere);
    }
    return true;
}

void DataSource::connectTable()
{
    if (!table_)
        return;
    Table* t = table_;
    connections_ << connect(t, &Table::activeChanged, this, &DataSource::tableActiveChanged)
                 << connect(t, &Table::stateChanged, this, &DataSource::tableStateChanged)
                 << connect(t, &Table::dataChanged, this, &DataSource::tableDataChanged)
                 << connect(t, &Table::fieldChanged, this, &DataSource::tableFieldChanged)
                 << connect(t, &Table::currentChanged, this, &DataSource::tableCurrentChanged)
                 << connect(t, &Table::layoutChanged, this, &DataSource::tableLayoutChanged)
                 << connect(t, &Table::updateRecordRequested, this, &DataSource::tableUpdateRecord)
                 << connect(t, &QObject::destroyed, this, &DataSource::tableDestroyed);
}

// A table is mostly destroyed together with its owner, whose handlers must not run any more. The
// controls learn that the table is gone on the next turn of the event loop, and only if this
// source is still there then.
void DataSource::tableDestroyed()
{
    disconnectTable();
    QMetaObject::invokeMethod(this, &DataSource::notifyAll, Qt::QueuedConnection);
}

// Once the owner it was made with announces its destruction (before it deletes its children, the
// table among them), this source tells no one anything any more: the handlers it would call
// belong to the owner or to windows reading the owner's tables.
void DataSource::quietWithOwner()
{
    QObject* owner = parent();
    if (!owner)
        return;
    connect(owner, &QObject::destroyed, this, [this, owner] {
        if (parent() != owner)
            return;
        quiet_ = true;
        disconnectTable();
    });
}

void DataSource::disconnectTable()
{
    connections_.disconnectAll();
}

// After a change of table or switch every control starts over.
void DataSource::notifyAll()
{
    if (quiet_)
        return;
    const bool active = isActive();
    emit activeChanged(active);
    emit layoutChanged();
    emit currentRowChanged(active ? table_->currentRow() : -1);
    emitState();
    emitRecord(nullptr);
}

void DataSource::emitState()
{
    emit stateChanged(int(state()));
    if (onStateChange)
        onStateChange(*this);
}

void DataSource::emitRecord(Field* field)
{
    emit recordChanged(field);
    if (onDataChange)
        onDataChange(*this, field);
}

void DataSource::tableActiveChanged()
{
    if (enabled_)
        emit activeChanged(isActive());
}

void DataSource::tableStateChanged(int)
{
    if (enabled_)
        emitState();
}

void DataSource::tableDataChanged()
{
    if (enabled_)
        emitRecord(nullptr);
}

void DataSource::tableFieldChanged(Field* field)
{
    if (enabled_)
        emitRecord(field);
}

void DataSource::tableCurrentChanged(int row)
{
    if (enabled_)
        emit currentRowChanged(row);
}

void DataSource::tableLayoutChanged()
{
    if (enabled_)
        emit layoutChanged();
}

void DataSource::tableUpdateRecord()
{
    if (!enabled_)
        return;
    emit updateData();
    if (onUpdateData)
        onUpdateData(*this);
}
