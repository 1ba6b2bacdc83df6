/*
 * Keeps users and groups in one in-memory list and answers from it who may log in and do what. The
 * list is replaced only after the rights file was read and decoded completely; the saving
 * functions change the list first and then write all of it back. Login copies a record into
 * CurrentUser, so a later edit reaches the right checks only through a new SetCurrentUser. The
 * editing functions do not take the lock themselves; that is left to the caller.
 */
#include "core/startup/Rights.h"

#include "core/base/Common.h"
#include "core/base/SmallFiles.h"
#include "core/base/Syslog.h"
#include "core/startup/Globals.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/db/values/Errors.h"

#include <QFile>
#include <QFileInfo>

TUserList UserList;
TUserRecord CurrentUser;

namespace
{

const QString noRightText = QStringLiteral("Sie haben keine Berechtigung für diese Funktion.");
const QString noCreateText = QStringLiteral("Sie haben keine Berechtigung zum Neuanlegen von Datensätzen.");
const QString noExportText = QStringLiteral("Sie haben keine Berechtigung zum Exportieren der Daten.");
const QString noDeleteText = QStringLiteral("Sie haben keine Berechtigung zum Löschen der Daten.");
const QString cannotUseText = QStringLiteral("Das Programm kann nicht benutzt werden!");

QString nameKey(const QString& name)
{
    return UpperText(name);
}

// Returns a position in UserList, not the user number of GetUserByIndex. The search starts behind
// the group slots, so a group of the same name is not found.
int findUser(const QString& name)
{
    if (name.isEmpty())
        return -1;
    const QString key = nameKey(name);
    for (int i = GroupSlotCount; i < UserList.size(); ++i) {
        if (nameKey(UserList[i].name) == key)
            return i;
    }
    return -1;
}

// Returns the zero-based position, one less than the slot number that GetGroupByIndex takes.
int findGroup(const QString& name)
{
    if (name.isEmpty())
        return -1;
    const QString key = nameKey(name);
    for (int i = 0; i < GroupSlotCount && i < UserList.size(); ++i) {
        if (!UserList[i].name.isEmpty() && nameKey(UserList[i].name) == key)
            return i;
    }
    return -1;
}

// A group is known by its position: the first slot gives 1, the third 1 << 2 = 4. A group moved to
// another slot would get other members.
quint32 slotBit(int index)
{
    return 1u << index;
}

// Reads and checks the file; errorText is the German message for the user.
bool readRightsFile(TUserList& list, QString& errorText)
{
    const QString path = RightsFileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = QStringLiteral("Es wurde keine Rechtedatei gefunden.\n") + cannotUseText;
        return false;
    }
    // A read error can leave the bytes incomplete, so file.error() is asked before anything is
    // decoded.
    const QByteArray bytes = file.readAll();
    // The worker reads what is wrong; where, the log tells whoever mends it.
    if (file.error() != QFileDevice::NoError) {
        WriteSyslog(QStringLiteral("Nicht lesbar: ") + DisplayPath(path));
        errorText = QStringLiteral("Die Rechtedatei kann nicht gelesen werden.\n") + cannotUseText;
        return false;
    }
    QString reason;
    // The reason completes the sentence begun with "Die Rechtedatei", so it has to be a phrase and
    // not a sentence of its own.
    if (!DecodeRightsFile(bytes, list, reason)) {
        WriteSyslog(QStringLiteral("Rechtedatei %1: %2").arg(DisplayPath(path), reason));
        errorText = QStringLiteral("Die Rechtedatei %1.\n").arg(reason) + cannotUseText;
        return false;
    }
    return true;
}

bool storableOrShow(const QString& name)
{
    QString error;
    if (IsStorableUserName(name, &error))
        return true;
    ShowErrorBox(error);
    return false;
}

} // namespace

int UserCount()
{
    return int(UserList.size());
}

// UserCount includes the group slots: 26 records give 26 - 24 - 1 = 1, the second user. qMax keeps
// an empty list at -1.
int LastUserIndex()
{
    return qMax(-1, UserCount() - GroupSlotCount - 1);
}

