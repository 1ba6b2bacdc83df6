/*
 * Pins down a buffer scrambler driven by a 16-bit register and the encryption of files under a key
 * text. The scrambler works in place and moves the caller's register on, so undoing it needs the
 * same start value again. An encrypted file is a header of four bytes with the plain length,
 * followed by whole blocks of 16 bytes; DecryptFile uses that length to drop the filling. Failures
 * arrive as ECryptError and must leave an existing destination untouched.
 */
#include "core/base/Crypt.h"

#include "support/TempDir.h"
#include "support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace
{

// Gives the same bytes on each run: 7, 138, 13 and so on, the third being 269 cut to its low byte.
// As 131 is odd, 256 values pass before the pattern repeats. The array may start uninitialised
// because the loop fills it completely.
QByteArray sample(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 131 + 7) & 0xFF);
    return b;
}

TEST(CryptScrambler, RoundTripAndContinuation)
{
    const QByteArray plain = sample(292);
    // Both ends of the 16-bit range are included; a start value of 0 must change the data as well.
    for (std::uint16_t start :
        {std::uint16_t(0x5A3C), std::uint16_t(1), std::uint16_t(0xFFFF), std::uint16_t(0)}) {
        QByteArray data = plain;
        std::uint16_t reg = start;
        ScrambleBuffer(data, reg);
        EXPECT_NE(data, plain) << start;
        const std::uint16_t endState = reg;
        // The first call has moved the register on, so it goes back to the start value before the
        // same function undoes the scrambling.
        reg = start;
        ScrambleBuffer(data, reg);
        EXPECT_EQ(data, plain) << start;
        // Scrambling and unscrambling end in the same register state, so the register does not
        // depend on which of the two forms goes in.
        EXPECT_EQ(reg, endState);

        // Two calls with the register passed on equal one call over the joined bytes.
        QByteArray whole = plain;
        std::uint16_t r1 = start;
        ScrambleBuffer(whole, r1);
        QByteArray split = plain;
        std::uint16_t r2 = start;
        ScrambleBuffer(split.data(), 100, r2);
        ScrambleBuffer(split.data() + 100, split.size() - 100, r2);
        EXPECT_EQ(split, whole);
        EXPECT_EQ(r1, r2);
    }
    QByteArray untouched = plain;
    std::uint16_t reg = 0x1234;
    // Length 0 must leave both the bytes and the register alone.
    ScrambleBuffer(untouched.data(), 0, reg);
    EXPECT_EQ(untouched, plain);
    EXPECT_EQ(reg, 0x1234);
    // Different start values give different streams.
    QByteArray a = plain, b = plain;
    std::uint16_t ra = 1, rb = 2;
    ScrambleBuffer(a, ra);
    ScrambleBuffer(b, rb);
    EXPECT_NE(a, b);
}

TEST(CryptScrambler, StartValuesComeFromTheSettings)
{
    // Compared with the current settings instead of a fixed number, so the test holds for whatever
    // values are configured.
    EXPECT_EQ(RightsScrambleStart(), CurrentCryptSettings().rightsScrambleStart);
    EXPECT_EQ(SettingsScrambleStart(), CurrentCryptSettings().settingsScrambleStart);
}

TEST(CryptFile, KnownAnswer)
{
    TempDir tmp;
    WriteTestFile(tmp.file("plain"), "FB03.05.2004v000.CCB");
    ASSERT_TRUE(EncryptFile(tmp.file("plain"), tmp.file("sealed"), "geheim"));
    const QByteArray sealed = ReadTestFile(tmp.file("sealed"));
    // The text has 20 bytes, which need two blocks: 4 + 2 * 16 = 36. The header's first byte, hex
    // 14, is that 20, with the low byte first.
    ASSERT_EQ(sealed.size(), 36);
    // Fixed bytes catch a change to the file format that a round trip would miss, because both
    // directions could change together and still agree.
    EXPECT_EQ(sealed.toHex(),
        QByteArray("14000000"
                   "78530cd9cd740165ad7c943873629c4a"
                   "14f64fd188ff469e0184bf3eceadfa7d"));
    ASSERT_TRUE(DecryptFile(tmp.file("sealed"), tmp.file("back"), "geheim"));
    EXPECT_EQ(ReadTestFile(tmp.file("back")), QByteArray("FB03.05.2004v000.CCB"));
}

TEST(CryptFile, RoundTripsOfManySizes)
{
    TempDir tmp;
    // Covers the empty file, the sizes on both sides of one block, and 65536 with its successor.
    for (int size : {0, 1, 15, 16, 17, 20, 65536, 65537, 200003}) {
        const QByteArray plain = sample(size);
        WriteTestFile(tmp.file("plain"), plain);
        ASSERT_TRUE(EncryptFile(tmp.file("plain"), tmp.file("sealed"), "Schlüsselwort"));
        const QByteArray sealed = ReadTestFile(tmp.file("sealed"));
        // Adding 15 before the integer division rounds up to whole blocks: 16 gives one block and
        // 20 bytes, 17 gives two and 36, and 0 leaves the bare header.
        EXPECT_EQ(sealed.size(), 4 + (size + 15) / 16 * 16) << size;
        const QByteArray head = sealed.left(4);
        // The bytes go through quint8 first, since a negative char would set the upper bits when
        // widened.
        EXPECT_EQ(
            quint8(head[0]) | quint8(head[1]) << 8 | quint8(head[2]) << 16 | quint8(head[3]) << 24, size);
        ASSERT_TRUE(DecryptFile(tmp.file("sealed"), tmp.file("back"), "Schlüsselwort"));
        EXPECT_EQ(ReadTestFile(tmp.file("back")), plain) << size;
    }
}

