#pragma once

#include <QByteArray>
#include <QString>

// Salted PBKDF2-HMAC-SHA256 password records of PasswordRecordSize bytes:
// byte 0 version (1), byte 1 log2 of the iteration count, 14 bytes salt, 32 bytes hash.
inline constexpr int PasswordRecordSize = 48;
inline constexpr int DefaultPasswordCost = 18; // 2^18 iterations

QByteArray HashPassword(const QString& password);
// A lower cost is for tests only; the record keeps the cost it was made with.
QByteArray HashPassword(const QString& password, int log2Iterations);
// Compares in constant time; false for a record that is not one of ours.
bool VerifyPassword(const QString& password, const QByteArray& record);
