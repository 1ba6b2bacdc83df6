#pragma once

#include "core/data/RowValues.h"
#include "datamodule/RulesMasterFixture.h"
#include "platform/db/table/Table.h"

#include <QDate>
#include <QString>
#include <QVariant>

// A fresh client with the data module, every right, and the helpers the tour and appointment tests
// share: rows by a filter, single values of stored rows.
class TourFixture : public RulesMasterFixture
{
protected:
    // The field's values of the rows whose filter field holds the value, in primary-key order.
    static QVariantList valuesWhere(
        const QString& table, const QString& field, const QString& whereField, const QVariant& value)
    {
        Table t(MandantDataPath, table);
        t.open();
        QVariantList values;
        for (t.first(); !t.eof(); t.next()) {
            if (t.fieldByName(whereField)->value() == value)
                values << t.fieldByName(field)->value();
        }
        return values;
    }

    // One field of the first row whose key field holds the key; null when there is none.
    static QVariant valueOf(
        const QString& table, const QString& keyField, const QVariant& key, const QString& field)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(keyField, key) ? t.fieldByName(field)->value() : QVariant();
    }

    static int rowCount(const QString& table)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.recordCount();
    }

    void addObjekt(int nr, const QString& match, int kunde = 0)
    {
        addRow("Objekte.DB", {{"O_ID", nr}, {"O_Nr", nr}, {"O_Match", match}, {"O_Kunde", kunde}});
    }
};
