/*
 * Makes and checks fixed-length password records. HashPassword draws a fresh random salt, so
 * hashing the same password again gives a different record, and VerifyPassword reruns derive with
 * the salt and cost stored in the record.
 */
#include "platform/crypto/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace
{

constexpr char recordVersion = 1;
constexpr int saltSize = 14;
constexpr int hashSize = 32;
constexpr int minCost = 10;
constexpr int maxCost = 30;

QByteArray derive(const QString& password, const QByteArray& salt, int log2Iterations)
{
    const QByteArray secret = password.toUtf8();
    QByteArray hash(hashSize, Qt::Uninitialized);
    // The cost is a power of two: 18 gives 262144 iterations. Callers check the range first,
    // because 30 is the last cost whose shift fits a 32-bit int.
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
            reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), 1 << log2Iterations,
            EVP_sha256(), hashSize, reinterpret_cast<unsigned char*>(hash.data()))
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return hash;
}

} // namespace

QByteArray HashPassword(const QString& password)
{
    return HashPassword(password, DefaultPasswordCost);
}

QByteArray HashPassword(const QString& password, int log2Iterations)
{
    if (log2Iterations < minCost || log2Iterations > maxCost)
        throw std::invalid_argument("password hash cost out of range");
    QByteArray salt(saltSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), saltSize) != 1)
        throw std::runtime_error("no random bytes for the password salt");
    QByteArray record;
    record.reserve(PasswordRecordSize);
    record.append(recordVersion);
    record.append(char(log2Iterations));
    record.append(salt);
    record.append(derive(password, salt, log2Iterations));
    return record;
}

bool VerifyPassword(const QString& password, const QByteArray& record)
{
    if (record.size() != PasswordRecordSize || record.at(0) != recordVersion)
        return false;
    // Read as unsigned, because a plain char may be signed and 0xFF would then become -1 instead
    // of 255.
    const int cost = static_cast<unsigned char>(record.at(1));
    if (cost < minCost || cost > maxCost)
        return false;
    const QByteArray salt = record.mid(2, saltSize);
    // Version, cost and salt take 1 + 1 + 14 = 16 bytes, so the hash fills bytes 16 to 47.
    const QByteArray expected = record.mid(2 + saltSize, hashSize);
    const QByteArray actual = derive(password, salt, cost);
    return CRYPTO_memcmp(actual.constData(), expected.constData(), hashSize) == 0;
}
