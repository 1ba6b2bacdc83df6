#pragma once

#include "RulesMasterFixture.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The master-rule fixture (a fresh client with the data module created, another program at hand)
// with the helpers of the open-item, incoming-invoice, list and booking tests. Rows are written and
// read through table objects of the test's own.
class BookingFixture : public RulesMasterFixture
{
protected:
    // The field of the first row holding the key (null when there is none); several fields
    // separated by ";" give a list.
    static QVariant valueOf(
        const QString& table, const QString& keyFields, const QVariantList& key, const QString& fields)
    {
        Table t(MandantDataPath, table);
        t.open();
        if (!t.locate(keyFields, key))
            return {};
        const QStringList names = fields.split(QLatin1Char(';'));
        if (names.size() == 1)
            return t.fieldByName(fields)->value();
        QVariantList values;
        for (const QString& name : names)
            values << t.fieldByName(name)->value();
        return values;
    }

    // One row with the values its table has a field for (the document kinds' tables differ).
    static void addKnown(const QString& tableName, const QVariantMap& values)
    {
        Table t(MandantDataPath, tableName);
        t.open();
        t.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            if (Field* f = t.findField(it.key()))
                f->setValue(it.value());
        t.post();
    }

    static int rowCount(const QString& table)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.recordCount();
    }

    // The engine's row id of the first row holding the key; -1 when there is none.
    static qint64 rowIdWhere(const QString& table, const QString& keyFields, const QVariantList& key)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(keyFields, key) ? t.rowId() : -1;
    }

    // Moves a module table to the row holding the key; fails the test otherwise.
    static void showRow(Table* table, const QString& keyField, const QVariant& key)
    {
        if (!table->isActive())
            table->open();
        table->refresh();
        ASSERT_TRUE(table->locate(keyField, key)) << keyField.toStdString();
    }

    // A cost type of a rubric; personnel types carry A_Personal.
    static void addKostart(int nr, int rubrik, bool personal = false)
    {
        addRow(QStringLiteral("Kostart.DB"),
            {{"A_ID", 1000 + nr}, {"A_Nr", nr}, {"A_RubrikNr", rubrik}, {"A_Personal", personal}});
    }

    static void addObjekt(int id, int nr, int kunde)
    {
        addRow(QStringLiteral("Objekte.DB"), {{"O_ID", id}, {"O_Nr", nr}, {"O_Kunde", kunde}});
    }

    static QDate d(int day, int month, int year) { return QDate(year, month, day); }
};
