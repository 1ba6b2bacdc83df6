#pragma once

#include "core/startup/UserRecord.h"

#include <QByteArray>
#include <QString>

// Users, groups and their rights: the rights file Rights.dat in the program folder, its lock file
// Rights.lck, the logged-in user and the right checks. Passwords are kept only as salted hashes.

// The whole file in file order: group slots 1 to 24, then the users.
extern TUserList UserList;
// The logged-in user's record as it was at the login; the right checks read only this copy.
extern TUserRecord CurrentUser;

int UserCount();
// Index of the last user, counted from the first user record; -1 without users.
int LastUserIndex();

QString RightsFileName();
QString RightsLockFileName();

// File and lock.
// Reads the file; on failure shows the German error and returns false (the program cannot be used).
bool LoadRightsFile();
// Writes UserList in one step (a failed write leaves the old file); false with an error box that
// says notSavedText and why. A file whose write protection the worker keeps is not written, silently.
bool SaveRightsFile(const QString& notSavedText = QStringLiteral("Die Änderung wurde nicht gespeichert."));
// Creates Rights.lck and reads the file again, so edits start from what other users saved.
bool LockRightsFile();
void UnlockRightsFile();
bool IsRightsFileLocked();

// Right checks on CurrentUser.
bool HasRight(TRightFunction function, quint8 bit);
bool CanView(TRightFunction function);
bool CanPrint(TRightFunction function);
bool CanChange(TRightFunction function);
bool CanCreate(TRightFunction function);
bool CanExport(TRightFunction function);
bool CanDelete(TRightFunction function);
// These show a notice box when the right is missing.
bool CheckFunctionRight(TRightFunction function);
bool CheckCreateRight(TRightFunction function);
bool CheckExportRight(TRightFunction function);
bool CheckDeleteRight(TRightFunction function);
// The delete right, then "Möchten Sie den Datensatz löschen?"; throws EAbort on a missing right or No.
void ConfirmDelete(TRightFunction function);

// The display name of a function number; empty outside 1 to 63.
QString RightsFunctionName(TRightFunction function);

// Current user.
bool SetCurrentUser(const QString& name);
TUserRecord GetCurrentUserRecord();
QString GetCurrentUserName();
char GetCurrentUserLevel();
bool IsPlainUser();
bool IsMasterUser();

// Login: the user exists (name in any letter case) and the password matches exactly.
bool CheckUserPassword(const QString& name, const QString& password);
// CheckUserPassword, then SetCurrentUser.
bool LoginUser(const QString& name, const QString& password);

// Users (names compared in upper case; only user records are searched).
bool FindUserPassword(const QString& name, QByteArray& passwordHash);
bool GetUserByName(const QString& name, TUserRecord& record);
// Index 0 .. LastUserIndex, at most MaxUserIndex: the user lists serve up to 256 users.
constexpr int MaxUserIndex = 255;
bool GetUserByIndex(int index, TUserRecord& record);
bool UpdateUserAndSave(const TUserRecord& record);
bool UpdateUserInMemory(const TUserRecord& record);
// Appends the record as a user of the given level without groups and saves; a name that is taken or
// cannot be stored is refused with an error box. A failed save takes the record back.
bool AddUser(const TUserRecord& record, char level);
bool DeleteUser(const QString& name);
// Stores the password's salted hash (any length) and saves.
bool SetUserPassword(const QString& name, const QString& password);
bool SetUserPasswordAndLogin(const QString& name, const QString& password);
// The record's password hash for a new password, for records built before AddUser.
void SetRecordPassword(TUserRecord& record, const QString& password);

// Groups (slots 1 to 24; names compared in upper case).
bool GetGroupByIndex(int slot, TUserRecord& record);
bool GetGroupByName(const QString& name, TUserRecord& record);
bool UpdateGroupAndSave(const TUserRecord& record);
bool AddGroup(const TUserRecord& record);
bool DeleteGroup(const QString& name);
bool HasFreeGroupSlot();

// Rights arithmetic on the rights bytes.
void AddGroupRights(TUserRecord& user, const TUserRecord& group);
void RemoveGroupRights(TUserRecord& user, const TUserRecord& group);
void MaskRights(TRightsBytes& rights, const TUserRecord& record);
// Takes the group's rights away, then adds those of every group the user still belongs to.
void RecalcUserRights(TUserRecord& user, const TUserRecord& group);
// Takes the group away from every user in UserList (not saved).
void RemoveGroupFromUsers(const TUserRecord& group);
