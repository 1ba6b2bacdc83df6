/*
 * Carries address fields into the linked master tables, either into a new row or into the rows an
 * address already points to. A table of role data supplies prefix, right, number field, link field
 * and target table, and both ways end in the same field-by-field copy. Creating a row starts with
 * the right check, while passing on changes walks the roles in order and locates each linked row
 * before updating it.
 */
#include "masterdata/partners/AdressRoleCopy.h"

#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <array>

namespace
{

// Indexed directly by the enum value, so the rows must keep the order of AdressRole: Personal is 2
// and finds the row with "P". Kunde and Lieferant share the prefix "K", so the K_ renamings apply
// to both.
const std::array<AdressRoleInfo, 5> kAdressRoleInfos = {{
    {AdressRole::Kunde, "K", 2, "K_Nr", "A_KundenNr", &TDataModule1::TabKunden},
    {AdressRole::Objekt, "O", 10, "O_Nr", "A_ObjektNr", &TDataModule1::TabObjekt},
    {AdressRole::Personal, "P", 6, "P_Nr", "A_PersonalNr", &TDataModule1::TabPersonal},
    {AdressRole::Lieferant, "K", 9, "K_Nr", "A_LieferantNr", &TDataModule1::TabLieferant},
    {AdressRole::Notdienst, "ND", 33, "ND_Nr", "A_NotdienstNr", &TDataModule1::TabNotdienst},
}};

// Each ending is joined to "A" for the source and to the role prefix for the target: "_Handy"
// reads A_Handy and, for "K", writes K_Tel2 after the renaming.
const std::array<const char*, 12> kAdressCopySuffixes = {"_Match", "_Name1", "_Name2", "_Name3", "_Strasse",
    "_Plz", "_Ort", "_Telefon", "_Handy", "_Fax", "_Email", "_WebSite"};

const Table& AdressSource(const Table* adress)
{
    if (adress)
        return *adress;
    if (!DataModule1 || !DataModule1->TabAdress)
        throw EDatabaseError(QStringLiteral("Die Adressen sind nicht geöffnet."));
    return *DataModule1->TabAdress;
}

} // namespace

const AdressRoleInfo& AdressRoleOf(AdressRole role)
{
    return kAdressRoleInfos[static_cast<std::size_t>(role)];
}

const AdressRoleInfo* AdressRoles(int& count)
{
    count = int(kAdressRoleInfos.size());
    return kAdressRoleInfos.data();
}

void RenameRoleField(QString& fieldName)
{
    const QString upper = fieldName.toUpper();
    if (upper == QLatin1String("K_TELEFON"))
        fieldName = QStringLiteral("K_Tel1");
    else if (upper == QLatin1String("K_HANDY"))
        fieldName = QStringLiteral("K_Tel2");
    else if (upper == QLatin1String("P_NAME3"))
        fieldName = QStringLiteral("P_Vorname");
}

void CopyAdressToRole(Table& table, const QString& prefix, const Table* adress)
{
    const Table& source = AdressSource(adress);
    for (const char* suffix : kAdressCopySuffixes) {
        const Field* from = source.findField(QLatin1String("A") + QLatin1String(suffix));
        QString target = prefix + QLatin1String(suffix);
        RenameRoleField(target);
        Field* to = table.findField(target);
        if (!from || !to)
            continue;
        try {
            to->setAsString(from->asString());
        } catch (const EDatabaseError&) {
            // One field the target refuses does not stop the others.
        }
    }
}

bool AppendRoleFromAdress(
    Table& table, const QString& prefix, TRightFunction createRight, const Table* adress)
{
    if (!CheckCreateRight(createRight))
        return false;
    table.append();
    try {
        CopyAdressToRole(table, prefix, adress);
        table.post();
    } catch (const EDatabaseError&) {
        // The row stays in insert state, shown in its window for the user to mend.
    } catch (const EAbort&) {
    }
    // True only says that a row was begun; it comes back as well when the copy or the post failed.
    return true;
}

bool CreateRoleFromAdress(AdressRole role)
{
    const AdressRoleInfo& info = AdressRoleOf(role);
    Table* table = DataModule1 ? DataModule1->*info.table : nullptr;
    if (!table)
        throw EDatabaseError(QStringLiteral("Die Tabelle ist nicht geöffnet."));
    return AppendRoleFromAdress(*table, QLatin1String(info.prefix), info.createRight);
}

void UpdateRoleFromAdress(Table& table, const QString& prefix, const Table* adress)
{
    try {
        EnsureEditState(&table);
        CopyAdressToRole(table, prefix, adress);
        table.post();
    } catch (const EDatabaseError&) {
        // Only an open edit is cancelled; if the table never reached edit state, there is nothing
        // to take back.
        if (table.state() == dsEdit)
            table.cancel();
    } catch (const EAbort&) {
        if (table.state() == dsEdit)
            table.cancel();
    }
}

void PassAdressChanges()
{
    // This call comes first because it throws when the data module or its address table is
    // missing; the loop below uses DataModule1 without a test.
    const Table& adress = AdressSource(nullptr);
    for (const AdressRoleInfo& info : kAdressRoleInfos) {
        // 0 means no link, and an empty link field yields it too, so that role is passed over.
        const int nr = FieldAsIntDef(&adress, QLatin1String(info.linkField), 0);
        Table* table = DataModule1->*info.table;
        if (nr == 0 || !table || !table->isActive())
            continue;
        if (table->locate(QLatin1String(info.numberField), nr))
            UpdateRoleFromAdress(*table, QLatin1String(info.prefix), &adress);
    }
}
