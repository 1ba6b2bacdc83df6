/*
 * Converts user records to and from their fixed 144-byte form and the whole rights file to and
 * from its scrambled bytes. Encoding joins the records and scrambles them in one pass; decoding
 * checks the size, unscrambles a copy and checks each record by its position, since the first 24
 * places belong to groups. One and the same scramble call serves both directions. The offsets
 * below are the file format, so changing one makes existing files unreadable.
 */
#include "core/startup/UserRecord.h"

#include "core/base/Crypt.h"
#include "platform/crypto/PasswordHash.h"

#include <cstring>

namespace
{

constexpr int kindOffset = 0;
constexpr int rightsOffset = 1;
constexpr int rightsBits = 6;
constexpr int rightsLength = LastRightFunction * rightsBits / 8; // 48
constexpr int nameOffset = rightsOffset + rightsLength; // 49
constexpr int levelOffset = nameOffset + 1 + MaxUserNameLength; // 90
constexpr int groupsOffset = levelOffset + 1; // 91
constexpr int passwordOffset = groupsOffset + 4; // 95
// 95 + 1 + 48 = 144: a changed length stops the build instead of shifting the fields of stored
// files.
static_assert(passwordOffset + 1 + MaxPasswordHashLength == UserRecordSize);

// Bits 0 to 23, one for each group slot.
constexpr quint32 usedGroupBits = (1u << GroupSlotCount) - 1;

bool isLevel(char c)
{
    return c == UserLevelUser || c == UserLevelSubmaster || c == UserLevelMaster;
}

bool allZero(const char* bytes, int count)
{
    for (int i = 0; i < count; ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

// Sets bits but clears none, so out must be zeroed beforehand. The six-bit groups run across byte
// borders: bit 1 of function 2 is position 7, the top bit of byte 0, and its bit 2 is position 8,
// the lowest bit of byte 1.
void packRights(const TRightsBytes& rights, char* out)
{
    for (int function = FirstRightFunction; function <= LastRightFunction; ++function) {
        const quint8 value = rights[function] & AllRightBits;
        for (int bit = 0; bit < rightsBits; ++bit) {
            if (value & (1u << bit)) {
                const int position = (function - 1) * rightsBits + bit;
                out[position / 8] = char(quint8(out[position / 8]) | (1u << (position % 8)));
            }
        }
    }
}

void unpackRights(const char* in, TRightsBytes& rights)
{
    // Also clears rights[0], which the loop leaves out but the comparison of two records includes.
    rights.fill(0);
    for (int function = FirstRightFunction; function <= LastRightFunction; ++function) {
        quint8 value = 0;
        for (int bit = 0; bit < rightsBits; ++bit) {
            const int position = (function - 1) * rightsBits + bit;
            if (quint8(in[position / 8]) & (1u << (position % 8)))
                value |= quint8(1u << bit);
        }
        rights[function] = value;
    }
}

// Hides the file from casual reading; the start value comes from the crypt settings and throws
// std::runtime_error with a German text when they are missing.
void scramble(QByteArray& bytes)
{
    // Taken anew for each buffer, so that both directions run from the same start value.
    std::uint16_t reg = RightsScrambleStart();
    ScrambleBuffer(bytes, reg);
}

// Shared by the whole process: a changed cost holds for later hashes until it is reset.
int passwordCost = 0; // 0: the program's cost

} // namespace

void SetPasswordCostForTests(int log2Iterations)
{
    passwordCost = log2Iterations;
}

QByteArray HashUserPassword(const QString& password)
{
    return passwordCost > 0 ? HashPassword(password, passwordCost) : HashPassword(password);
}

bool IsStorableUserName(const QString& name, QString* errorText)
{
    // An empty error means the name is accepted. The Latin-1 test is a round trip: toLatin1
    // replaces a character it lacks, so "€" does not come back as itself, while "Ä" does.
    QString error;
    if (name.trimmed().isEmpty())
        error = QStringLiteral("Der Name darf nicht leer sein.");
    else if (name.size() > MaxUserNameLength)
        error = QStringLiteral("Der Name darf höchstens %1 Zeichen lang sein.").arg(MaxUserNameLength);
    else if (QString::fromLatin1(name.toLatin1()) != name)
        error = QStringLiteral("Der Name enthält Zeichen, die nicht gespeichert werden können.");
    // Written on success too, which clears an older text of the caller.
    if (errorText)
        *errorText = error;
    return error.isEmpty();
}

QByteArray EncodeUserRecord(const TUserRecord& record)
{
    // The zeros are needed twice: packRights only adds bits, and DecodeUserRecord refuses a record
    // whose unused name or hash bytes are not zero.
    QByteArray bytes(UserRecordSize, '\0');
    char* out = bytes.data();
    out[kindOffset] = record.kind;
    packRights(record.rights, out + rightsOffset);
    // A longer name is cut here without an error; IsStorableUserName is the check to make
    // beforehand.
    const QByteArray name = record.name.toLatin1().left(MaxUserNameLength);
    out[nameOffset] = char(name.size());
    std::memcpy(out + nameOffset + 1, name.constData(), size_t(name.size()));
    out[levelOffset] = record.level;
    for (int i = 0; i < 4; ++i)
        out[groupsOffset + i] = char((record.groups >> (8 * i)) & 0xFFu);
    const QByteArray password = record.password.left(MaxPasswordHashLength);
    out[passwordOffset] = char(password.size());
    std::memcpy(out + passwordOffset + 1, password.constData(), size_t(password.size()));
    return bytes;
}

// bytes must point to UserRecordSize readable, unscrambled bytes. The fields are filled after the
// last check, so a refused record comes back blank.
bool DecodeUserRecord(const char* bytes, int recordIndex, TUserRecord& record)
{
    record = TUserRecord();
    const bool groupSlot = recordIndex < GroupSlotCount;
    const char kind = bytes[kindOffset];
    // A slot that was never used or whose group was deleted is all zero.
    if (groupSlot && kind == 0)
        return allZero(bytes, UserRecordSize);
    // The position decides the kind: a user among the first 24 records or a group after them is
    // refused.
    if (kind != (groupSlot ? UserKindGroup : UserKindUser))
        return false;

    // Read as unsigned: a length byte of 200 could otherwise turn negative and pass the upper
    // limit.
    const int nameLength = quint8(bytes[nameOffset]);
    const int passwordLength = quint8(bytes[passwordOffset]);
    if (nameLength > MaxUserNameLength || passwordLength > MaxPasswordHashLength)
        return false;
    // Relies on the length check above, as the lengths give start and count here: a name of 5
    // characters leaves 35 bytes from offset 55 that must be zero.
    if (!allZero(bytes + nameOffset + 1 + nameLength, MaxUserNameLength - nameLength)
        || !allZero(bytes + passwordOffset + 1 + passwordLength, MaxPasswordHashLength - passwordLength))
        return false;
    // Bits 64 and 128 of the last rights bytes do not exist in the packed form; nothing to check.

    quint32 groups = 0;
    // The step through quint8 keeps a byte of 128 or more from spreading its sign into the higher
    // bits.
    for (int i = 0; i < 4; ++i)
        groups |= quint32(quint8(bytes[groupsOffset + i])) << (8 * i);
    if (groups & ~usedGroupBits)
        return false;

    const char level = bytes[levelOffset];
    // A group may go without a level; a user needs one of the three letters.
    if (groupSlot ? !(level == 0 || isLevel(level)) : !isLevel(level))
        return false;
    if (!groupSlot && nameLength == 0)
        return false;

    record.kind = kind;
    unpackRights(bytes + rightsOffset, record.rights);
    record.name = QString::fromLatin1(bytes + nameOffset + 1, nameLength);
    record.level = level;
    record.groups = groups;
    // Copies the bytes, so the record does not depend on the caller's buffer.
    record.password = QByteArray(bytes + passwordOffset + 1, passwordLength);
    return true;
}

// Writes the list in its own order without checking it: the 24 group slots must come first, or
// DecodeRightsFile will refuse the result.
QByteArray EncodeRightsFile(const TUserList& list)
{
    QByteArray bytes;
    bytes.reserve(list.size() * UserRecordSize);
    for (const TUserRecord& record : list)
        bytes += EncodeUserRecord(record);
    scramble(bytes);
    return bytes;
}

bool DecodeRightsFile(const QByteArray& fileBytes, TUserList& list, QString& errorText)
{
    // After a failure the list is empty, not the old one. Both size checks come before the
    // scrambler, so they work without its settings.
    list.clear();
    if (fileBytes.size() % UserRecordSize != 0) {
        errorText = QStringLiteral("ist unvollständig (die Dateigröße passt nicht zu den Datensätzen)");
        return false;
    }
    // Also catches an empty file, which passes the remainder test; the least size is 24 * 144 =
    // 3456 bytes.
    if (fileBytes.size() < GroupSlotCount * UserRecordSize) {
        errorText = QStringLiteral("enthält nicht alle %1 Gruppen").arg(GroupSlotCount);
        return false;
    }
    QByteArray bytes = fileBytes;
    scramble(bytes);
    const int count = int(bytes.size() / UserRecordSize);
    TUserList records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        TUserRecord record;
        if (!DecodeUserRecord(bytes.constData() + qsizetype(i) * UserRecordSize, i, record)) {
            errorText
                = QStringLiteral("hat ein unbekanntes Format oder ist beschädigt (Datensatz %1)").arg(i + 1);
            return false;
        }
        records.append(record);
    }
    // Handed over once all records have passed, so a damaged file yields no partial list.
    list = records;
    return true;
}
