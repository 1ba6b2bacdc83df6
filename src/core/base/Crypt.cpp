/*
 * Scrambles byte buffers in memory and turns files into AES-128 files and back. The file functions
 * work in chunks, so no file is held in memory whole. The small helpers turn a failed open, read,
 * write or commit into an ECryptError, which is why EncryptFile and DecryptFile contain hardly any
 * error checks of their own. Both call commit as their last step, after every block has been
 * written, so an exception on the way ends them before the destination is put in place.
 */
#include "core/base/Crypt.h"

#include "core/base/ReplacingFile.h"

#include <QFile>

#include <limits>

namespace
{

constexpr std::uint16_t feedbackTaps = 0xB400; // x^16 + x^14 + x^13 + x^11 + 1, full period
constexpr std::uint16_t zeroReplacement = 0xACE1;
constexpr int stepsPerByte = 8;
// Must stay a multiple of 16. EncryptFile pads each chunk to whole blocks, so an uneven size would
// put zero bytes into the middle of the data.
constexpr qint64 chunkSize = 64 * 1024; // whole cipher blocks

// Windows-1252 codes of U+0080 to U+009F's replacements.
int windows1252(char16_t c)
{
    // These ranges have the same code in Unicode and in Windows-1252.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // The index plus 0x80 is the byte: U+20AC at index 0 gives 0x80, U+0178 at index 31 gives
    // 0x9F. A 0 marks a byte without a character here, and the loop skips it.
    static const char16_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
        0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
        0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (high[i] != 0 && high[i] == c)
            return 0x80 + i;
    return '?';
}

QString fileError(const char* what, const QString& name, const QFileDevice& file)
{
    return QStringLiteral("Datei %1 kann nicht %2 werden (%3)")
        .arg(name, QString::fromUtf8(what), file.errorString());
}

void openSource(QFile& source, const QString& name)
{
    if (!source.open(QIODevice::ReadOnly))
        throw ECryptError(fileError("geöffnet", name, source));
}

void openDestination(ReplacingFile& destination)
{
    QString error;
    if (!destination.open(&error))
        throw ECryptError(error);
}

void writeAll(ReplacingFile& destination, const char* data, qint64 size)
{
    if (destination.device().write(data, size) != size)
        throw ECryptError(QStringLiteral("Stream write error"));
}

// A read may deliver less than was asked for, so it is repeated until the buffer is full. End of
// file and a read error both throw, so the caller never goes on with a partly filled buffer.
void readExactly(QFile& source, char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 got = source.read(data + done, size - done);
        if (got <= 0)
            throw ECryptError(QStringLiteral("Stream read error"));
        done += got;
    }
}

void commit(ReplacingFile& destination)
{
    if (!destination.commit(nullptr))
        throw ECryptError(QStringLiteral("Stream write error"));
}

} // namespace

// The register is read at the start and written back at the end, so a long text may be scrambled
// in pieces if they come in order and share one variable. To get the plain bytes back, begin again
// with the original start value, not with the one left behind.
void ScrambleBuffer(void* buffer, qsizetype count, std::uint16_t& reg)
{
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::uint16_t r = reg;
    for (qsizetype i = 0; i < count; ++i) {
        for (int step = 0; step < stepsPerByte; ++step) {
            if (r == 0)
                r = zeroReplacement; // the register would stay 0 for ever
            const bool out = r & 1u;
            r >>= 1;
            if (out)
                r ^= feedbackTaps;
        }
        // The low byte of the register is combined with its high byte. Starting from 1, the first
        // step gives 0xB400 and the seven that follow shift it down to 0x0168, so the first byte
        // is combined with 0x68 ^ 0x01 = 0x69.
        bytes[i] ^= std::uint8_t(r ^ (r >> 8));
    }
    reg = r;
}

void ScrambleBuffer(QByteArray& buffer, std::uint16_t& reg)
{
    ScrambleBuffer(buffer.data(), buffer.size(), reg);
}

std::uint16_t RightsScrambleStart()
{
    return CurrentCryptSettings().rightsScrambleStart;
}

std::uint16_t SettingsScrambleStart()
{
    return CurrentCryptSettings().settingsScrambleStart;
}

