/*
 * Exercises the rights file, the in-memory UserList behind it, and the login and right checks that
 * build on both. The file is a row of 144-byte records: 24 group slots first, then the users.
 * Loading fills UserList, while the add, update, delete and password calls change the list and
 * save it at once. A login copies the user's record, and the right checks read that copy. Many
 * tests reload the file before checking, so that they see what was stored and not just what is in
 * memory.
 */
#include "core/startup/Rights.h"

#include "ProgramFolderFixture.h"
#include "core/startup/RightsInit.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/db/values/Errors.h"
#include "support/StdText.h"

#include <QDir>
#include <QRandomGenerator>

namespace
{

// Builds a record from a name and pairs of function number and right bits. The number is used
// directly as the index, so function 1 is rights[1]. Tests use it for users as well, since level,
// kind and password are filled in later.
TUserRecord group(const char* name, std::initializer_list<std::pair<int, quint8>> rights)
{
    TUserRecord record;
    record.name = QString::fromUtf8(name);
    for (const auto& [function, bits] : rights)
        record.rights[function] = bits;
    return record;
}

// Starts each test with a loaded rights file that holds empty group slots and one master, Chef
// with the password geheim. UserList, CurrentUser and the password cost are global, so they are
// reset on both sides of a test.
class RightsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        // Must come first: the rights file is created in the ProgramFolder that the base class
        // sets.
        ProgramFolderTest::SetUp();
        // Applies to all hashes made from here on, including the master's below; 0 brings back the
        // default.
        SetPasswordCostForTests(10);
        UserList.clear();
        CurrentUser = TUserRecord();
        QString message;
        ASSERT_TRUE(InitRightsFile(ProgramFolder, "Chef", "geheim", &message)) << Str(message);
        // InitRightsFile is followed by a load because the tests work on UserList, which was
        // cleared above.
        ASSERT_TRUE(LoadRightsFile());
    }
    void TearDown() override
    {
        UserList.clear();
        CurrentUser = TUserRecord();
        SetPasswordCostForTests(0);
        // Runs last, so the program folder is still in place while the rights state is cleared.
        ProgramFolderTest::TearDown();
    }
    // Adds a user with the given direct rights and password.
    void addUser(const char* name, const QString& password, char level = UserLevelUser,
        std::initializer_list<std::pair<int, quint8>> rights = {})
    {
        TUserRecord user = group(name, rights);
        // The hash has to be in the record before AddUser, which writes the file straight away.
        SetRecordPassword(user, password);
        ASSERT_TRUE(AddUser(user, level));
    }
    TUserRecord user(const char* name)
    {
        TUserRecord record;
        // An unknown name marks the test as failed but does not stop it; the caller then gets a
        // record without useful content.
        EXPECT_TRUE(GetUserByName(name, record)) << name;
        return record;
    }
    QByteArray fileBytes() { return readAll(RightsFileName()); }
};

TEST_F(RightsTest, InitWritesGroupSlotsAndOneMaster)
{
    // 24 group slots and one user make 25 records, 3600 bytes.
    EXPECT_EQ(fileBytes().size(), 25 * 144);
    EXPECT_EQ(UserCount(), 25);
    // User indexes start at 0 after the group slots, so a single user gives 0 and no user gives
    // -1.
    EXPECT_EQ(LastUserIndex(), 0);
    // Group slots count from 1, unlike user indexes.
    for (int slot = 1; slot <= 24; ++slot) {
        TUserRecord record;
        ASSERT_TRUE(GetGroupByIndex(slot, record));
        EXPECT_TRUE(record.name.isEmpty());
    }
    const TUserRecord master = user("Chef");
    EXPECT_EQ(master.level, UserLevelMaster);
    EXPECT_EQ(master.groups, 0u);
    // The master's rights are stored bits like everyone else's, set for functions 1 to 63.
    for (int f = 1; f <= 63; ++f)
        EXPECT_EQ(master.rights[f], AllRightBits) << f;
    EXPECT_TRUE(CheckUserPassword("Chef", "geheim"));
}

