#include "masterdata/articles/ArtikelStock.h"

#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/NumberProposals.h"
#include "core/data/RowValues.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QSet>

#include <iterator>

namespace
{

const QString& ArtikelTableName()
{
    static const QString name = QStringLiteral("Artikel.DB");
    return name;
}

// The import list pads the number to this width before the designation.
constexpr int kImportNumberWidth = 10;

} // namespace

int ImportFieldKind(const QString& upperName)
{
    static const char* const kinds[] = {"A_OBJID", "A_LAGERMENGE", "A_LAGERWERT", "A_EINMENGETOTAL",
        "A_EINWERTTOTAL", "A_VORMERKUNG", "A_BESTELLT"};
    for (int i = 0; i < int(std::size(kinds)); ++i)
        if (upperName == QLatin1String(kinds[i]))
            return i + 1;
    return 0;
}

QString CopyArtikelRow(TDataModule1& dm)
{
    Table* art = dm.TabArtikel;
    if (!art->isActive() || art->isEmpty())
        return {};
    QString artNo;
    GetNextArtNo(artNo);
    Table copy(kTuloDB, ArtikelTableName());
    copy.open();
    copy.append();
    // A private table: the data module's new-record defaults do not apply to the copy.
    copy.fieldByName(QStringLiteral("A_ID"))->setAsInteger(NextFreeID(copy, QStringLiteral("A_ID")));
    const QList<Field*>& fields = copy.fields();
    for (int i = 1; i < fields.size(); ++i) {
        Field* target = fields.at(i);
        if (target->fieldKind() != fkData)
            continue;
        const Field* source = art->findField(target->fieldName());
        if (source && source->fieldKind() == fkData && !source->isNull())
            target->setValue(source->value());
    }
    RowValue::SetStr(copy, "A_ArtNo", artNo);
    for (const char* name : {"A_IstBestand", "A_Vormerkung", "A_Lagermenge", "A_Lagerwert"})
        RowValue::SetFloat(copy, name, 0);
    RowValue::Clear(copy, "A_Lagerort");
    RowValue::Clear(copy, "A_Regal");
    copy.post();
    art->refresh();
    art->locate(QStringLiteral("A_ArtNo"), artNo);
    return artNo;
}

QStringList ArtikelImportEntries(int objId)
{
    Table source(kTuloDB, ArtikelTableName());
    source.open();
    // The object's numbers in one pass, so the list costs one read of the table.
    QSet<QString> present;
    for (source.first(); !source.eof(); source.next())
        if (RowValue::Int(source, "A_ObjID") == objId)
            present.insert(RowValue::Str(source, "A_ArtNo"));
    QStringList entries;
    for (source.first(); !source.eof(); source.next()) {
        if (RowValue::Int(source, "A_ObjID") != 0)
            continue;
        const QString artNo = RowValue::Str(source, "A_ArtNo");
        if (present.contains(artNo))
            continue;
        entries << artNo.leftJustified(kImportNumberWidth, QLatin1Char(' '))
                + RowValue::Str(source, "A_Bezeich1");
    }
    return entries;
}

int ImportArtikelEntries(const QStringList& entries, int objId)
{
    if (objId == 0 || entries.isEmpty())
        return 0;
    Table source(kTuloDB, ArtikelTableName());
    source.open();
    Table target(kTuloDB, ArtikelTableName());
    target.open();
    Transaction tx(target.database());
    int written = 0;
    for (const QString& entry : entries) {
        const QString artNo = entry.left(kImportNumberWidth).trimmed();
        if (!source.locate(QStringLiteral("A_ArtNo;A_ObjID"), {artNo, 0}))
            continue;
        if (target.locate(QStringLiteral("A_ArtNo;A_ObjID"), {artNo, objId})) {
            target.edit();
        } else {
            target.append();
            RowValue::SetInt(target, "A_ID", NextFreeID(target, QStringLiteral("A_ID")));
        }
        const QList<Field*>& fields = target.fields();
        for (int i = 1; i < fields.size(); ++i) {
            Field* field = fields.at(i);
            if (field->fieldKind() != fkData)
                continue;
            const int kind = ImportFieldKind(field->fieldName().toUpper());
            // The stock's own figures never come from the central stock, also where it has none.
            if (kind == 1)
                field->setAsInteger(objId);
            else if (kind > 1)
                field->setAsFloat(0);
            else if (const Field* from = source.findField(field->fieldName()); from && !from->isNull())
                field->setValue(from->value());
        }
        target.post();
        ++written;
    }
    tx.commit();
    return written;
}

int DeleteObjektArtikel(TDataModule1& dm)
{
    Table* art = dm.TabArtikel;
    if (art->isActive() && (art->state() == dsEdit || art->state() == dsInsert))
        art->post();
    const int deleted = DeleteFilteredRecords(kTuloDB, ArtikelTableName(), QStringLiteral("A_ObjID<>0"));
    RefreshIfActive(art);
    return deleted;
}
