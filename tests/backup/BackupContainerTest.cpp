/*
 * Pins the backup container's byte layout and the naming rules around it. The first tests pack a
 * temporary folder, read the result back as raw bytes and compare fixed offsets; the later ones
 * call the header, record, date and name functions directly. A container is an 84-byte header
 * record, one record of the same layout for each file, then the compressed bodies in the same
 * order. An expected value that has to change here means the stored format has changed.
 */
#include "backup/BackupContainer.h"

#include "BackupTestKit.h"
#include "backup/BackupWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

// Reads four bytes, lowest first, so 0B 00 00 00 gives 11. The quint8 casts keep a byte of 0x80 or
// more from being sign-extended over the higher bytes. Offsets are not checked, so callers assert
// the size first.
quint32 le32(const QByteArray& b, int offset)
{
    return quint32(quint8(b[offset])) | quint32(quint8(b[offset + 1])) << 8
        | quint32(quint8(b[offset + 2])) << 16 | quint32(quint8(b[offset + 3])) << 24;
}

TEST(BackupContainerFormat, OneSmallFileGivesTheKnownBytes)
{
    TempDir src;
    TempDir out;
    WriteBytes(src.file("A.DB"), "abc");
    SetModified(src.file("A.DB"), QDateTime(QDate(2004, 5, 3), QTime(17, 12, 35)));
    EventLog log;
    const BackupEvents events = log.events();
    const QString container = out.file("FB03.05.2004v000.CCB");
    ASSERT_TRUE(WriteBackupFile("*.*", src.path(), container, "Test", 240, &events))
        << log.errors.join("|").toStdString();

    const QByteArray b = ReadBytes(container);
    // Two records of 84 bytes and an 11-byte body: 2 * 84 + 11 = 179.
    ASSERT_EQ(b.size(), 179);
    // Record 0: header text, totals, number of files, version.
    EXPECT_EQ(quint8(b[0]), 8);
    EXPECT_EQ(b.mid(1, 8), QByteArray("240:Test"));
    EXPECT_EQ(b.mid(9, 59), QByteArray(59, '\0'));
    // Both record kinds share one layout. At offsets 68, 72 and 76 the header keeps the total
    // size, the file count and the total compressed size, where a file record keeps its size,
    // packed time and compressed size.
    EXPECT_EQ(le32(b, 68), 3u);
    EXPECT_EQ(le32(b, 72), 1u);
    EXPECT_EQ(le32(b, 76), 11u);
    EXPECT_EQ(quint8(b[80]), 240);
    EXPECT_EQ(b.mid(81, 3), QByteArray(3, '\0'));
    // Record 1: the file.
    EXPECT_EQ(quint8(b[84]), 4);
    EXPECT_EQ(b.mid(85, 4), QByteArray("A.DB"));
    EXPECT_EQ(b.mid(89, 63), QByteArray(63, '\0'));
    EXPECT_EQ(le32(b, 84 + 68), 3u);
    // 2004-05-03 17:12:34 packed: (24 << 25) | (5 << 21) | (3 << 16) | (17 << 11) | (12 << 5) | 17.
    EXPECT_EQ(le32(b, 84 + 72), (24u << 25) | (5u << 21) | (3u << 16) | (17u << 11) | (12u << 5) | 17u);
    EXPECT_EQ(le32(b, 84 + 76), 11u);
    EXPECT_EQ(b.mid(84 + 80, 4), QByteArray(4, '\0'));
    // The body starts at 2 * 84 = 168. It is a whole zlib stream: 78da opens it and the last four
    // bytes are the Adler-32 of "abc", 024d0127.
    EXPECT_EQ(b.mid(168), QByteArray::fromHex("78da4b4c4a0600024d0127"));

    EXPECT_EQ(log.started, 3);
    EXPECT_EQ(log.steps, QStringList({"1 A.DB 3", "OK"}));
}

TEST(BackupContainerFormat, EmptyFolderGivesHeaderOnly)
{
    TempDir src;
    TempDir out;
    const QString container = out.file("FB03.05.2004v000.CCL");
    ASSERT_TRUE(WriteBackupFile("*.*", src.path(), container, "leer", 240));
    const QByteArray b = ReadBytes(container);
    // With no files the header record stands alone, and writing it still counts as success.
    ASSERT_EQ(b.size(), 84);
    EXPECT_EQ(le32(b, 68), 0u);
    EXPECT_EQ(le32(b, 72), 0u);
    EXPECT_EQ(le32(b, 76), 0u);
}

