/*
 * Checks that a password verifies only against its own record, that records are salted, and that
 * damaged ones are refused. A record has a fixed size and starts with a version byte and the cost,
 * followed by the salt.
 */
#include "platform/crypto/PasswordHash.h"

#include <gtest/gtest.h>

namespace
{

constexpr int testCost = 10; // the cheapest allowed, to keep the tests quick

TEST(PasswordHash, VerifiesTheRightPasswordAndRefusesOthers)
{
    const QString passwords[] = {"geheim", "", "Ä-ö-ü-ß €", QString(10000, 'x')};
    for (const QString& password : passwords) {
        const QByteArray record = HashPassword(password, testCost);
        ASSERT_EQ(record.size(), PasswordRecordSize);
        EXPECT_EQ(record.at(0), 1);
        EXPECT_EQ(record.at(1), testCost);
        EXPECT_TRUE(VerifyPassword(password, record)) << password.left(20).toStdString();
        EXPECT_FALSE(VerifyPassword(password + "x", record));
        // Upper case serves as the wrong password. Where it changes nothing, as with the empty
        // one, a blank is added, or the right password would be tested.
        EXPECT_FALSE(
            VerifyPassword(password.toUpper() == password ? password + " " : password.toUpper(), record));
    }
    // Long passwords differ in their last character only.
    const QByteArray longRecord = HashPassword(QString(5000, 'a') + "b", testCost);
    // Hashing only a leading part of the password would accept this one.
    EXPECT_FALSE(VerifyPassword(QString(5000, 'a') + "c", longRecord));
}

TEST(PasswordHash, SaltMakesEveryRecordDifferent)
{
    const QByteArray a = HashPassword("geheim", testCost);
    const QByteArray b = HashPassword("geheim", testCost);
    EXPECT_NE(a, b);
    EXPECT_TRUE(VerifyPassword("geheim", a));
    EXPECT_TRUE(VerifyPassword("geheim", b));
}

TEST(PasswordHash, RefusesDamagedOrForeignRecords)
{
    const QByteArray good = HashPassword("geheim", testCost);
    QByteArray wrongHash = good;
    // Flipping a single bit is enough to spoil the hash, and below the salt.
    wrongHash[PasswordRecordSize - 1] = char(wrongHash.at(PasswordRecordSize - 1) ^ 1);
    QByteArray wrongSalt = good;
    wrongSalt[2] = char(wrongSalt.at(2) ^ 1);
    QByteArray wrongVersion = good;
    wrongVersion[0] = 2;
    QByteArray hugeCost = good;
    hugeCost[1] = char(60);
    const QByteArray records[] = {wrongHash, wrongSalt, wrongVersion, hugeCost, good.left(47), good + "x",
        QByteArray(), QByteArray(PasswordRecordSize, '\0')};
    for (const QByteArray& r : records)
        EXPECT_FALSE(VerifyPassword("geheim", r));
    // Too low a cost throws when hashing, whereas verifying a bad record just returns false.
    EXPECT_THROW(HashPassword("x", 5), std::invalid_argument);
}

TEST(PasswordHash, DefaultCost)
{
    const QByteArray record = HashPassword("Anmeldung");
    // The cost used is read from the record, as none was passed.
    EXPECT_EQ(record.at(1), DefaultPasswordCost);
    EXPECT_TRUE(VerifyPassword("Anmeldung", record));
}

} // namespace