TEST_F(RightsTest, InitNeverOverwritesAndRefusesBadInput)
{
    const QByteArray before = fileBytes();
    QString message;
    // An existing file is refused whatever the name and password, and its bytes stay the same.
    EXPECT_FALSE(InitRightsFile(ProgramFolder, "Anderer", "pw", &message));
    EXPECT_TRUE(message.contains("existiert bereits")) << Str(message);
    EXPECT_EQ(fileBytes(), before);

    TempDir other;
    struct Case {
        QString name;
        QString password;
        const char* says;
    };
    // Each case breaks one rule: empty name, empty password, 41 characters where 40 are allowed,
    // and a character that cannot be used in a name. No file may be left behind by a refused call.
    for (const Case& c : {Case{"", "pw", "leer"}, Case{"Chef", "", "Passwort"},
             Case{QString(41, 'x'), "pw", "40 Zeichen"}, Case{QString::fromUtf8("Chef€"), "pw", "Zeichen"}}) {
        EXPECT_FALSE(InitRightsFile(other.path(), c.name, c.password, &message));
        EXPECT_TRUE(message.contains(c.says)) << Str(message);
        EXPECT_FALSE(QFile::exists(other.file("Rights.dat")));
    }
}

TEST_F(RightsTest, InstalledMasterUsesTheProgramsHashCost)
{
    // Cancels the test cost from SetUp so that the default applies.
    SetPasswordCostForTests(0);
    // InitRightsFile refuses to replace an existing file, so the one from SetUp has to go first.
    QFile::remove(RightsFileName());
    ASSERT_TRUE(InitRightsFile(ProgramFolder, "Chef", "Start-Passwort"));
    ASSERT_TRUE(LoadRightsFile());
    // The second byte of the stored password holds the cost it was hashed with.
    EXPECT_EQ(int(user("Chef").password.at(1)), DefaultPasswordCost);
    EXPECT_TRUE(LoginUser("Chef", "Start-Passwort"));
}

