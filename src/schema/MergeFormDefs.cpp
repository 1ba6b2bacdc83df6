/*
 * Brings the user's own form rows from an old registry table into a newly filled one. It walks the
 * source once, skips protected rows and numbers the destination already holds, and appends the
 * rest. RunTableStep calls it after fillDefaults, so a default row wins over an old row of the
 * same number.
 */
#include "schema/MergeFormDefs.h"

#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

namespace
{

using RowValue::Value;

} // namespace

int MergeFormDefs(const QString& sourceDatabase, const QString& destDatabase, const QString& tableName)
{
    Table source(sourceDatabase, tableName);
    if (!source.exists())
        return 0;
    source.setIndexName(QString());
    source.open();
    Table dest(destDatabase, tableName);
    dest.setIndexName(QString());
    dest.open();

    int appended = 0;
    try {
        for (source.first(); !source.eof(); source.next()) {
            if (Value(source, "Q_Protect").toBool())
                continue;
            const int number = Value(source, "QF_ID").toInt();
            // Rows appended earlier in this loop are found too, so of two source rows with one
            // number only the first is taken.
            if (dest.findKey({number}))
                continue;
            dest.append();
            dest.fieldByName(QStringLiteral("QF_ID"))->setAsInteger(number);
            // Integer division drops the last two digits: number 81012 gets form type 81000.
            dest.fieldByName(QStringLiteral("Q_FormType"))->setAsInteger(number / 100 * 100);
            dest.fieldByName(QStringLiteral("Q_SelectGroup"))->setAsInteger(0);
            dest.fieldByName(QStringLiteral("Q_Filename"))
                ->setAsString(Value(source, "Q_Filename").toString());
            dest.fieldByName(QStringLiteral("Q_Protect"))->setAsBoolean(false);
            dest.fieldByName(QStringLiteral("Q_Comment"))->setAsString(Value(source, "Q_Comment").toString());
            dest.post();
            ++appended;
        }
    } catch (...) {
        // Drops a row that was begun but not posted before the error goes on. Rows already posted
        // are not undone here.
        if (dest.state() == dsInsert)
            dest.cancel();
        throw;
    }
    dest.close();
    source.close();
    return appended;
}