QString RightsFileName()
{
    return ProgramFolder + QLatin1String("Rights.dat");
}

QString RightsLockFileName()
{
    return ProgramFolder + QLatin1String("Rights.lck");
}

bool LoadRightsFile()
{
    // Cleared before reading, so even a failed load drops the former user's record, whereas
    // UserList then keeps its content.
    CurrentUser = TUserRecord();
    TUserList list;
    QString error;
    if (!readRightsFile(list, error)) {
        ShowErrorBox(error);
        return false;
    }
    UserList = list;
    return true;
}

bool SaveRightsFile(const QString& notSavedText)
{
    const QString path = RightsFileName();
    // The write protection set on the file itself is taken off at the worker's word; a drive or
    // folder that refuses the write is told as such.
    const QFileInfo info(path);
    if (info.exists() && !info.isSymLink() && !(info.permissions() & QFileDevice::WriteOwner)) {
        if (!AskYesNo(QStringLiteral("Die Rechtedatei ist schreibgeschützt.\nSchreibschutz entfernen?")))
            return false;
        QFile::setPermissions(path, info.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    }
    QString error;
    QString reason;
    try {
        // The list is encoded before WriteFileReplacing starts, so an exception from the encoding
        // leaves the file untouched and is reported below like a failed write.
        if (WriteFileReplacing(path, EncodeRightsFile(UserList), &error, &reason))
            return true;
    } catch (const std::exception& settingsMissing) {
        error = reason = QString::fromUtf8(settingsMissing.what());
    }
    // Where, the log tells whoever mends it; the worker reads what was not done and why.
    WriteSyslog(error);
    ShowErrorBox(notSavedText + QLatin1Char('\n') + reason);
    return false;
}

// After true the caller must call UnlockRightsFile on every path. After false it must not, because
// that removes the lock file whoever created it. CurrentUser is not refreshed by the reload.
bool LockRightsFile()
{
    QFile lock(RightsLockFileName());
    if (lock.exists()) {
        ShowErrorBox(QStringLiteral("Die Rechtedatei ist zur Zeit gesperrt!"));
        return false;
    }
    // NewOnly: of two users locking at the same moment only one succeeds.
    if (!lock.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        ShowErrorBox(lock.exists() ? QStringLiteral("Die Rechtedatei ist zur Zeit gesperrt!")
                                   : QStringLiteral("Die Rechtedatei kann nicht gesperrt werden!"));
        return false;
    }
    // The existence of the file is the lock, so it can be closed at once and needs no content.
    lock.close();
    // Another user may have saved since this program read the file; editing the old list would undo that.
    TUserList list;
    QString error;
    if (!readRightsFile(list, error)) {
        // Without this the failed read would leave the lock behind, since a caller that gets false
        // does not unlock.
        QFile::remove(RightsLockFileName());
        ShowErrorBox(error);
        return false;
    }
    UserList = list;
    return true;
}

void UnlockRightsFile()
{
    QFile::remove(RightsLockFileName());
}

bool IsRightsFileLocked()
{
    return QFile::exists(RightsLockFileName());
}

bool HasRight(TRightFunction function, quint8 bit)
{
    // The function number indexes the rights bytes directly, so the range test comes first. If bit
    // combines several rights, having one of them is enough.
    if (function < FirstRightFunction || function > LastRightFunction)
        return false;
    return (CurrentUser.rights[function] & bit) != 0;
}

bool CanView(TRightFunction function)
{
    return HasRight(function, RightView);
}

bool CanPrint(TRightFunction function)
{
    return HasRight(function, RightPrint);
}

bool CanChange(TRightFunction function)
{
    return HasRight(function, RightChange);
}

bool CanCreate(TRightFunction function)
{
    return HasRight(function, RightCreate);
}

bool CanExport(TRightFunction function)
{
    return HasRight(function, RightExport);
}

bool CanDelete(TRightFunction function)
{
    return HasRight(function, RightDelete);
}

bool CheckFunctionRight(TRightFunction function)
{
    if (CanView(function))
        return true;
    ShowNoticeBox(noRightText);
    return false;
}

bool CheckCreateRight(TRightFunction function)
{
    if (CanCreate(function))
        return true;
    ShowNoticeBox(noCreateText);
    return false;
}

bool CheckExportRight(TRightFunction function)
{
    if (CanExport(function))
        return true;
    ShowNoticeBox(noExportText);
    return false;
}

bool CheckDeleteRight(TRightFunction function)
{
    if (CanDelete(function))
        return true;
    ShowNoticeBox(noDeleteText);
    return false;
}

// Returning at all is the go-ahead, so the deletion belongs after this call and EAbort must be let
// through.
void ConfirmDelete(TRightFunction function)
{
    if (!CheckDeleteRight(function))
        throw EAbort();
    if (!AskYesNo(QStringLiteral("Möchten Sie den Datensatz löschen?")))
        throw EAbort();
}

QString RightsFunctionName(TRightFunction function)
{
    // The position is the function number minus one: 1 reads "Artikelverwaltung", 63 reads
    // names[62], "Ablage Bestellungen". An entry inserted in the middle would shift all later
    // names to the wrong right.
    static const char* const names[LastUsedRightFunction] = {
        "Artikelverwaltung",
        "Kundenverwaltung",
        "Kundenstatistik",
        "Offene Posten Kunden",
        "Dokumentenverw. Kunden",
        "Personalverwaltung",
        "Dokumentenverw. Personal",
        "Leistungsverwaltung",
        "Lieferantenverwaltung",
        "Objektverwaltung",
        "Dauerrechnungen",
        "Offene Posten Objekte",
        "Dokumentenverw. Objekte",
        "Tourenverwaltung",
        "Tageslistenverwaltung",
        "Tageslisten-Rückerfassung",
        "Tageslisten Monatsübersicht",
        "Tageslisten Materialerfassung",
        "Berichtsverwaltung",
        "Terminverwaltung",
        "Angebote",
        "Aufträge",
        "Lieferscheine",
        "Rechnungen",
        "Gutschriften",
        "Offene Posten AR",
        "Eingangsrechnungen",
        "Offene Posten ER",
        "Arbeitszeiterfassung",
        "Zeiterfassung Auswertungen",
        "Zeiterfassung Rückrechnung",
        "Zeiterfassung extern (Chipdrive)",
        "Einstellungen-Menü",
        "Firmendaten",
        "Dokumenten-Gruppen",
        "Kostenarten",
        "Zeitarten",
        "Kostenauswertung",
        "Kostenverteilung",
        "Datenablage-Menü",
        "Ablage Rechnungen",
        "Ablage Gutschriften",
        "Ablage Angebote",
        "Ablage Aufträge",
        "Ablage Lieferscheine",
        "Ablage Berichte",
        "Ablage Eingangsrechnungen",
        "Datensicherungs-Menü",
        "Sicherungspfade einstellen",
        "FTP-Zugang einrichten",
        "Daten-Restauration",
        "Daten-Reorganisation",
        "Datenbank-Restrukturierung",
        "Import-Export-Menü",
        "Mandanten-Menü",
        "Sonstiges-Menü",
        "Bestell-Verwaltung",
        "Preisanfrage",
        "Inventur",
        "Bestandskorrektur",
        "Layout-Editor",
        "Adressen-Verwaltung",
        "Ablage Bestellungen",
    };
    if (function < FirstRightFunction || function > LastUsedRightFunction)
        return QString();
    return QString::fromUtf8(names[function - 1]);
}

bool SetCurrentUser(const QString& name)
{
    const int index = findUser(name);
    if (index < 0)
        return false;
    CurrentUser = UserList[index];
    return true;
}

TUserRecord GetCurrentUserRecord()
{
    return CurrentUser;
}

QString GetCurrentUserName()
{
    return CurrentUser.name;
}

char GetCurrentUserLevel()
{
    return CurrentUser.level;
}

bool IsPlainUser()
{
    return CurrentUser.level == UserLevelUser;
}

bool IsMasterUser()
{
    return CurrentUser.level == UserLevelMaster;
}

bool CheckUserPassword(const QString& name, const QString& password)
{
    QByteArray stored;
    // A record without a hash lets nobody in.
    return FindUserPassword(name, stored) && !stored.isEmpty() && VerifyPassword(password, stored);
}

// The password is checked first, so a failed login leaves CurrentUser unchanged.
bool LoginUser(const QString& name, const QString& password)
{
    return CheckUserPassword(name, password) && SetCurrentUser(name);
}

bool FindUserPassword(const QString& name, QByteArray& passwordHash)
{
    const int index = findUser(name);
    if (index < 0)
        return false;
    passwordHash = UserList[index].password;
    return true;
}

bool GetUserByName(const QString& name, TUserRecord& record)
{
    const int index = findUser(name);
    if (index < 0)
        return false;
    record = UserList[index];
    return true;
}

bool GetUserByIndex(int index, TUserRecord& record)
{
    if (index < 0 || index > LastUserIndex() || index > MaxUserIndex)
        return false;
    record = UserList[GroupSlotCount + index];
    return true;
}

// The record is found by its own name, so only the letter case of a name can change here. Groups,
// level and rights are taken over as given; kind is forced.
bool UpdateUserInMemory(const TUserRecord& record)
{
    const int index = findUser(record.name);
    if (index < 0 || record.password.size() > MaxPasswordHashLength)
        return false;
    UserList[index] = record;
    UserList[index].kind = UserKindUser;
    return true;
}

bool UpdateUserAndSave(const TUserRecord& record)
{
    return UpdateUserInMemory(record) && SaveRightsFile();
}

bool AddUser(const TUserRecord& record, char level)
{
    // With fewer records than group slots the append would land in a group slot.
    if (UserList.size() < GroupSlotCount)
        return false;
    if (!storableOrShow(record.name))
        return false;
    if (findUser(record.name) >= 0) {
        ShowErrorBox(QStringLiteral("Ein Benutzer mit dem Namen %1 existiert bereits.").arg(record.name));
        return false;
    }
    if (record.password.size() > MaxPasswordHashLength
        || !(level == UserLevelUser || level == UserLevelSubmaster || level == UserLevelMaster))
        return false;
    TUserRecord user = record;
    user.kind = UserKindUser;
    // Membership starts empty, but the rights bytes in the record are kept as passed.
    user.groups = 0;
    user.level = level;
    UserList.append(user);
    if (SaveRightsFile())
        return true;
    UserList.removeLast();
    return false;
}

bool DeleteUser(const QString& name)
{
    const int index = findUser(name);
    if (index < 0)
        return false;
    // Later users move up by one, so positions and user indexes from before the call no longer
    // fit; the group slots keep their places.
    UserList.removeAt(index);
    return SaveRightsFile();
}

void SetRecordPassword(TUserRecord& record, const QString& password)
{
    record.password = HashUserPassword(password);
}

bool SetUserPassword(const QString& name, const QString& password)
{
    const int index = findUser(name);
    if (index < 0)
        return false;
    const TUserRecord before = UserList[index];
    SetRecordPassword(UserList[index], password);
    if (SaveRightsFile(QStringLiteral("Das Passwort wurde nicht geändert.")))
        return true;
    // Not kept in memory either: the next save of another change would store it unseen.
    UserList[index] = before;
    return false;
}

bool SetUserPasswordAndLogin(const QString& name, const QString& password)
{
    if (!SetUserPassword(name, password))
        return false;
    // Refreshes CurrentUser with the new hash, and only once that is saved.
    SetCurrentUser(name);
    return true;
}

bool GetGroupByIndex(int slot, TUserRecord& record)
{
    // Slot 24 reads UserList[23]. An empty slot also returns true; the caller recognises it by the
    // empty name.
    if (slot < 1 || slot > GroupSlotCount || slot > UserList.size())
        return false;
    record = UserList[slot - 1];
    return true;
}

bool GetGroupByName(const QString& name, TUserRecord& record)
{
    const int index = findGroup(name);
    if (index < 0)
        return false;
    record = UserList[index];
    return true;
}

bool UpdateGroupAndSave(const TUserRecord& record)
{
    const int index = findGroup(record.name);
    if (index < 0)
        return false;
    TUserRecord& stored = UserList[index];
    stored = record;
    // Kind, slot bit and password do not come from the caller's record: the bit must match the
    // slot, and a group keeps no password.
    stored.kind = UserKindGroup;
    stored.groups = slotBit(index);
    stored.password.clear();
    return SaveRightsFile();
}

bool AddGroup(const TUserRecord& record)
{
    if (!storableOrShow(record.name))
        return false;
    if (findGroup(record.name) >= 0) {
        ShowErrorBox(QStringLiteral("Eine Gruppe mit dem Namen %1 existiert bereits.").arg(record.name));
        return false;
    }
    // The first empty slot is taken, also that of a deleted group, whose bit DeleteGroup has
    // cleared in the users. With all slots taken the result is false without a box.
    for (int i = 0; i < GroupSlotCount && i < UserList.size(); ++i) {
        if (!UserList[i].name.isEmpty())
            continue;
        TUserRecord group = record;
        group.kind = UserKindGroup;
        group.groups = slotBit(i);
        group.password.clear();
        UserList[i] = group;
        return SaveRightsFile();
    }
    return false;
}

bool DeleteGroup(const QString& name)
{
    const int index = findGroup(name);
    if (index < 0)
        return false;
    // Copied before the slot is emptied, because RemoveGroupFromUsers still needs the group's bit
    // and rights.
    const TUserRecord group = UserList[index];
    // Emptied, not removed: removing would shift the later groups to other bits and move the first
    // user into a group slot.
    UserList[index] = TUserRecord();
    RemoveGroupFromUsers(group);
    return SaveRightsFile();
}

bool HasFreeGroupSlot()
{
    for (int i = 0; i < GroupSlotCount && i < UserList.size(); ++i) {
        if (UserList[i].name.isEmpty())
            return true;
    }
    return false;
}

void AddGroupRights(TUserRecord& user, const TUserRecord& group)
{
    for (int f = FirstRightFunction; f <= LastRightFunction; ++f)
        user.rights[f] |= group.rights[f];
}

void RemoveGroupRights(TUserRecord& user, const TUserRecord& group)
{
    // The complement is computed as int and the cast brings it back to eight bits. User 7 without
    // group 3 gives 7 & 0xFC = 4.
    for (int f = FirstRightFunction; f <= LastRightFunction; ++f)
        user.rights[f] &= quint8(~group.rights[f]);
}

void MaskRights(TRightsBytes& rights, const TUserRecord& record)
{
    for (int f = FirstRightFunction; f <= LastRightFunction; ++f)
        rights[f] &= record.rights[f];
}

// Example: a byte is 7 from groups with 3 and 6; removing 3 leaves 4, adding 6 gives 6, so the
// shared bit 2 comes back. A removed group's bit must already be gone from user.groups, or its
// rights are added again. The bytes do not separate a user's own rights from merged ones, so a bit
// of the removed group survives only if another group gives it.
void RecalcUserRights(TUserRecord& user, const TUserRecord& group)
{
    RemoveGroupRights(user, group);
    for (int i = 0; i < GroupSlotCount && i < UserList.size(); ++i) {
        if (user.groups & slotBit(i))
            AddGroupRights(user, UserList[i]);
    }
}

void RemoveGroupFromUsers(const TUserRecord& group)
{
    for (int i = GroupSlotCount; i < UserList.size(); ++i) {
        TUserRecord& user = UserList[i];
        // Users outside the group are skipped; recalculating them would strip rights they have
        // from elsewhere.
        if ((user.groups & group.groups) == 0)
            continue;
        // The bit goes first, since RecalcUserRights adds the rights of the groups still marked
        // here.
        user.groups &= ~group.groups;
        RecalcUserRights(user, group);
    }
}