TEST_F(RightsTest, LoginNameInAnyCasePasswordExactly)
{
    // The text has 58 characters and is filled up with two # signs to 60. The cases below drop
    // just the last one, which shows that the whole length counts.
    const QString longPassword
        = QString::fromUtf8("Ein sehr langes Passwort mit Umlauten äöü und 60 Zeichen!!")
              .leftJustified(60, '#');
    addUser("Meier", longPassword);
    // Reloading makes the checks run against the record as it came back from the file.
    ASSERT_TRUE(LoadRightsFile());
    struct Case {
        const char* name;
        QString password;
        bool allowed;
    };
    const Case cases[] = {
        {"chef", "geheim", true},
        {"CHEF", "geheim", true},
        {"Chef", "Geheim", false},
        {"Chef", "geheim ", false},
        {"Chef", "", false},
        {"Niemand", "geheim", false},
        {"", "", false},
        {"meier", longPassword, true},
        {"Meier", longPassword.left(16), false},
        {"Meier", longPassword.left(59), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckUserPassword(c.name, c.password), c.allowed) << c.name << " / " << Str(c.password);

    EXPECT_TRUE(LoginUser("cHEF", "geheim"));
    // The name is reported as stored, not as typed at the login.
    EXPECT_EQ(Str(GetCurrentUserName()), "Chef");
    EXPECT_TRUE(IsMasterUser());
    EXPECT_FALSE(IsPlainUser());
}

TEST_F(RightsTest, PasswordsAreStoredAsSaltedHashes)
{
    const QString password = QStringLiteral("Kennwort-1234567890-abcdefghij");
    addUser("Meier", password);
    addUser("Weber", password);
    const TUserRecord meier = user("Meier");
    EXPECT_FALSE(meier.password.contains(password.toUtf8()));
    // Equal passwords must not give equal bytes, or the file would show who shares one.
    EXPECT_NE(meier.password, user("Weber").password) << "salted";
    EXPECT_FALSE(fileBytes().contains(password.toUtf8()));
    EXPECT_FALSE(fileBytes().contains("Kennwort"));

    // Finds the user in any case, saves the new password and logs the user in, in one call.
    ASSERT_TRUE(SetUserPasswordAndLogin("meier", QString(200, 'z')));
    EXPECT_EQ(Str(GetCurrentUserName()), "Meier");
    ASSERT_TRUE(LoadRightsFile());
    EXPECT_TRUE(CheckUserPassword("Meier", QString(200, 'z')));
    EXPECT_FALSE(CheckUserPassword("Meier", password));
    EXPECT_FALSE(SetUserPassword("Niemand", "x"));
}

TEST_F(RightsTest, GroupSlotsOnlyMeansNobodyLogsIn)
{
    // Leaves only the 24 group slots, which is still a valid file: it loads, but there is no user
    // to find or log in.
    ASSERT_TRUE(DeleteUser("Chef"));
    ASSERT_TRUE(LoadRightsFile());
    EXPECT_EQ(UserCount(), 24);
    EXPECT_EQ(LastUserIndex(), -1);
    TUserRecord record;
    EXPECT_FALSE(GetUserByIndex(0, record));
    EXPECT_FALSE(LoginUser("Chef", "geheim"));
}

TEST_F(RightsTest, RightChecksReadTheLoggedInUsersBits)
{
    // Function 24 may be viewed and printed, function 64 may be deleted from, and function 1 is
    // listed with no bits at all.
    addUser("Meier", "pw", UserLevelUser, {{24, RightView | RightPrint}, {64, RightDelete}, {1, 0}});
    ASSERT_TRUE(LoginUser("Meier", "pw"));

    struct Case {
        const char* what;
        std::function<bool(int)> check;
        int function;
        bool granted;
        const char* notice; // shown when refused
    };
    const Case cases[] = {
        {"function", CheckFunctionRight, 24, true, nullptr},
        {"function", CheckFunctionRight, 1, false, "Sie haben keine Berechtigung für diese Funktion."},
        {"create", CheckCreateRight, 24, false,
            "Sie haben keine Berechtigung zum Neuanlegen von Datensätzen."},
        {"export", CheckExportRight, 24, false, "Sie haben keine Berechtigung zum Exportieren der Daten."},
        {"delete", CheckDeleteRight, 24, false, "Sie haben keine Berechtigung zum Löschen der Daten."},
        {"delete", CheckDeleteRight, 64, true, nullptr},
    };
    for (const Case& c : cases) {
        // Clears the box of the previous case so that each count covers one check only.
        boxes->clear();
        EXPECT_EQ(c.check(c.function), c.granted) << c.what << " " << c.function;
        if (c.notice) {
            ASSERT_EQ(boxes->count(), 1) << c.what;
            EXPECT_EQ(boxes->last().kind, MessageKind::Notice);
            EXPECT_TRUE(boxes->last().beep);
            EXPECT_EQ(Str(boxes->last().text), c.notice);
        } else {
            EXPECT_EQ(boxes->count(), 0) << c.what;
        }
    }
    EXPECT_TRUE(CanView(24) && CanPrint(24));
    EXPECT_FALSE(CanChange(24) || CanCreate(24) || CanExport(24) || CanDelete(24));
    EXPECT_TRUE(HasRight(64, RightDelete)) << "function 64 reads the 64th rights byte";
    // Numbers outside 1 to 64 are refused rather than used as an index into the rights bytes.
    for (int outside : {0, 65, -1, 1000})
        EXPECT_FALSE(HasRight(outside, AllRightBits)) << outside;

    // The checks read the copy taken at the login.
    TUserRecord changed = user("Meier");
    changed.rights[1] = RightView;
    ASSERT_TRUE(UpdateUserAndSave(changed));
    // The stored record already has the new bit, but the logged-in copy does not.
    EXPECT_FALSE(CanView(1));
    // A new login takes a fresh copy, and only then does the change take effect.
    ASSERT_TRUE(LoginUser("Meier", "pw"));
    EXPECT_TRUE(CanView(1));
}

TEST_F(RightsTest, ConfirmDelete)
{
    addUser("Meier", "pw", UserLevelUser, {{2, RightView | RightDelete}, {3, RightView}});
    ASSERT_TRUE(LoginUser("Meier", "pw"));

    // Refusal and the answer No both end in EAbort, so a caller needs no result check: code after
    // ConfirmDelete runs only when deleting is allowed and confirmed.
    EXPECT_THROW(ConfirmDelete(3), EAbort);
    ASSERT_EQ(boxes->count(), 1) << "no question without the right";
    EXPECT_EQ(Str(boxes->last().text), "Sie haben keine Berechtigung zum Löschen der Daten.");

    boxes->clear();
    // Answers are queued before the call that asks for them.
    boxes->enqueue(MessageAnswer::No);
    EXPECT_THROW(ConfirmDelete(2), EAbort);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().kind, MessageKind::Question);
    EXPECT_EQ(Str(boxes->last().text), "Möchten Sie den Datensatz löschen?");

    boxes->enqueue(MessageAnswer::Yes);
    EXPECT_NO_THROW(ConfirmDelete(2));
}