TEST(BackupContainerFormat, HeaderTextAndComment)
{
    EXPECT_EQ(MakeBackupHeaderName(240, "Manuelle Datensicherung"), QString("240:Manuelle Datensicherung"));
    // The version is padded to three digits, and the colon stays even when the comment is empty.
    EXPECT_EQ(MakeBackupHeaderName(7, ""), QString("007:"));
    EXPECT_EQ(GetBackupComment("240:Vor Restauration"), QString("Vor Restauration"));
    // Only the first colon separates, so a comment may itself contain colons.
    EXPECT_EQ(GetBackupComment("240:a:b"), QString("a:b"));
    EXPECT_EQ(GetBackupComment("ohne Doppelpunkt"), QString("ohne Doppelpunkt"));

    // 63 characters of comment: 62 survive behind "240:".
    TempDir src;
    TempDir out;
    const QString comment = QString(62, 'x') + "Y";
    const QString container = out.file("c.CCB");
    ASSERT_TRUE(WriteBackupFile("*.*", src.path(), container, comment, 230));
    QString header;
    ASSERT_TRUE(ReadBackupHeaderName(container, header));
    // Header text holds at most 66 characters; "230:" takes 4 and leaves 62, so the final Y is cut
    // without an error.
    EXPECT_EQ(header, "230:" + QString(62, 'x'));
    EXPECT_FALSE(ReadBackupHeaderName(out.file("fehlt.CCB"), header));
}

TEST(BackupContainerFormat, RecordsRoundTripWithAnsiNames)
{
    Theader r;
    bool ok = false;
    r.name = ToAnsiName(QString::fromUtf8("Müller€.DB"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r.name, QByteArray("M\xfcller\x80.DB"));
    // Sizes are signed 32-bit values and must come back negative, so that a reader can recognise a
    // damaged one.
    r.size = -5;
    r.dosDateTime = 0x12345678;
    r.compressedSize = 0x7FFFFFFF;
    // 240 does not fit a signed byte; it has to come back as 240, not as -16.
    r.version = 240;
    const QByteArray bytes = EncodeTheader(r);
    ASSERT_EQ(bytes.size(), BackupRecordSize);
    const Theader back = DecodeTheader(bytes.constData());
    EXPECT_EQ(FromAnsiName(back.name), QString::fromUtf8("Müller€.DB"));
    EXPECT_EQ(back.size, -5);
    EXPECT_EQ(back.dosDateTime, 0x12345678u);
    EXPECT_EQ(back.compressedSize, 0x7FFFFFFF);
    EXPECT_EQ(back.version, 240);

    ToAnsiName(QString::fromUtf8("日本.txt"), &ok);
    EXPECT_FALSE(ok);
}

TEST(BackupContainerFormat, DosDateTime)
{
    const QDateTime t(QDate(2004, 5, 3), QTime(17, 12, 35));
    // Seconds are stored halved: 35 / 2 gives 17, which unpacks to 34.
    EXPECT_EQ(FromDosDateTime(ToDosDateTime(t)), QDateTime(QDate(2004, 5, 3), QTime(17, 12, 34)));
    // The packed year counts from 1980, so earlier times are raised to the first moment it can
    // express.
    EXPECT_EQ(FromDosDateTime(ToDosDateTime(QDateTime(QDate(1970, 1, 1), QTime(0, 0)))),
        QDateTime(QDate(1980, 1, 1), QTime(0, 0)));
    EXPECT_FALSE(FromDosDateTime(0).isValid()); // month 0
    EXPECT_FALSE(FromDosDateTime((24u << 25) | (13u << 21) | (1u << 16)).isValid());
}

TEST(BackupContainerFormat, StoredNamesAndContainerNames)
{
    struct Case {
        const char* name;
        bool plain;
    };
    // Only the exact names "." and ".." are refused, which is why "..x" passes. Backslash and
    // colon are refused on every platform, and so are control characters, including 0x7f.
    const Case cases[] = {{"Tables.sqlite", true}, {"Version.Dat", true}, {"a b.txt", true}, {"..x", true},
        {"", false}, {".", false}, {"..", false}, {"../x", false}, {"/etc/passwd", false}, {"a\\b", false},
        {"C:x", false}, {"a\nb", false}, {"x\x7f", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainStoredName(QString::fromUtf8(c.name)), c.plain) << c.name;

    // The number after "v" needs at least three digits, letter case counts, and the whole name
    // must match, so neither a path in front nor ".tmp" behind is accepted.
    const std::pair<const char*, bool> names[] = {{"FB03.05.2004v000.CCB", true},
        {"FB03.05.2004v1234.CCT", true}, {"FB03.05.2004v00.CCB", false}, {"FB03.05.2004v000.CCB.tmp", false},
        {"fb03.05.2004v000.CCB", false}, {"FB03-05-2004v000.CCB", false}, {"../FB03.05.2004v000.CCB", false},
        {"FB03.05.2004v000.XCB", false}};
    for (const auto& [name, valid] : names)
        EXPECT_EQ(IsBackupContainerName(name), valid) << name;

    // The date is turned round to year, month, day so that plain string comparison follows time;
    // the extension is dropped and does not affect the order.
    EXPECT_EQ(BackupNameSortKey("FB03.05.2004v007.CCB"), QString("20040503v007"));
    EXPECT_LT(BackupNameSortKey("FB31.12.2003v009.CCB"), BackupNameSortKey("FB01.01.2004v000.CCB"));
    EXPECT_LT(BackupNameSortKey("FB01.01.2004v001.CCB"), BackupNameSortKey("FB01.01.2004v002.CCA"));
}

} // namespace