// Works on the first 16 UTF-16 units and ignores later ones. "abc" becomes 0x61 0x62 0x63 and
// thirteen blanks.
Aes128Ecb::Key CipherKeyFromText(const QString& keyText)
{
    Aes128Ecb::Key key;
    key.fill(' ');
    for (int i = 0; i < 16 && i < keyText.size(); ++i)
        key[std::size_t(i)] = std::uint8_t(windows1252(keyText.at(i).unicode()));
    return key;
}

bool EncryptFile(const QString& sourceFile, const QString& destinationFile, const QString& keyText)
{
    Aes128Ecb cipher(CipherKeyFromText(keyText), Aes128Ecb::Direction::Encrypt);
    QFile source(sourceFile);
    openSource(source, sourceFile);
    // The size is taken once and rules both the header and the loop. If the source shrinks
    // meanwhile, readExactly throws.
    const qint64 size = source.size();
    // DecryptFile reads the header as a signed 32-bit number, so a larger size would come back
    // negative.
    if (size > std::numeric_limits<std::int32_t>::max())
        throw ECryptError(QStringLiteral("Datei %1 ist zu groß zum Verschlüsseln").arg(sourceFile));
    ReplacingFile destination(destinationFile);
    openDestination(destination);
    const std::uint32_t header = std::uint32_t(size);
    // Written byte by byte, so the order does not depend on the machine: 1000 is 0x03E8 and is
    // stored as E8 03 00 00.
    const char head[4] = {char(header & 0xFF), char((header >> 8) & 0xFF), char((header >> 16) & 0xFF),
        char((header >> 24) & 0xFF)};
    writeAll(destination, head, 4);
    QByteArray chunk;
    for (qint64 done = 0; done < size;) {
        const qint64 part = std::min(chunkSize, size - done);
        chunk.resize(part);
        readExactly(source, chunk.data(), part);
        // For 1000 bytes this gives 1015 / 16 * 16 = 1008, which is eight zero bytes. Full chunks
        // are already even and do not grow.
        chunk.resize((part + 15) / 16 * 16, '\0'); // zero fill of the last block
        const QByteArray sealed = cipher.process(chunk);
        writeAll(destination, sealed.constData(), sealed.size());
        done += part;
    }
    commit(destination);
    return true;
}

bool DecryptFile(const QString& sourceFile, const QString& destinationFile, const QString& keyText)
{
    Aes128Ecb cipher(CipherKeyFromText(keyText), Aes128Ecb::Direction::Decrypt);
    QFile source(sourceFile);
    openSource(source, sourceFile);
    char head[4];
    readExactly(source, head, 4);
    const std::int32_t size
        = std::int32_t(std::uint32_t(std::uint8_t(head[0])) | (std::uint32_t(std::uint8_t(head[1])) << 8)
            | (std::uint32_t(std::uint8_t(head[2])) << 16) | (std::uint32_t(std::uint8_t(head[3])) << 24));
    // Not negative, because reading the header has already thrown for a file shorter than four
    // bytes.
    const qint64 body = source.size() - 4;
    if (body % 16 != 0)
        throw ECryptError(QStringLiteral("Invalid buffer size for decryption"));
    // The plain size must fit the blocks that follow; otherwise the file is cut short.
    if (size < 0 || size > body)
        throw ECryptError(QStringLiteral("Stream read error"));
    // Opened only after the header has passed its checks, so a malformed file never gets as far as
    // the destination.
    ReplacingFile destination(destinationFile);
    openDestination(destination);
    QByteArray chunk;
    qint64 remaining = size;
    for (qint64 done = 0; done < body;) {
        const qint64 part = std::min(chunkSize, body - done);
        chunk.resize(part);
        readExactly(source, chunk.data(), part);
        const QByteArray plain = cipher.process(chunk);
        // Cuts off the zero fill: with a stored size of 1000 and 1008 bytes of blocks, the last
        // eight are dropped.
        const qint64 keep = std::min<qint64>(remaining, plain.size());
        writeAll(destination, plain.constData(), keep);
        remaining -= keep;
        done += part;
    }
    commit(destination);
    return true;
}