TEST_F(RightsTest, DeletingAGroupRecomputesItsMembers)
{
    // The groups take slots 1, 2 and 3 in the order they are added.
    ASSERT_TRUE(AddGroup(group("Büro", {{1, RightView | RightChange}})));
    ASSERT_TRUE(AddGroup(group("Lager", {{1, RightView}, {2, RightPrint}})));
    ASSERT_TRUE(AddGroup(group("Technik", {{1, RightView | RightChange | RightDelete}, {5, RightExport}})));
    TUserRecord technik;
    ASSERT_TRUE(GetGroupByIndex(3, technik));
    EXPECT_EQ(Str(technik.name), "Technik");
    EXPECT_EQ(technik.kind, UserKindGroup);
    // A group's own mask is one bit, slot minus one: slot 3 gives bit 2, value 4.
    EXPECT_EQ(technik.groups, 1u << 2);

    // Direct rights: 1 Change (also granted by Technik), 7 Create (granted by no group).
    addUser("Meier", "pw", UserLevelUser, {{1, RightChange}, {7, RightCreate}});
    addUser("Weber", "pw", UserLevelUser, {{9, RightView}});
    TUserRecord meier = user("Meier");
    TUserRecord weber = user("Weber");
    // Joining a group takes two steps: the membership bit goes into groups and the group's rights
    // are merged into the user's own bytes. Neither step does the other.
    for (int slot : {2, 3}) {
        TUserRecord g;
        ASSERT_TRUE(GetGroupByIndex(slot, g));
        meier.groups |= g.groups;
        AddGroupRights(meier, g);
    }
    ASSERT_TRUE(UpdateUserAndSave(meier));
    // Change from the user, View from Lager, and View, Change and Delete from Technik merge into
    // one byte that no longer shows where a bit came from.
    EXPECT_EQ(user("Meier").rights[1], RightView | RightChange | RightDelete);

    ASSERT_TRUE(DeleteGroup("TECHNIK"));
    meier = user("Meier");
    EXPECT_EQ(meier.groups, 1u << 1) << "bit 2 cleared";
    // Function 1 held View, Change and Delete. Taking away Technik's three bits leaves nothing,
    // and Lager then gives View back. The user's direct Change is lost too, because the merged
    // byte cannot tell it from Technik's.
    EXPECT_EQ(meier.rights[1], RightView) << "Lager still grants view; Technik's change and delete are gone";
    EXPECT_EQ(meier.rights[2], RightPrint);
    // Export came from Technik alone, so nothing restores it.
    EXPECT_EQ(meier.rights[5], 0);
    EXPECT_EQ(meier.rights[7], RightCreate) << "a direct right no group touches stays";
    EXPECT_EQ(user("Weber"), weber) << "a user outside the group is untouched";
    ASSERT_TRUE(GetGroupByIndex(3, technik));
    // A free slot equals a default record, with no name, rights or group bit left over.
    EXPECT_EQ(technik, TUserRecord()) << "the slot is free again";
    EXPECT_TRUE(HasFreeGroupSlot());

    // The change was saved.
    const TUserList inMemory = UserList;
    ASSERT_TRUE(LoadRightsFile());
    EXPECT_EQ(UserList, inMemory);
}

