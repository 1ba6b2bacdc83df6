#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

// One record of the rights file: a group slot or a user.

// Bits of a rights byte.
enum TRightBit : quint8 {
    RightView = 1,
    RightPrint = 2,
    RightChange = 4,
    RightCreate = 8,
    RightExport = 16,
    RightDelete = 32,
};
constexpr quint8 AllRightBits = 63;

// A function number, the index of a rights byte (1 to 63 are in use, 64 is kept).
using TRightFunction = int;
constexpr int FirstRightFunction = 1;
constexpr int LastRightFunction = 64;
constexpr int LastUsedRightFunction = 63;

constexpr char UserKindGroup = '0';
constexpr char UserKindUser = '1';

// TUserLevel characters.
constexpr char UserLevelUser = 'U';
constexpr char UserLevelSubmaster = 'S';
constexpr char UserLevelMaster = 'M';

constexpr int GroupSlotCount = 24;
constexpr int UserRecordSize = 144;
constexpr int MaxUserNameLength = 40;
constexpr int MaxPasswordHashLength = 48;

// rights[n] is the byte of function number n; rights[0] is not used.
using TRightsBytes = std::array<quint8, LastRightFunction + 1>;

struct TUserRecord {
    char kind = 0; // UserKindGroup, UserKindUser, 0 in a free slot
    TRightsBytes rights{};
    QString name; // empty: a free group slot
    QByteArray password; // salted password hash; empty: nobody can log in with this record
    char level = 0; // TUserLevel
    quint32 groups = 0; // bit i: group slot i + 1

    bool operator==(const TUserRecord& other) const = default;
};

using TUserList = QList<TUserRecord>;

// The 144-byte file form:
//   0      kind
//   1..48  rights of the functions 1 to 64, six bits each (bits 64 and 128 carry no right)
//   49     name length, 50..89 name (Latin-1, up to 40 characters)
//   90     level
//   91..94 group set, least significant byte first
//   95     hash length, 96..143 password hash (up to 48 bytes)
QByteArray EncodeUserRecord(const TUserRecord& record);
// False when the bytes are no record of this program (lengths, kind, level or padding wrong).
bool DecodeUserRecord(const char* bytes, int recordIndex, TUserRecord& record);

// The salted hash of a password as stored in a record (any length of password).
QByteArray HashUserPassword(const QString& password);
// Cheaper hashes for test programs only; 0 restores the program's cost.
void SetPasswordCostForTests(int log2Iterations);

// The whole file: every record, then scrambled. Both throw std::runtime_error with a German text when
// the scrambler's settings are missing. False with a German text for a file that is
// truncated, shorter than the 24 group slots or not written by this program.
QByteArray EncodeRightsFile(const TUserList& list);
bool DecodeRightsFile(const QByteArray& bytes, TUserList& list, QString& errorText);

// A name can be stored: not empty, at most 40 characters, Latin-1 only. errorText says why not.
bool IsStorableUserName(const QString& name, QString* errorText = nullptr);
