#include "core/documents/TypedVatRate.h"

#include "core/base/Common.h"
#include "core/data/MwstLookup.h"
#include "core/documents/DMFaktura.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/StoredValue.h"
#include "platform/db/Table.h"

#include <cmath>

namespace
{

bool SameRate(double a, double b)
{
    return std::fabs(a - b) < 0.001;
}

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
    double rates[3] = {0, 0, 0};
    GetDocMwstRates(header, rates[0], rates[1], rates[2]);
    const double rate = value.toDouble();
    for (const int key : {1, 2})
        if (!value.isNull() && SameRate(rate, rates[key])) {
            SetKey(lines, key);
            return;
        }
    // Key 0's rate is not compared: whatever matches neither key is billed, and then shown, at key 0.
    SetKey(lines, 0);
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