TEST_F(RightsTest, RightsArithmetic)
{
    TUserRecord user = group("U", {{1, 0b000011}, {2, 0b110000}, {64, 0b000001}});
    const TUserRecord g = group("G", {{1, 0b000110}, {2, 0b010000}, {3, 0b100000}});
    // Adding is a bitwise OR: for function 1, 000011 with 000110 gives 000111.
    AddGroupRights(user, g);
    EXPECT_EQ(user.rights[1], 0b000111);
    EXPECT_EQ(user.rights[2], 0b110000);
    EXPECT_EQ(user.rights[3], 0b100000);
    // Removing clears every bit the group has, even one the user held before: 000111 without
    // 000110 leaves 000001, not the original 000011. This is why remaining groups have to be added
    // again after a removal.
    RemoveGroupRights(user, g);
    EXPECT_EQ(user.rights[1], 0b000001);
    EXPECT_EQ(user.rights[2], 0b100000);
    EXPECT_EQ(user.rights[3], 0);
    EXPECT_EQ(user.rights[64], 0b000001);
    TRightsBytes rights = user.rights;
    // Masking keeps only bits present on both sides. 000001 and 000110 share none, and the group
    // has no bits for function 64, so all three bytes end at 0.
    MaskRights(rights, g);
    EXPECT_EQ(rights[1], 0);
    EXPECT_EQ(rights[2], 0);
    EXPECT_EQ(rights[64], 0);
}

TEST_F(RightsTest, GroupSlotsRunOut)
{
    for (int i = 1; i <= 24; ++i)
        ASSERT_TRUE(AddGroup(group(QByteArray("G" + QByteArray::number(i)).constData(), {}))) << i;
    EXPECT_FALSE(HasFreeGroupSlot());
    const QByteArray before = fileBytes();
    // With all slots taken AddGroup returns false without a box and without touching the file, so
    // telling the user is left to the caller.
    EXPECT_FALSE(AddGroup(group("G25", {})));
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(boxes->count(), 0);

    // Names are compared in upper case; a taken name is refused.
    TUserRecord found;
    EXPECT_TRUE(GetGroupByName("g7", found));
    // G7 went into slot 7, which is bit 6.
    EXPECT_EQ(found.groups, 1u << 6);
    EXPECT_FALSE(GetGroupByName("", found));
    // Valid slots run from 1 to 24; both neighbours are refused.
    EXPECT_FALSE(GetGroupByIndex(0, found));
    EXPECT_FALSE(GetGroupByIndex(25, found));
}

TEST_F(RightsTest, UserOperations)
{
    addUser("Meier", "pw", UserLevelSubmaster);
    // The clash is found although the case differs, and it is reported with a box.
    EXPECT_FALSE(AddUser(group("MEIER", {}), UserLevelUser)) << "the name is taken";
    ASSERT_EQ(boxes->count(), 1);
    // One character over the limit of 40, so a second box follows.
    EXPECT_FALSE(AddUser(group(QByteArray(41, 'x').constData(), {}), UserLevelUser));
    EXPECT_EQ(boxes->count(), 2);

    TUserRecord record;
    // Chef has index 0, so the first added user has index 1. AddUser has filled in the level and
    // the kind.
    ASSERT_TRUE(GetUserByIndex(1, record));
    EXPECT_EQ(Str(record.name), "Meier");
    EXPECT_EQ(record.level, UserLevelSubmaster);
    EXPECT_EQ(record.kind, UserKindUser);

    // The record to update is found by its name, so an unknown name changes nothing.
    EXPECT_FALSE(UpdateUserAndSave(group("Niemand", {})));
    ASSERT_TRUE(DeleteUser("MEIER"));
    EXPECT_EQ(LastUserIndex(), 0);
    ASSERT_TRUE(LoadRightsFile());
    EXPECT_FALSE(GetUserByName("Meier", record));
}

