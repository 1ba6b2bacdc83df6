#pragma once

#include "platform/db/table/Table.h"
#include "platform/ui/window/ScopedConnections.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class Field;

// Links one Table to the data-aware controls bound to it. Controls listen to the data source,
// not to the table, so that a window can switch them all off (setEnabled(false)) or point
// them at another table in one step.
// Nothing is told anything while an owner is being destroyed: once the source's owner announces
// its destruction the source falls silent, and a destroyed table is reported on the next turn of
// the event loop, so no window, data module or control runs half destroyed.
class DataSource : public QObject
{
    Q_OBJECT
public:
    using DataChange = std::function<void(DataSource&, Field* field)>;
    using Notify = std::function<void(DataSource&)>;

    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(Table* table, QObject* parent = nullptr);
    ~DataSource() override;

    // Every data source alive, in the order they were made: what the windows hold is found here
    // before a run closes the tables.
    static QList<DataSource*> all();

    Table* dataSet() const { return table_; }
    void setDataSet(Table* table);

    // A disabled data source shows its controls as if the table were closed.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Typing into a bound control puts the table into edit state only while this is on.
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }

    // Table open and the source enabled.
    bool isActive() const;
    // dsInactive while not active.
    TDataSetState state() const;
    bool isEditing() const; // edit or insert state
    // Whether a bound control may change the field (field, table and source allow it); a look-up
    // field when its one key field may be changed.
    bool canModify(const Field* field) const;
    // The field of the table by name, or nullptr (also while inactive).
    Field* findField(const QString& name) const;

    // Puts the table into edit state for a control that is about to change the field (nullptr: any
    // field); true when it is in edit or insert state afterwards. Engine errors propagate. When
    // another program changed the field since it was shown, the row is read as stored and left
    // in browse state, and the change is refused with ChangedElsewhere: the key or click meant for
    // the old value changes nothing.
    bool edit(const Field* field = nullptr);

    // Called with nullptr when the current record changed as a whole (scroll, reload, post,
    // cancel, open, close), with the field when one field was written.
    DataChange onDataChange;
    Notify onStateChange;
    // Called before the table posts: controls have written their pending text by then.
    Notify onUpdateData;

signals:
    void activeChanged(bool active);
    void stateChanged(int state);
    void recordChanged(Field* field); // nullptr: the whole record
    void currentRowChanged(int row); // 0-based row of the table's rows, -1 none
    void layoutChanged(); // the table's rows changed (order, range, filter, insert, delete)
    // Controls with unwritten text write it into their field now (before a post).
    void updateData();

private:
    void connectTable();
    void disconnectTable();
    void tableActiveChanged();
    void tableStateChanged(int state);
    void tableDataChanged();
    void tableFieldChanged(Field* field);
    void tableCurrentChanged(int row);
    void tableLayoutChanged();
    void tableUpdateRecord();
    void tableDestroyed();
    void quietWithOwner();
    void notifyAll();
    void emitState();
    void emitRecord(Field* field);

    QPointer<Table> table_;
    ScopedConnections connections_; // to the table
    bool enabled_ = true;
    bool autoEdit_ = true;
    bool quiet_ = false; // the owner is being destroyed
};
