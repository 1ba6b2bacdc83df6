/*
 * Tests the two kinds of text file kept for addresses: the history of filter expressions and the
 * saved selections of marked address numbers. They check the exact bytes on disk as well as what
 * comes back on reading. Failures are expected as a message box together with an untouched or
 * absent file.
 */
#include "AdressToolsFixture.h"
#include "core/startup/Globals.h"
#include "masterdata/partners/AdrSuche.h"
#include "masterdata/partners/AdressSelection.h"
#include "masterdata/partners/AdressTextFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>

using AdressFiles = AdressToolsFixture;

namespace
{

// Returns the entries from top to bottom, so a comparison covers their order too.
QStringList AdrSucheComboItems(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

} // namespace

TEST_F(AdressFiles, HistoryIsWrittenAndReadAsCodePage1252WithCrLf)
{
    QComboBox box;
    box.setEditable(true);
    // Without a history file the box simply stays empty; the last line of the test makes sure that
    // no message appeared.
    LoadAdrSuche(box);
    EXPECT_EQ(box.count(), 0);
    for (const char* expression : {"A_Ort='München'", "A_Name1='Müller € & Söhne'"}) {
        box.setEditText(QString::fromUtf8(expression));
        AddAdrSucheEntry(box);
    }
    // The later expression stands first. The euro sign is the telling character: code page 1252
    // stores it as 80 hex, while Latin-1 has no place for it.
    EXPECT_EQ(ReadTestFile(AdrSucheFileName()),
        QByteArray("A_Name1='M\xFCller \x80 & S\xF6hne'\r\nA_Ort='M\xFCnchen'\r\n"));
    EXPECT_EQ(box.currentText(), QStringLiteral("A_Name1='Müller € & Söhne'"));

    QComboBox again;
    again.setEditable(true);
    // Some text is put in first to show that loading empties the edit line and does not select the
    // newest entry.
    again.setEditText(QStringLiteral("alt"));
    LoadAdrSuche(again);
    EXPECT_EQ(AdrSucheComboItems(again),
        (QStringList{QStringLiteral("A_Name1='Müller € & Söhne'"), QStringLiteral("A_Ort='München'")}));
    EXPECT_EQ(again.currentText(), QString());
    EXPECT_EQ(boxes->count(), 0);
}

// Fills the history to its limit and then adds one exact repeat and one near repeat.
TEST_F(AdressFiles, HistoryKeepsThirtyTwoNewestAndIgnoresAnExactRepeat)
{
    QStringList items;
    for (int i = 0; i < kAdrSucheMax; ++i)
        items << QStringLiteral("A_Nr=%1").arg(i);
    ASSERT_TRUE(WriteAdressTextFile(AdrSucheFileName(), items));
    QComboBox box;
    box.setEditable(true);
    LoadAdrSuche(box);

    box.setEditText(QStringLiteral("A_Nr=5"));
    AddAdrSucheEntry(box);
    EXPECT_EQ(AdrSucheComboItems(box), items) << "a repeat changes nothing, not even its place";

    // Differs from an existing entry only in case and a trailing blank, yet counts as new. It goes
    // to the top, and the oldest entry at the end drops out to keep the limit.
    box.setEditText(QStringLiteral("a_nr=5 "));
    AddAdrSucheEntry(box);
    QStringList expected = items.mid(0, kAdrSucheMax - 1);
    expected.prepend(QStringLiteral("a_nr=5 "));
    EXPECT_EQ(AdrSucheComboItems(box), expected) << "case and blanks count";
    QStringList stored;
    // The file must have lost the oldest entry as well, not just the box.
    ASSERT_EQ(ReadAdressTextFile(AdrSucheFileName(), stored), AdressFileRead::Ok);
    EXPECT_EQ(stored, expected);
}

TEST_F(AdressFiles, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    const QString path = AdrSucheFileName();
    WriteTestFile(path, "A_Nr=1\r\n");
    // Taking away the write permission makes the next save fail while the file can still be read.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    QComboBox box;
    box.setEditable(true);
    LoadAdrSuche(box);
    box.setEditText(QStringLiteral("A_Nr=2"));
    AddAdrSucheEntry(box);
    // The permission is given back before the first ASSERT, which could leave the test early and
    // would then leave a read-only file behind.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().kind, MessageKind::Error);
    EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("kann nicht geschrieben werden")))
        << boxes->last().text.toStdString();
    EXPECT_EQ(ReadTestFile(path), QByteArray("A_Nr=1\r\n"));

    // A selection into a folder that is not there.
    addAdress(7, {{"A_Selected", true}});
    boxes->clear();
    // The marked address 7 is needed to get as far as writing. Without any mark the save would
    // already stop with the message about missing marks.
    EXPECT_FALSE(SaveAdressSelectionFile(QDir(SelectPath).filePath(QStringLiteral("fehlt/Auswahl.sel"))));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("Auswahl.sel")))
        << boxes->last().text.toStdString();
}

