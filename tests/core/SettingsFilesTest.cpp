/*
 * Checks the loaders of the small settings files in the program folder, the conversion marker, the
 * sound file names and the cost type table. The loaders put their result into globals, so the
 * tests set those to a known value or call the loader again before looking. Case lists give a
 * file's content and the result expected from it; a null content means that the file is absent.
 * Clients, sounds and cost types are checked by direct calls.
 */
#include "core/startup/SettingsFiles.h"

#include "ProgramFolderFixture.h"

#include <QFont>

namespace
{

class SettingsFilesTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        SetupMandantFolders(1);
    }
    void settingsFile(const char* name, const QByteArray& content) { writeAll(home.file(name), content); }
};

// Just the first line counts, split at semicolons into seven texts of at most ten characters:
// "Zuschlag12345" becomes "Zuschlag12", and an eighth or ninth part is dropped. An empty part
// between semicolons empties its text ("a;;c"), but nothing after the last semicolon leaves the
// old text ("Eins;" keeps "2").
TEST_F(SettingsFilesTest, Partopt)
{
    const std::array<QString, 7> preset = {"1", "2", "3", "4", "5", "6", "7"};
    struct Case {
        QByteArray content;
        std::array<const char*, 7> texts;
    };
    const Case cases[] = {
        // Missing file and empty first line change nothing.
        {QByteArray(), {"1", "2", "3", "4", "5", "6", "7"}},
        {"\r\nA;B\r\n", {"1", "2", "3", "4", "5", "6", "7"}},
        {"\"Grund\";Bedarf;Zuschlag12345\r\nZweite;Zeile",
            {"Grund", "Bedarf", "Zuschlag12", "4", "5", "6", "7"}},
        {"a;;c;d;e;f;g;h;i", {"a", "", "c", "d", "e", "f", "g"}},
        {"Eins;", {"Eins", "2", "3", "4", "5", "6", "7"}},
        // Written in the Windows code page.
        {"M\xfc"
         "ll;\xc4nderung",
            {"Müll", "Änderung", "3", "4", "5", "6", "7"}},
    };
    for (const Case& c : cases) {
        // Texts that the file does not set keep their former value, so the preset must be restored
        // before every load.
        PartoptTexts = preset;
        QFile::remove(home.file("Partopt.txt"));
        // isNull, not isEmpty: a default QByteArray means no file, while an empty but non-null one
        // would still create it.
        if (!c.content.isNull())
            settingsFile("Partopt.txt", c.content);
        LoadPartopt();
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(PartoptTexts[i].toStdString(), c.texts[i])
                << c.content.constData() << " text " << i + 1;
    }
}

// A value that does not reach ten past the stop before it is moved there: 12 after 10 gives 20, 35
// after 30 gives 40, and -4 after 40 gives 50. A line with 0 or without a number gives no stop.
TEST_F(SettingsFilesTest, TabStops)
{
    struct Case {
        QByteArray content;
        QList<int> stops;
    };
    QByteArray many;
    QList<int> first32;
    // Forty lines from 20 to 800, of which the first 32, up to 640, are expected to count.
    for (int i = 1; i <= 40; ++i) {
        many += QByteArray::number(i * 20) + "\n";
        if (i <= 32)
            first32.append(i * 20);
    }
    const Case cases[] = {
        {QByteArray(), {}},
        {"5\r\n12\r\n0\r\n100\r\n", {10, 20, 100}},
        {"abc\n30\n 35 \n-4\n", {30, 40, 50}},
        {many, first32},
    };
    for (const Case& c : cases) {
        // A stop that no case contains, so the case without a file proves that the list is
        // emptied.
        TabStops = {999};
        QFile::remove(home.file("Tabstop.dat"));
        if (!c.content.isNull())
            settingsFile("Tabstop.dat", c.content);
        LoadTabStops();
        EXPECT_EQ(TabStops, c.stops) << c.content.constData();
    }
}