TEST(CryptFile, KeyTextIsCutOrFilledToSixteen)
{
    // Short key text is filled with blanks to 16 bytes, so trailing blanks in a key make no
    // difference.
    EXPECT_EQ(CipherKeyFromText("geheim"), CipherKeyFromText("geheim          "));
    EXPECT_EQ(CipherKeyFromText("0123456789abcdefXYZ"), CipherKeyFromText("0123456789abcdef"));
    EXPECT_NE(CipherKeyFromText("geheim"), CipherKeyFromText("Geheim"));
    // One character becomes one key byte, as in Windows-1252: ä is E4 and € is 80. UTF-8 would
    // take five bytes for the two and produce a different key.
    const Aes128Ecb::Key umlaut = CipherKeyFromText("ä€");
    EXPECT_EQ(umlaut[0], 0xE4);
    EXPECT_EQ(umlaut[1], 0x80);
    EXPECT_EQ(umlaut[2], ' ');

    TempDir tmp;
    WriteTestFile(tmp.file("plain"), "Inhalt");
    EncryptFile(tmp.file("plain"), tmp.file("long"), "0123456789abcdefXYZ");
    EncryptFile(tmp.file("plain"), tmp.file("short"), "0123456789abcdef");
    // Equal keys and equal content give equal files, as nothing random goes into the output.
    EXPECT_EQ(ReadTestFile(tmp.file("long")), ReadTestFile(tmp.file("short")));
    // A wrong key gives other bytes, not the plain text.
    DecryptFile(tmp.file("long"), tmp.file("wrong"), "falsch");
    EXPECT_NE(ReadTestFile(tmp.file("wrong")), QByteArray("Inhalt"));
}

TEST(CryptFile, FailuresThrowAndKeepTheDestination)
{
    TempDir tmp;
    WriteTestFile(tmp.file("plain"), "Inhalt");
    WriteTestFile(tmp.file("dest"), "vorher");
    // Each row is a damaged source and the error it must raise. A length of hex 21, which is 33,
    // cannot be met by a single block of 16, and FF FF FF FF is -1 as a signed number. A null
    // message means that the text contains the path, so just that is looked for.
    struct Case {
        const char* name;
        QByteArray sealed; // empty: no source file at all
        const char* message;
    } cases[] = {
        {"missing source", QByteArray(), nullptr},
        {"short header", QByteArray("\x05\x00", 2), "Stream read error"},
        {"body not whole blocks", QByteArray("\x05\x00\x00\x00", 4) + QByteArray(17, 'x'),
            "Invalid buffer size for decryption"},
        {"size beyond the blocks", QByteArray("\x21\x00\x00\x00", 4) + QByteArray(16, 'x'),
            "Stream read error"},
        {"negative size", QByteArray("\xff\xff\xff\xff", 4) + QByteArray(16, 'x'), "Stream read error"},
    };
    for (const Case& c : cases) {
        // The case name is part of the file name, so the missing source cannot be satisfied by a
        // file from another row.
        const QString source = tmp.file("sealed_") + c.name;
        if (!c.sealed.isEmpty())
            WriteTestFile(source, c.sealed);
        try {
            DecryptFile(source, tmp.file("dest"), "geheim");
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ECryptError& e) {
            if (c.message) {
                EXPECT_EQ(e.message(), c.message) << c.name;
            } else {
                EXPECT_TRUE(e.message().contains(source)) << e.message().toStdString();
            }
        }
        // Read back after each failure: the old content must have survived, even where the header
        // was readable.
        EXPECT_EQ(ReadTestFile(tmp.file("dest")), QByteArray("vorher")) << c.name;
    }
    EXPECT_THROW(EncryptFile(tmp.file("fehlt"), tmp.file("dest"), "geheim"), ECryptError);
    EXPECT_THROW(EncryptFile(tmp.file("plain"), tmp.file("kein/ordner/dest"), "geheim"), ECryptError);
    // EncryptFile must not create missing folders on the way to its destination.
    EXPECT_FALSE(QFile::exists(tmp.file("kein")));
    EXPECT_EQ(ReadTestFile(tmp.file("dest")), QByteArray("vorher"));
    // An empty plain file: a header of 0 and no blocks.
    WriteTestFile(tmp.file("empty"), QByteArray());
    // The destination that outlived the failures above is replaced as soon as a call succeeds.
    EXPECT_TRUE(EncryptFile(tmp.file("empty"), tmp.file("dest"), "geheim"));
    EXPECT_EQ(ReadTestFile(tmp.file("dest")), QByteArray(4, '\0'));
}

} // namespace