TEST_F(RightsTest, ManyUsers)
{
    for (int i = 0; i < 300; ++i) {
        // The remainder keeps the function number between 1 and 63.
        TUserRecord user
            = group(QByteArray("Benutzer" + QByteArray::number(i)).constData(), {{i % 63 + 1, RightView}});
        user.kind = UserKindUser;
        user.level = UserLevelUser;
        // Goes straight into the list and is saved once below, because AddUser would write the
        // file for each of the 300. Kind and level must then be set by hand.
        UserList.append(user);
    }
    ASSERT_TRUE(SaveRightsFile());
    ASSERT_TRUE(LoadRightsFile());
    // Chef is index 0 and Benutzer0 is index 1, so the last of 300 has index 300.
    EXPECT_EQ(LastUserIndex(), 300);
    TUserRecord record;
    // The index lists end at 256 users; the users beyond stay in the file and can log in.
    ASSERT_TRUE(GetUserByIndex(255, record));
    // Index 255 is the 256th user, Chef included, and so the last one the index reaches.
    EXPECT_EQ(Str(record.name), "Benutzer254");
    EXPECT_FALSE(GetUserByIndex(256, record));
    EXPECT_FALSE(GetUserByIndex(300, record));
    EXPECT_TRUE(GetUserByName("Benutzer299", record));
}

TEST_F(RightsTest, SaveAndReloadGiveTheSameBytes)
{
    ASSERT_TRUE(AddGroup(group("Büro", {{1, AllRightBits}, {63, RightView}})));
    addUser("Jürgen", "pw", UserLevelUser, {{10, RightView | RightExport}});
    const QByteArray saved = fileBytes();
    ASSERT_TRUE(LoadRightsFile());
    // Saving must write the stored hashes as they are; hashing again would use a new salt and
    // change the bytes.
    ASSERT_TRUE(SaveRightsFile());
    EXPECT_EQ(fileBytes(), saved);
    EXPECT_EQ(saved, EncodeRightsFile(UserList));
    EXPECT_EQ(Str(user("JÜRGEN").name), "Jürgen");
}

TEST_F(RightsTest, DamagedOrForeignFileIsRefused)
{
    const QByteArray good = fileBytes();
    // Has exactly the size of a good file, so the length alone cannot give it away and the records
    // themselves must be checked.
    QByteArray foreign(25 * 144, '\0');
    for (char& c : foreign)
        c = char(QRandomGenerator::global()->bounded(256));
    QByteArray userInGroupSlot = good;
    // Puts a copy of Chef's record into group slot 1. Size and record are fine, only the position
    // is wrong.
    userInGroupSlot.replace(0, 144, good.mid(24 * 144, 144));

    struct Case {
        const char* what;
        QByteArray bytes;
        const char* says;
    };
    // One byte short breaks the 144-byte grid. Empty and 23 records fit the grid but lack the 24
    // group slots, so they get a different message.
    const Case cases[] = {
        {"truncated", good.left(good.size() - 1), "unvollständig"},
        {"empty", QByteArray(), "Gruppen"},
        {"groups cut", good.left(23 * 144), "Gruppen"},
        {"foreign", foreign, "unbekanntes Format"},
        {"record out of place", userInGroupSlot, "unbekanntes Format"},
    };
    const TUserList before = UserList;
    for (const Case& c : cases) {
        boxes->clear();
        writeAll(RightsFileName(), c.bytes);
        EXPECT_FALSE(LoadRightsFile()) << c.what;
        ASSERT_EQ(boxes->count(), 1) << c.what;
        EXPECT_EQ(boxes->last().kind, MessageKind::Error);
        EXPECT_TRUE(boxes->last().text.contains(c.says)) << c.what << ": " << Str(boxes->last().text);
        EXPECT_TRUE(boxes->last().text.endsWith("Das Programm kann nicht benutzt werden!"));
        EXPECT_EQ(readAll(RightsFileName()), c.bytes) << "the file is left as it is";
        // A failed load must not leave a half-filled list, so the users read before are still
        // there.
        EXPECT_EQ(UserList, before);
    }

    boxes->clear();
    QFile::remove(RightsFileName());
    EXPECT_FALSE(LoadRightsFile());
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(Str(boxes->last().text),
        "Es wurde keine Rechtedatei gefunden.\nDas Programm kann nicht benutzt werden!");
    EXPECT_FALSE(QFile::exists(RightsFileName())) << "the program never creates the file";
}

