/*
 * Writes time records into an open table cursor and removes them again by date range. Both paths
 * work on the caller's cursor, moving its position. A single append goes through a temporary
 * writer, while bulk callers can keep one and reuse its field pointers.
 */
#include "worktime/entry/ZeiterfAppend.h"

#include "core/data/CommonDB.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "worktime/entry/RepeatedMoney.h"

// Holds a reference to the table, which must therefore outlive the writer.
ZeitRecordWriter::ZeitRecordWriter(Table& zeiterf)
    : table_(zeiterf)
    , id_(zeiterf.fieldByName(QStringLiteral("Z_ID")))
    , datum_(zeiterf.fieldByName(QStringLiteral("Z_Datum")))
    , persNr_(zeiterf.fieldByName(QStringLiteral("Z_PersNr")))
    , stunden_(zeiterf.fieldByName(QStringLiteral("Z_Stunden")))
    , objNr_(zeiterf.fieldByName(QStringLiteral("Z_ObjNr")))
    , art_(zeiterf.fieldByName(QStringLiteral("Z_Art")))
    , text_(zeiterf.fieldByName(QStringLiteral("Z_Text")))
    , ekPreis_(zeiterf.fieldByName(QStringLiteral("Z_EkPreis")))
    , kostart_(zeiterf.fieldByName(QStringLiteral("Z_Kostart")))
    , kostId_(zeiterf.fieldByName(QStringLiteral("Z_KostID")))
{
}

void ZeitRecordWriter::append(const ZeitRecord& record, int id)
{
    table_.append();
    try {
        id_->setAsInteger(id != 0 ? id : NextFreeID(table_, QStringLiteral("Z_ID")));
        // An invalid date is stored as an empty value.
        datum_->setValue(record.date.isValid() ? QVariant(record.date) : QVariant());
        persNr_->setAsInteger(record.personalNr);
        stunden_->setAsFloat(record.hours);
        objNr_->setAsInteger(record.objektNr);
        art_->setAsInteger(record.kind);
        // Longer texts are cut: of 55 characters, the first 40 are kept.
        text_->setAsString(record.text.left(40));
        ekPreis_->setAsCurrency(RoundRepeatedMoney(record.rate));
        kostart_->setAsInteger(record.kostart);
        kostId_->setAsInteger(0);
        table_.post();
    } catch (...) {
        // Cancels only while the insert is still pending, then rethrows the same exception.
        if (table_.state() == dsInsert)
            table_.cancel();
        throw;
    }
}

void AppendZeitRecord(Table& zeiterf, const ZeitRecord& record, int id)
{
    ZeitRecordWriter(zeiterf).append(record, id);
}

int DeleteZeiterfRange(Table& zeiterf, const QDate& from, const QDate& to)
{
    // The caller's index is remembered here and put back after the range is lifted.
    const QString index = zeiterf.indexName();
    zeiterf.setIndexName(QStringLiteral("I_DatPersObj"));
    zeiterf.setRange({from}, {to});
    int count = 0;
    zeiterf.first();
    // Each deletion shrinks the range, so the loop restarts at its first record until none remain;
    // an empty range returns 0.
    while (!zeiterf.isEmpty()) {
        zeiterf.first();
        zeiterf.deleteRecord();
        ++count;
    }
    zeiterf.cancelRange();
    zeiterf.setIndexName(index);
    return count;
}
