#include "worktime/entry/ZeiterfAppend.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/Table.h"

void AppendZeitRecord(Table& zeiterf, const ZeitRecord& record, int id)
{
    zeiterf.append();
    try {
        RowValue::SetInt(zeiterf, "Z_ID", id != 0 ? id : NextFreeID(zeiterf, QStringLiteral("Z_ID")));
        RowValue::SetDate(zeiterf, "Z_Datum", record.date);
        RowValue::SetInt(zeiterf, "Z_PersNr", record.personalNr);
        RowValue::SetFloat(zeiterf, "Z_Stunden", record.hours);
        RowValue::SetInt(zeiterf, "Z_ObjNr", record.objektNr);
        RowValue::SetInt(zeiterf, "Z_Art", record.kind);
        RowValue::SetStr(zeiterf, "Z_Text", record.text.left(40));
        RowValue::SetMoney(zeiterf, "Z_EkPreis", record.rate);
        RowValue::SetInt(zeiterf, "Z_Kostart", record.kostart);
        RowValue::SetInt(zeiterf, "Z_KostID", 0);
        zeiterf.post();
    } catch (...) {
        if (zeiterf.state() == dsInsert)
            zeiterf.cancel();
        throw;
    }
}

int DeleteZeiterfRange(Table& zeiterf, const QDate& from, const QDate& to)
{
    const QString index = zeiterf.indexName();
    zeiterf.setIndexName(QStringLiteral("I_DatPersObj"));
    zeiterf.setRange({from}, {to});
    int count = 0;
    zeiterf.first();
    while (!zeiterf.isEmpty()) {
        zeiterf.first();
        zeiterf.deleteRecord();
        ++count;
    }
    zeiterf.cancelRange();
    zeiterf.setIndexName(index);
    return count;
}