// Name and size fall back separately: size 4, a word or a missing second line gives 10 and keeps
// the name, and a blank name gives Arial and keeps the size.
TEST_F(SettingsFilesTest, DefaultFont)
{
    struct Case {
        QByteArray content;
        const char* family;
        int size;
    };
    const Case cases[] = {
        {QByteArray(), "Arial", 10},
        {"Courier New\r\n12\r\n", "Courier New", 12},
        {"Times\r\n4\r\n", "Times", 10},
        {"Times\r\nzwölf\r\n", "Times", 10},
        {"Times", "Times", 10},
        // No font is named: the editors keep Arial, the size still counts.
        {"\r\n14\r\n", "Arial", 14},
        {"   \r\n14\r\n", "Arial", 14},
    };
    for (const Case& c : cases) {
        QFile::remove(home.file("Deffont.txt"));
        if (!c.content.isNull())
            settingsFile("Deffont.txt", c.content);
        LoadDefaultFont();
        // Must stop here when no font was made, as the next lines dereference it.
        ASSERT_TRUE(DefaultFont);
        EXPECT_EQ(DefaultFont->family().toStdString(), c.family) << c.content.constData();
        EXPECT_EQ(DefaultFont->pointSize(), c.size) << c.content.constData();
        EXPECT_FALSE(DefaultFont->bold() || DefaultFont->italic());
    }
}

// The marker is a file whose extension is the client number in three digits, so client 7 being
// marked says nothing about client 1.
TEST_F(SettingsFilesTest, ConversionMarkerPerClient)
{
    EXPECT_FALSE(IsRgvConverted(7));
    ASSERT_TRUE(SetRgvConverted(7));
    EXPECT_TRUE(QFile::exists(home.file("RgvCnvrt.007")));
    EXPECT_TRUE(IsRgvConverted(7));
    EXPECT_FALSE(IsRgvConverted(1));

    // A write-protected marker cannot be rewritten: the call reports failure, shows one box and
    // leaves the old content.
    settingsFile("RgvCnvrt.008", "old");
    makeReadOnly(home.file("RgvCnvrt.008"));
    EXPECT_FALSE(SetRgvConverted(8));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->last().text.contains("schreibgeschützt"));
    EXPECT_EQ(readAll(home.file("RgvCnvrt.008")), QByteArray("old"));
}

TEST_F(SettingsFilesTest, NoEmptyRgFlag)
{
    LoadNoEmptyRgFlag();
    EXPECT_FALSE(NoEmptyRgFlag);
    // The file is empty on purpose: its existence sets the flag, not its content.
    settingsFile("NoEmptyRg.txt", "");
    LoadNoEmptyRgFlag();
    EXPECT_TRUE(NoEmptyRgFlag);
}

TEST_F(SettingsFilesTest, SoundFiles)
{
    // Indexed by sound number; 0 and 4 share one file.
    const char* names[] = {"Ding.wav", "notify.wav", "chimes.wav", "chord.wav", "Ding.wav"};
    for (int nr = 0; nr <= 4; ++nr)
        EXPECT_EQ(SoundFileName(nr).toStdString(), (SoundsPath + names[nr]).toStdString());
    EXPECT_FALSE(SoundFileAvailable(1)) << "no sound folder yet";
    ASSERT_TRUE(QDir().mkpath(SoundsPath));
    // With just this one file in the folder, sound 1 is available and sound 2 is not, so the check
    // looks at the file and not at the folder.
    writeAll(SoundsPath + "notify.wav", "RIFF");
    EXPECT_TRUE(SoundFileAvailable(1));
    EXPECT_FALSE(SoundFileAvailable(2));
}

TEST_F(SettingsFilesTest, FirstCostTypePerRubric)
{
    // Pairs are rubric and cost type; slot i holds the first cost type of rubric i + 1. Rubric 1
    // takes 9 and not the later 15, rubric 2 takes 7 and not 11, rubric 3 has none and stays 0,
    // and rubrics 0 and 4 have no slot.
    InitRubrikKostart({{0, 5}, {2, 7}, {1, 9}, {2, 11}, {4, 13}, {1, 15}});
    EXPECT_EQ(RubrikKostart, (std::array<int, 3>{9, 7, 0}));
    // An empty list must clear what the call before it left.
    InitRubrikKostart({});
    EXPECT_EQ(RubrikKostart, (std::array<int, 3>{0, 0, 0}));
}

} // namespace
