#pragma once

#include "platform/crypto/Aes128.h"
#include "platform/crypto/CryptSettings.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stdexcept>

// An error of the file cipher; the text is shown to the user by the caller.
class ECryptError : public std::runtime_error
{
public:
    explicit ECryptError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Byte scrambler of small settings files: an exclusive-or stream from a 16-bit shift register,
// so running it twice from the same start value gives the plain bytes back.
void ScrambleBuffer(void* buffer, qsizetype count, std::uint16_t& reg);
void ScrambleBuffer(QByteArray& buffer, std::uint16_t& reg);

// The callers' fixed start values, from the crypt settings.
std::uint16_t RightsScrambleStart();
std::uint16_t SettingsScrambleStart();

// The key text cut or filled with blanks to 16 characters, as Windows-1252 bytes.
Aes128Ecb::Key CipherKeyFromText(const QString& keyText);

// File cipher of the vault: 4-byte plain size (little endian) and AES-128-ECB blocks with the
// last block zero-filled. Both throw ECryptError on failure and leave an earlier destination as it
// was; true when done.
bool EncryptFile(const QString& sourceFile, const QString& destinationFile, const QString& keyText);
bool DecryptFile(const QString& sourceFile, const QString& destinationFile, const QString& keyText);
