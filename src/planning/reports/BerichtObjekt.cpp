/*
 * Copies one object row into a plain struct, so callers hold no cursor. The table is opened on
 * every call; loops therefore keep the results by object number.
 */
#include "planning/reports/BerichtObjekt.h"

#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"

BerichtObjekt ReadBerichtObjekt(int objektNr)
{
    BerichtObjekt o;
    o.objektNr = objektNr;
    Table t(kTuloDB, QStringLiteral("Objekte.DB"));
    t.open();
    if (!t.locate(QStringLiteral("O_Nr"), objektNr))
        return o;
    using RowValue::Int;
    // Raises 0 and negative values to 1 and leaves others alone: 0 copies become 1, 3 stay 3.
    const auto atLeastOne = [](int v) { return v < 1 ? 1 : v; };
    o.exists = true;
    o.match = RowValue::Str(t, "O_Match");
    o.kunde = Int(t, "O_Kunde");
    o.intervall = atLeastOne(Int(t, "O_BerichtIntervall"));
    o.modus = atLeastOne(Int(t, "O_BerichtModus"));
    o.unerledigt = atLeastOne(Int(t, "O_BerichtUnerledigt"));
    o.kopien = atLeastOne(Int(t, "O_KopienKB"));
    o.printFormNo = Int(t, "O_PrintFormNoKB");
    return o;
}
