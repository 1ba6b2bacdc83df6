/*
 * Applies one click in a rights or membership grid to a record in memory; saving is left to the
 * caller. Rights are one byte of bits per function, memberships one bit per group slot in a single
 * number. Changes to a user pass through MaskRights() with the editor's record, while changes to a
 * group do not.
 */
#include "shell/rights/RightsEditRules.h"

#include "core/startup/Rights.h"

namespace
{

quint32 slotBit(int slot)
{
    // Slots count from 1: slot 1 gives bit 0 and slot 24 gives 1u << 23. The range must be checked
    // before the call, as slot 0 would shift by -1.
    return 1u << (slot - 1);
}

bool validCell(TRightFunction function, int column)
{
    return function >= FirstRightFunction && function <= LastRightFunction && column >= 1 && column <= 6;
}

// Gives a bit and takes away what the editor lacks; true when the bit is there afterwards.
bool giveLimited(TUserRecord& user, const TUserRecord& editor, TRightFunction function, quint8 bit)
{
    user.rights[function] |= bit;
    MaskRights(user.rights, editor);
    return (user.rights[function] & bit) != 0;
}

} // namespace

quint8 RightBitOfColumn(int column)
{
    // Column 3 gives 1u << 2 = 4; a column outside 1 to 6 gives 0, which matches no right.
    return column >= 1 && column <= 6 ? quint8(1u << (column - 1)) : 0;
}

void ClickUserRight(TUserRecord& user, const TUserRecord& editor, TRightFunction function, int column)
{
    if (!validCell(function, column))
        return;
    const quint8 bit = RightBitOfColumn(column);
    if (user.rights[function] & bit) {
        // Clearing column 1 on a byte of 7 leaves 0, while clearing column 2 leaves 5.
        user.rights[function] &= quint8(~(column == 1 ? AllRightBits : bit));
        return;
    }
    // The clicked bit has to survive before the implied ones are given; otherwise a refused
    // "create" would still leave "change" and "view" behind.
    if (!giveLimited(user, editor, function, bit))
        return;
    if (bit == RightCreate || bit == RightDelete)
        giveLimited(user, editor, function, RightChange);
    if (bit != RightView)
        giveLimited(user, editor, function, RightView);
}

void ClickGroupRight(TUserRecord& group, TRightFunction function, int column)
{
    if (!validCell(function, column))
        return;
    const quint8 bit = RightBitOfColumn(column);
    if (group.rights[function] & bit) {
        group.rights[function] &= quint8(~bit);
        return;
    }
    group.rights[function] |= bit;
    if (bit == RightCreate || bit == RightDelete)
        group.rights[function] |= RightChange;
    if (bit != RightView)
        group.rights[function] |= RightView;
}

bool IsGroupMember(const TUserRecord& user, int slot)
{
    return slot >= 1 && slot <= GroupSlotCount && (user.groups & slotBit(slot)) != 0;
}

bool ClickUserGroup(TUserRecord& user, const TUserRecord& editor, const TUserRecord& group, int slot)
{
    if (slot < 1 || slot > GroupSlotCount || group.name.trimmed().isEmpty())
        return false;
    bool changed = false;
    if (IsGroupMember(user, slot)) {
        user.groups &= ~slotBit(slot);
        RecalcUserRights(user, group);
        changed = true;
    } else {
        // The limit is applied to a copy, so the caller's group keeps its full rights. Comparing
        // with the rights before then shows whether joining adds anything; if not, the membership
        // bit stays unset.
        TUserRecord limited = group;
        MaskRights(limited.rights, editor);
        const TRightsBytes before = user.rights;
        AddGroupRights(user, limited);
        if (user.rights != before) {
            user.groups |= slotBit(slot);
            changed = true;
        }
    }
    MaskRights(user.rights, editor);
    return changed;
}
