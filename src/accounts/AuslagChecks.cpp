#include "accounts/AuslagChecks.h"

#include "accounts/OpostenAuslagRules.h"
#include "accounts/payables/OpERRules.h"
#include "platform/db/store/Database.h"

AuslagStays AuslagStaysOf(const QString& sourceHeaders)
{
    const QString key = Database::tableKey(sourceHeaders);
    if (key == QLatin1String("opkopf"))
        return OpostenMoveStays();
    if (key == QLatin1String("oerkopf"))
        return PayableMoveStays();
    return {};
}