TEST_F(RightsTest, LockFileGuardsEditing)
{
    EXPECT_FALSE(IsRightsFileLocked());
    ASSERT_TRUE(LockRightsFile());
    EXPECT_TRUE(IsRightsFileLocked());
    EXPECT_TRUE(QFile::exists(home.file("Rights.lck")));
    // The lock is not reentrant: a second attempt fails even in the program that holds it, with
    // one box.
    EXPECT_FALSE(LockRightsFile());
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(Str(boxes->last().text), "Die Rechtedatei ist zur Zeit gesperrt!");
    UnlockRightsFile();
    EXPECT_FALSE(IsRightsFileLocked());
    // Unlocking without a lock has to be tolerated.
    UnlockRightsFile();
}

TEST_F(RightsTest, LockingPicksUpWhatAnotherUserSaved)
{
    // Another workstation adds a user after this program read the file.
    TUserList other = UserList;
    TUserRecord weber = group("Weber", {});
    weber.kind = UserKindUser;
    weber.level = UserLevelUser;
    other.append(weber);
    // Written past UserList, so the list in memory is now older than the file.
    writeAll(RightsFileName(), EncodeRightsFile(other));

    // Taking the lock reads the file again. Without that, adding Meier would save the old list and
    // drop Weber.
    ASSERT_TRUE(LockRightsFile());
    addUser("Meier", "pw");
    UnlockRightsFile();
    ASSERT_TRUE(LoadRightsFile());
    TUserRecord record;
    EXPECT_TRUE(GetUserByName("Weber", record)) << "the other user's change survives";
    EXPECT_TRUE(GetUserByName("Meier", record));
}

TEST_F(RightsTest, SaveFailuresKeepTheFile)
{
    const QByteArray before = fileBytes();
    makeReadOnly(RightsFileName());
    // Answers the question whether to remove the write protection.
    boxes->enqueue(MessageAnswer::No);
    TUserRecord meier = group("Meier", {});
    SetRecordPassword(meier, "pw");
    EXPECT_FALSE(AddUser(meier, UserLevelUser));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().kind, MessageKind::Question);
    EXPECT_TRUE(boxes->last().text.contains("ist schreibgeschützt.\nSchreibschutz entfernen?"));
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(LastUserIndex(), 0) << "a user that was not saved is taken back";

    boxes->enqueue(MessageAnswer::Yes);
    // Works with the same name only because the failed attempt was taken back; otherwise the name
    // would be taken. Yes lifts the protection and the save goes through.
    EXPECT_TRUE(AddUser(meier, UserLevelUser));
    ASSERT_TRUE(LoadRightsFile());
    EXPECT_TRUE(CheckUserPassword("Meier", "pw"));

    // The file cannot be written at all: an error box.
    QFile::remove(RightsFileName());
    // Puts a folder with content in the file's place, so there is no write protection to lift and
    // no question to ask.
    ASSERT_TRUE(QDir().mkpath(RightsFileName() + "/x"));
    boxes->clear();
    // Meier is still in memory, so the user is found and the failure comes from the save.
    EXPECT_FALSE(SetUserPassword("Meier", "neu"));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().kind, MessageKind::Error);
}

TEST(RightsNames, FunctionNames)
{
    EXPECT_EQ(Str(RightsFunctionName(1)), "Artikelverwaltung");
    EXPECT_EQ(Str(RightsFunctionName(16)), "Tageslisten-Rückerfassung");
    EXPECT_EQ(Str(RightsFunctionName(32)), "Zeiterfassung extern (Chipdrive)");
    EXPECT_EQ(Str(RightsFunctionName(63)), "Ablage Bestellungen");
    EXPECT_TRUE(RightsFunctionName(0).isEmpty());
    // Function 64 has a rights byte but no name, so the names end at 63.
    EXPECT_TRUE(RightsFunctionName(64).isEmpty());
}

} // namespace
