/*
 * Moves an address between a seven-text record and one table row found by key. Two parallel
 * arrays, one of member pointers and one of name endings, drive the same loop in both directions,
 * so their order must agree. Index 0 has to stay Match, because the writing loop treats it as the
 * one part that is skipped when empty.
 */
#include "masterdata/partners/AdressRec.h"

#include "core/data/CommonDB.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <array>

namespace
{

// The record's parts in their order, with the field name each one is stored under.
std::array<QString TAdressRec::*, 7> AdressRecParts()
{
    return {&TAdressRec::Match, &TAdressRec::Name1, &TAdressRec::Name2, &TAdressRec::Name3,
        &TAdressRec::Strasse, &TAdressRec::Plz, &TAdressRec::Ort};
}

const std::array<const char*, 7> kAdressRecNames
    = {"Match", "Name1", "Name2", "Name3", "Strasse", "Plz", "Ort"};

} // namespace

bool ReadAdressRec(
    Table& table, const QVariant& key, const QString& keyField, const QString& prefix, TAdressRec& record)
{
    if (!table.locate(keyField, key))
        return false;
    const auto parts = AdressRecParts();
    // With prefix "K_" and i = 4 the field K_Strasse lands in record.Strasse.
    for (std::size_t i = 0; i < parts.size(); ++i)
        record.*parts[i] = FieldAsStrDef(&table, prefix + QLatin1String(kAdressRecNames[i]), QString());
    return true;
}

bool WriteAdressRec(Table& table, const QVariant& key, const QString& keyField, const QString& prefix,
    bool post, const TAdressRec& record)
{
    if (!table.locate(keyField, key))
        return false;
    EnsureEditState(&table);
    const auto parts = AdressRecParts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const QString& value = record.*parts[i];
        if (i == 0 && value.isEmpty())
            continue;
        table.fieldByName(prefix + QLatin1String(kAdressRecNames[i]))->setAsString(value);
    }
    // Without the post the row stays in edit state, and the caller has to post or cancel it.
    if (post)
        table.post();
    return true;
}
