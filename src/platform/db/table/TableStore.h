#pragma once

#include "platform/db/store/SqlBackend.h"
#include "platform/db/table/TableChanges.h"
#include "platform/db/values/FieldTypes.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// What a database knows of one of its tables: catalogue definition, physical shape and the
// resolved orders of its indexes. Shared by every cursor on the table in this process.
struct TableStore {
    QString key; // lower case, without ".db"
    QString name; // as created
    TTableDef def;
    TableShape shape;
    bool valid = true; // false once the table was dropped or replaced
    // Rows changed through this process; shared with later stores of the same table.
    std::shared_ptr<TableChanges> changes = std::make_shared<TableChanges>();
    quint64 serial() const { return changes->serial(); }

    int columnOf(const QString& fieldName) const; // -1 when missing
    // The order terms of an index (empty name = primary index); nullopt when it has none.
    std::optional<QVector<KeyTerm>> indexOrder(const QString& indexName) const;
    // Order for a ';'-list of fields: taken from an index on exactly those leading fields where
    // there is one, else ascending with German order for texts. Throws FieldNotFound.
    QVector<KeyTerm> fieldsOrder(const QString& fieldList) const;
    const TIndexDef* findIndex(const QString& indexName) const;
    QVector<KeyTerm> termsOf(const TIndexDef& index) const; // throws FieldNotFound
    StoreIndex storeIndex(const TIndexDef& index) const;

    static QStringList splitFields(const QString& list);
    void build(); // shape and name lookup from def
private:
    QHash<QString, int> columns_; // lower-case name -> column
    QHash<QString, int> spelledColumns_; // name as defined -> column
};
