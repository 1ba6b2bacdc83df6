#pragma once

// Rows written straight into the first client's tables of a program folder, as set-up of a test
// that then works at the program's windows.
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

inline QString DataFolder(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("Data0001"));
}

// One row appended to a table of the database folder through a cursor of its own.
inline void AppendRow(const QString& folder, const QString& table, const QVariantMap& values)
{
    Table t(folder, table);
    t.open();
    t.append();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.fieldByName(it.key())->setValue(it.value());
    t.post();
}

inline void AddRow(const QString& home, const QString& table, const QVariantMap& values)
{
    AppendRow(DataFolder(home), table, values);
    Session::instance().closeAll();
}

// The values of the fields in every stored row of the table, in its primary order.
inline QList<QVariantList> StoredRows(const QString& home, const QString& table, const QStringList& fields)
{
    QList<QVariantList> rows;
    {
        Table t(DataFolder(home), table);
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            QVariantList values;
            for (const QString& f : fields)
                values << t.fieldByName(f)->value();
            rows << values;
        }
    }
    Session::instance().closeAll();
    return rows;
}