// Each number takes six characters with its semicolon. Thirteen make 78, which is not yet over 80,
// so a line ends after the fourteenth with 84. Forty numbers therefore give lines of 14, 14 and
// 12.
TEST_F(AdressFiles, SelectionLinesEndOnceLongerThanEightyCharacters)
{
    QList<int> numbers;
    for (int i = 0; i < 40; ++i)
        numbers << 10000 + i;
    const QStringList lines = FormatAdressSelectionLines(numbers);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 84);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("10000;10001;")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("10039;")));
    EXPECT_EQ(ParseAdressSelectionLines(lines), numbers);
    EXPECT_EQ(FormatAdressSelectionLines({12, 15, 230}), QStringList{QStringLiteral("12;15;230;")});
}

// The function returns the number before the first semicolon and cuts that piece off the line
// passed in. A piece that is empty, not a number or without a closing semicolon gives 0, so "9"
// yields 0 and uses up the line.
TEST_F(AdressFiles, TakeNextSelNrTakesOnePieceAtATime)
{
    struct Case {
        const char* line;
        int number;
        const char* rest;
    };
    const Case cases[] = {{"12;15;", 12, "15;"}, {"9", 0, ""}, {";4;", 0, "4;"}, {"x1;2;", 0, "2;"},
        {" 3;", 3, ""}, {"", 0, ""}};
    for (const Case& c : cases) {
        QString line = QString::fromLatin1(c.line);
        EXPECT_EQ(TakeNextSelNr(line), c.number) << c.line;
        EXPECT_EQ(line, QString::fromLatin1(c.rest)) << c.line;
    }
    // An unfinished last piece is not dropped but comes out as 0.
    EXPECT_EQ(ParseAdressSelectionLines({QStringLiteral("7;8;9")}), (QList<int>{7, 8, 0}));
}

TEST_F(AdressFiles, SelectionRoundTripThroughAFileNamedWithUmlauts)
{
    for (int nr : {3, 12, 15, 230})
        addAdress(nr);
    setMarks({12, 15, 230});
    const QString path = QDir(SelectPath).filePath(QStringLiteral("Müller Größe.sel"));
    ASSERT_TRUE(SaveAdressSelectionFile(path));
    EXPECT_EQ(ReadTestFile(path), QByteArray("12;15;230;\r\n"));

    // Loading replaces the marks and does not add to them: address 3, marked here, must be
    // unmarked afterwards.
    setMarks({3});
    ASSERT_TRUE(LoadAdressSelectionFile(path));
    EXPECT_EQ(markedNumbers(), (QList<int>{12, 15, 230}));
    EXPECT_EQ(boxes->count(), 0);
}

// Saving with nothing marked must not create an empty file.
TEST_F(AdressFiles, SavingWithoutMarkedAddressesSaysSo)
{
    addAdress(1);
    const QString path = QDir(SelectPath).filePath(QStringLiteral("leer.sel"));
    EXPECT_FALSE(SaveAdressSelectionFile(path));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Es sind keine Sätze markiert!"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(AdressFiles, SelectionDialogsOfferSelFilesInTheSelectFolder)
{
    for (const bool save : {true, false}) {
        auto dialog = MakeAdressSelectionDialog(save);
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Auswahldateien(*.sel)")});
        // Canonical paths are compared so that two spellings of the same folder count as equal.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(SelectPath).canonicalPath());
        EXPECT_EQ(dialog->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Only the save dialog adds the ending by itself; when opening, the name is taken as
        // chosen.
        EXPECT_EQ(dialog->defaultSuffix(), save ? QStringLiteral("sel") : QString());
    }
}
