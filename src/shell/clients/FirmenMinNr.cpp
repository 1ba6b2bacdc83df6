/*
 * Reads a starting number from the open company row; the getters differ only in the field they
 * pass to baseNumber.
 */
#include "shell/clients/FirmenMinNr.h"

#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "platform/db/table/Table.h"

#include <QString>

namespace
{

int baseNumber(const char* fieldName)
{
    const Table* firma = DataModule1 ? DataModule1->TabFirmen : nullptr;
    // The pointer is tested first, then the open state, so a closed table is not asked for its
    // rows.
    if (!firma || !firma->isActive() || firma->isEmpty())
        return 1;
    return FieldAsIntDef(firma, QString::fromLatin1(fieldName), 1);
}

} // namespace

int GetMinNrKunden()
{
    return baseNumber("F_MinNrKunden");
}

int GetMinNrArtikel()
{
    return baseNumber("F_MinNrArtikel");
}

int GetMinNrPersonal()
{
    return baseNumber("F_MinNrPersonal");
}

int GetMinNrTour()
{
    return baseNumber("F_MinNrTour");
}

int GetMinNrProjekt()
{
    return baseNumber("F_MinNrProjekt");
}

int GetMinNrNotdienst()
{
    return baseNumber("F_MinNrNotdienst");
}
