/*
 * Feeds tables of sample lines and names to three functions of the FTP client and compares what
 * they return, with no server involved. ParseFtpListLine splits a listing line into type, size and
 * name. IsVaultDownloadEntry takes that parsed entry and decides whether it may be offered for
 * download, and DescribeVaultFile turns a container name into the German text for the user.
 */
#include "backup/FtpIndy.h"

#include <gtest/gtest.h>

namespace
{

TEST(FtpListLine, LongListingLinesAreReadAsTypeSizeAndName)
{
    struct Case {
        const char* line;
        char type;
        qint64 size;
        const char* name;
    };
    // The type is the line's first letter in upper case, '-' for a plain file and '?' for a blank
    // line. A size that is no number or is negative becomes 0, and runs of blanks inside a name
    // shrink to one.
    const Case cases[] = {
        {"-rw-r--r--   1 tresor   tresor     179 May 03 17:12 FB03.05.2004v000.CCB", '-', 179,
            "FB03.05.2004v000.CCB"},
        // Without the group column.
        {"-rw-r--r-- 1 tresor 2048 Jan 01 2004 FB01.01.2004v001.CCA", '-', 2048, "FB01.01.2004v001.CCA"},
        {"drwxr-xr-x   2 tresor   tresor    4096 May 03 17:12 tresor", 'D', 4096, "tresor"},
        {"  -rw-r--r--  1 a  b  12  May  3  2004  name with  blanks.txt  ", '-', 12, "name with blanks.txt"},
        {"lrwxrwxrwx 1 a b 7 May 3 2004 link -> ziel", 'L', 7, "link -> ziel"},
        {"-rw-r--r-- 1 a b groß May 3 2004 x", '-', 0, "x"},
        {"-rw-r--r-- 1 a b -5 May 3 2004 x", '-', 0, "x"},
        {"total 12", 'T', 0, ""},
        {"", '?', 0, ""},
        {"   ", '?', 0, ""},
    };
    for (const Case& c : cases) {
        const FtpListEntry e = ParseFtpListLine(QString::fromUtf8(c.line));
        EXPECT_EQ(e.type, QLatin1Char(c.type)) << c.line;
        EXPECT_EQ(e.size, c.size) << c.line;
        EXPECT_EQ(e.name, QString::fromUtf8(c.name)) << c.line;
    }
    EXPECT_TRUE(ParseFtpListLine("drwx 1 a b 0 May 3 2004 d").isFolder());
    EXPECT_FALSE(ParseFtpListLine("").isEntry());
    EXPECT_TRUE(ParseFtpListLine("total 12").isFile()); // the listing's own rule; the name filter drops it
}

TEST(FtpListLine, OnlyContainerNamesOfTheKindAreOfferedForDownload)
{
    // A name passes if its extension is kind or twin. "###" serves as a twin that none of the
    // listed names carries.
    struct Case {
        const char* line;
        const char* kind;
        const char* twin;
        bool offered;
    };
    // Apart from a foreign extension, a folder, a leading dot, a slash in the name, a bare "CCB"
    // and text after the extension each lead to refusal. The slash cases keep a listed name from
    // pointing outside the download folder.
    const Case cases[] = {
        {"-rw-r--r-- 1 a b 179 May 3 2004 FB03.05.2004v000.CCB", "CCB", "CCA", true},
        {"-rw-r--r-- 1 a b 179 May 3 2004 FB03.05.2004v000.CCA", "CCB", "CCA", true},
        {"-rw-r--r-- 1 a b 179 May 3 2004 FB03.05.2004v000.CCL", "CCB", "CCA", false},
        {"-rw-r--r-- 1 a b 179 May 3 2004 FB03.05.2004v000.CCL", "CCL", "###", true},
        {"drwxr-xr-x 1 a b 179 May 3 2004 FB03.05.2004v000.CCB", "CCB", "CCA", false},
        {"-rw-r--r-- 1 a b 179 May 3 2004 ..", "CCB", "CCA", false},
        {"-rw-r--r-- 1 a b 179 May 3 2004 .FB03.05.2004v000.CCB", "CCB", "CCA", false},
        {"-rw-r--r-- 1 a b 179 May 3 2004 ../FB03.05.2004v000.CCB", "CCB", "CCA", false},
        {"-rw-r--r-- 1 a b 179 May 3 2004 x/FB03.05.2004v000.CCB", "CCB", "CCA", false},
        {"-rw-r--r-- 1 a b 179 May 3 2004 CCB", "CCB", "CCA", false},
        {"-rw-r--r-- 1 a b 179 May 3 2004 FB03.05.2004v000.CCB x", "CCB", "CCA", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVaultDownloadEntry(ParseFtpListLine(c.line), c.kind, c.twin), c.offered) << c.line;
}

TEST(FtpListLine, VaultFilesAreDescribedByTheirName)
{
    // The version must have three digits: "v1000" does not fit the pattern, so the fallback text
    // comes back without date or version, just as for an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"FB03.05.2004v000.CCA", "Datenablage vom 03.05.2004 Version 000"},
        {"FB03.05.2004v001.CCB", "Datenbanken vom 03.05.2004 Version 001"},
        {"FB03.05.2004v002.CCE", "Import/Export-Einstellungen vom 03.05.2004 Version 002"},
        {"FB03.05.2004v003.CCL", "Formular-Layouts vom 03.05.2004 Version 003"},
        {"FB03.05.2004v004.CCM", "Mahntexte vom 03.05.2004 Version 004"},
        {"FB03.05.2004v005.CCT", "Textbausteine vom 03.05.2004 Version 005"},
        {"FB03.05.2004v006.CCX", "Unbekanntes Sicherungsformatvom 03.05.2004 Version 006"},
        {"FB03.05.2004v1000.CCB", "Unbekanntes Sicherungsformat"},
        {"", "Unbekanntes Sicherungsformat"},
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(DescribeVaultFile(name), QString::fromUtf8(text)) << name;
}

} // namespace
