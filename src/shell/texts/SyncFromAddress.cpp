/*
 * Picks the link field and module table for a letter, reads the number from the current address
 * row and moves the table's cursor to the matching record. Nothing is returned, so callers see the
 * effect only in the position of the shared table.
 */
#include "shell/texts/SyncFromAddress.h"

#include "core/data/Datamod1.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QVariant>

void SyncFromCurrentAddress(char letter)
{
    if (!DataModule1)
        return;
    TDataModule1& dm = *DataModule1;
    struct Link {
        char letter;
        const char* addressField;
        Table* table;
        const char* field;
    };
    const Link links[] = {
        {'K', "A_KundenNr", dm.TabKunden, "K_Nr"},
        {'L', "A_LieferantNr", dm.TabLieferant, "K_Nr"},
        {'N', "A_NotdienstNr", dm.TabNotdienst, "ND_Nr"},
        {'O', "A_ObjektNr", dm.TabObjekt, "O_Nr"},
        {'P', "A_PersonalNr", dm.TabPersonal, "P_Nr"},
    };
    for (const Link& link : links) {
        if (link.letter != letter)
            continue;
        Table* address = dm.TabAdress;
        if (!address || !address->isActive() || address->isEmpty() || !link.table || !link.table->isActive())
            return;
        const Field* source = address->findField(QString::fromLatin1(link.addressField));
        // A missing or null link field counts as 0, and the locate then still runs, with 0.
        const int nr = source && !source->isNull() ? source->asInteger() : 0;
        link.table->locate(QString::fromLatin1(link.field), nr);
        return;
    }
}
