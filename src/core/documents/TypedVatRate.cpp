#include "core/documents/TypedVatRate.h"

#include "core/base/Common.h"
#include "core/data/MwstLookup.h"
#include "core/documents/DMFaktura.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/StoredValue.h"

namespace
{

void SetKey(Table& lines, int key)
{
    // Written also when unchanged: the line rules recalculate the line on every write of its key.
    lines.fieldByName(QStringLiteral("S_MwstKz"))->setAsInteger(key);
}

} // namespace

void SetLineVatKeyByTypedRate(Table& lines, Table& header, const QString& typed)
{
    Field* rateField = lines.fieldByName(QStringLiteral("S_Mwst"));
    const QVariant value
        = ToFieldValue(rateField->dataType(), rateField->size(), typed, rateField->fieldName());
    // Whatever matches neither key is billed, and then shown, at key 0.
    SetKey(lines, value.isNull() ? 0 : GetMwstCode(value.toDouble(), GetDocMwstDate(header)));
}

void SetLineVatKeyTyped(Table& lines, const QString& typed)
{
    bool ok = false;
    const int key = typed.trimmed().toInt(&ok);
    if (ok && key >= 0 && key <= 2) {
        SetKey(lines, key);
        return;
    }
    ShowErrorBox(InvalidMwstKzText());
    throw EAbort();
}
