#pragma once

#include "core/startup/UserRecord.h"

#include <QString>

// The writes of the rights editors. The editors run while this program holds Rights.lck; still,
// each write first reads the file again, so that what another workstation saved while the editor
// was open is kept, then applies its one change to the fresh list and saves. All return false
// with the error shown, and then write nothing.

// Reads Rights.dat into UserList; the logged-in user stays as he is.
bool ReReadRightsFile();

// The user's rights and groups as edited; name, level and password as the file has them now.
bool SaveUserRights(const TUserRecord& edited);
// The group's rights as edited.
bool SaveGroupRights(const TUserRecord& edited);
bool AddUserToRightsFile(const TUserRecord& user, char level);
bool DeleteUserFromRightsFile(const QString& name);
bool SetPasswordInRightsFile(const QString& name, const QString& password);
bool AddGroupToRightsFile(const TUserRecord& group);
bool DeleteGroupFromRightsFile(const QString& name);
