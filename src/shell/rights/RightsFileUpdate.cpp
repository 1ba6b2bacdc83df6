/*
 * Carries the changes made in the rights editors into the rights file. Each write first replaces
 * UserList with what the file holds, then changes one record and saves. Edited rights are not
 * written as a whole record: the current one is looked up by name and takes over just the edited
 * fields.
 */
#include "shell/rights/RightsFileUpdate.h"

#include "core/base/Common.h"
#include "core/base/SmallFiles.h"
#include "core/startup/Rights.h"

#include <QFile>

namespace
{

// The slots that hold a group now; a user keeps no membership of a group deleted meanwhile.
quint32 usedGroupSlots()
{
    quint32 used = 0;
    for (int slot = 1; slot <= GroupSlotCount; ++slot) {
        TUserRecord group;
        // Groups in slots 1 and 3 give 1 + 4 = 5; a slot with an empty name counts as free.
        if (GetGroupByIndex(slot, group) && !group.name.isEmpty())
            used |= 1u << (slot - 1);
    }
    return used;
}

} // namespace

bool ReReadRightsFile()
{
    const QString path = RightsFileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorBox(FileNotReadableText(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    TUserList list;
    QString reason;
    // The file is decoded into a local list, so UserList stays as it was on failure. After a read
    // error decoding is skipped and reason stays empty, which selects the general text below.
    if (file.error() != QFileDevice::NoError || !DecodeRightsFile(bytes, list, reason)) {
        ShowErrorBox(reason.isEmpty()
                ? FileNotReadableText(path)
                : QStringLiteral("Die Rechtedatei\n%1\n%2.").arg(DisplayPath(path), reason));
        return false;
    }
    UserList = list;
    return true;
}

bool SaveUserRights(const TUserRecord& edited)
{
    if (!ReReadRightsFile())
        return false;
    TUserRecord fresh;
    // The name is the key: a user deleted meanwhile is reported and not created again.
    if (!GetUserByName(edited.name, fresh)) {
        ShowErrorBox(QStringLiteral("Der Benutzer %1 ist nicht mehr in der Rechtedatei.").arg(edited.name));
        return false;
    }
    fresh.rights = edited.rights;
    // Edited memberships 7 with used slots 5 are stored as 5.
    fresh.groups = edited.groups & usedGroupSlots();
    return UpdateUserAndSave(fresh);
}

bool SaveGroupRights(const TUserRecord& edited)
{
    if (!ReReadRightsFile())
        return false;
    TUserRecord fresh;
    // The empty name is refused before the lookup, which could otherwise match a free slot.
    if (edited.name.isEmpty() || !GetGroupByName(edited.name, fresh)) {
        ShowErrorBox(QStringLiteral("Die Gruppe %1 ist nicht mehr in der Rechtedatei.").arg(edited.name));
        return false;
    }
    fresh.rights = edited.rights;
    return UpdateGroupAndSave(fresh);
}

bool AddUserToRightsFile(const TUserRecord& user, char level)
{
    // && stops after a failed read, so no change is applied to an outdated list; the functions
    // below rely on the same order.
    return ReReadRightsFile() && AddUser(user, level);
}

bool DeleteUserFromRightsFile(const QString& name)
{
    return ReReadRightsFile() && DeleteUser(name);
}

bool SetPasswordInRightsFile(const QString& name, const QString& password)
{
    return ReReadRightsFile() && SetUserPassword(name, password);
}

bool AddGroupToRightsFile(const TUserRecord& group)
{
    return ReReadRightsFile() && AddGroup(group);
}

bool DeleteGroupFromRightsFile(const QString& name)
{
    return ReReadRightsFile() && DeleteGroup(name);
}
