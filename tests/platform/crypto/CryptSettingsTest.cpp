/*
 * Checks how the scrambler's start values are read from an ini file: from the shipped one, from
 * one chosen at run time, and from files that must be refused. The chosen file is shared state, so
 * a test that changes it has to put it back.
 */
#include "platform/crypto/CryptSettings.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace
{

void writeIni(const QString& path, const QByteArray& content)
{
    // The file is closed when f goes out of scope, so its content is on disk before the caller
    // loads it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

TEST(CryptSettings, ShippedValuesAreFound)
{
    const CryptSettings& s = CurrentCryptSettings();
    EXPECT_EQ(s.rightsScrambleStart, 0x5A3C);
    EXPECT_EQ(s.settingsScrambleStart, 0x3C5A);
    EXPECT_TRUE(s.sourceFile.endsWith("crypt.ini"));
}

TEST(CryptSettings, ReadsHexAndDecimalAndRefusesBadFiles)
{
    TempDir tmp;
    writeIni(tmp.file("ok.ini"), "[Scrambler]\nRightsStart=0x1234\nSettingsStart=42\n");
    const CryptSettings s = LoadCryptSettings(tmp.file("ok.ini"));
    EXPECT_EQ(s.rightsScrambleStart, 0x1234);
    EXPECT_EQ(s.settingsScrambleStart, 42);

    // One value is absent, one is 70000 and so above the 16-bit limit of 65535, and one is no
    // number.
    struct Bad {
        const char* name;
        QByteArray content;
    } bad[] = {
        {"missing.ini", "[Scrambler]\nRightsStart=1\n"},
        {"big.ini", "[Scrambler]\nRightsStart=70000\nSettingsStart=1\n"},
        {"text.ini", "[Scrambler]\nRightsStart=abc\nSettingsStart=1\n"},
    };
    for (const Bad& b : bad) {
        writeIni(tmp.file(b.name), b.content);
        EXPECT_THROW(LoadCryptSettings(tmp.file(b.name)), std::runtime_error) << b.name;
    }
    EXPECT_THROW(LoadCryptSettings(tmp.file("gibtsnicht.ini")), std::runtime_error);
}

TEST(CryptSettings, ChosenFileWins)
{
    TempDir tmp;
    // Taken as a copy, since the current settings are about to change.
    const CryptSettings shipped = CurrentCryptSettings();
    writeIni(tmp.file("crypt.ini"), "[Scrambler]\nRightsStart=7\nSettingsStart=8\n");
    SetCryptSettingsFile(tmp.file("crypt.ini"));
    EXPECT_EQ(CurrentCryptSettings().rightsScrambleStart, 7);
    EXPECT_EQ(CurrentCryptSettings().settingsScrambleStart, 8);
    // The temporary file goes with tmp, and later tests expect the shipped values.
    SetCryptSettingsFile(shipped.sourceFile);
    EXPECT_EQ(CurrentCryptSettings().rightsScrambleStart, shipped.rightsScrambleStart);
}

} // namespace
