#pragma once

#include "core/startup/UserRecord.h"

// The editing rules of the user and group rights editors, on records in memory. Columns 1 to 6 of
// a rights grid stand for the bits view, print, change, create, export and delete.

quint8 RightBitOfColumn(int column);

// User administration: a set bit is cleared (clearing "view" clears the whole function); an unset
// bit is given and then every right the editor lacks is taken from the user; when the bit
// survived, "create" and "delete" also give "change", and every bit but "view" gives "view",
// each limited by the editor in the same way.
void ClickUserRight(TUserRecord& user, const TUserRecord& editor, TRightFunction function, int column);

// Group administration: a set bit is cleared alone; an unset bit is given with "change" for
// "create" and "delete" and with "view" for every bit but "view". Not limited by the editor.
void ClickGroupRight(TUserRecord& group, TRightFunction function, int column);

// A click on the user's membership of a group (slot 1 to 24): a member leaves it and his rights
// are recomputed from the groups he keeps; otherwise he joins only when the group, limited by the
// editor, adds a right he lacks. Afterwards the user's rights are limited by the editor.
// True when he joined or left.
bool ClickUserGroup(TUserRecord& user, const TUserRecord& editor, const TUserRecord& group, int slot);

bool IsGroupMember(const TUserRecord& user, int slot);
