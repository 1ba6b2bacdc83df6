#include "schema/MergeFormDefs.h"

#include "platform/db/Field.h"
#include "platform/db/Table.h"

namespace
{

// A field the old table may lack reads as null.
QVariant SourceValue(const Table& table, const char* name)
{
    const Field* f = table.findField(QString::fromLatin1(name));
    return f ? f->value() : QVariant();
}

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
            if (SourceValue(source, "Q_Protect").toBool())
                continue;
            const int number = SourceValue(source, "QF_ID").toInt();
            if (dest.findKey({number}))
                continue;
            dest.append();
            dest.fieldByName(QStringLiteral("QF_ID"))->setAsInteger(number);
            dest.fieldByName(QStringLiteral("Q_FormType"))->setAsInteger(number / 100 * 100);
            dest.fieldByName(QStringLiteral("Q_SelectGroup"))->setAsInteger(0);
            dest.fieldByName(QStringLiteral("Q_Filename"))
                ->setAsString(SourceValue(source, "Q_Filename").toString());
            dest.fieldByName(QStringLiteral("Q_Protect"))->setAsBoolean(false);
            dest.fieldByName(QStringLiteral("Q_Comment"))
                ->setAsString(SourceValue(source, "Q_Comment").toString());
            dest.post();
            ++appended;
        }
    } catch (...) {
        if (dest.state() == dsInsert)
            dest.cancel();
        throw;
    }
    dest.close();
    source.close();
    return appended;
}
