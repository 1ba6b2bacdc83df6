/*
 * Checks how a log line is formatted and how the log file is created, extended, trimmed and given
 * up. The plain format tests need no files; the others call WriteSyslog in the fixture's program
 * folder and compare the file's bytes before and after. The trim rule is worked out a second time
 * in expectedKept, so a change of the limits has to be made in both places. When the log cannot be
 * written, logging switches itself off through SyslogEnabled and shows no box.
 */
#include "core/base/Syslog.h"

#include "ProgramFolderFixture.h"

#include <QDir>
#include <QRegularExpression>

namespace
{

class SyslogTest : public ProgramFolderTest
{
protected:
    // A log of exactly `size` bytes made of numbered CR LF lines.
    static QByteArray numberedLog(int size)
    {
        QByteArray bytes;
        // Each line has 14 bytes, so a size that is no multiple of 14 ends inside a line: 51,200
        // bytes are 3,657 whole lines and 2 bytes more.
        for (int i = 0; bytes.size() < size; ++i)
            bytes += QByteArray("Zeile ") + QByteArray::number(i).rightJustified(6, '0') + "\r\n";
        bytes.truncate(size);
        return bytes;
    }
    // What the trim keeps: everything after the first line feed at or after size - 20,001.
    static QByteArray expectedKept(const QByteArray& log)
    {
        // For 51,200 bytes the search starts at 31,199 and meets the line feed at 31,205, so
        // 19,994 bytes stay. Starting one byte before the last 20,000 lets a line that begins
        // exactly there be kept whole. qMax covers logs shorter than that.
        const qsizetype lineFeed = log.indexOf('\n', qMax<qsizetype>(0, log.size() - 20001));
        return lineFeed < 0 ? QByteArray() : log.mid(lineFeed + 1);
    }
    static QList<QByteArray> lines(const QByteArray& bytes)
    {
        // A closing line feed yields an empty last piece, which is dropped so that the count is
        // that of the lines. The carriage return stays on each line.
        QList<QByteArray> result = bytes.split('\n');
        if (!result.isEmpty() && result.last().isEmpty())
            result.removeLast();
        return result;
    }
};

// The user stands right-aligned in 20 columns and is cut after 20. Carriage return and line feed
// each turn into one blank, so "a\r\nb" becomes "a  b" with two.
TEST(SyslogLine, Format)
{
    const QDateTime time(QDate(2024, 3, 5), QTime(7, 8, 9));
    struct Case {
        const char* user;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {"", "PROGSTART", "05.03.2024 07:08:09<                    >PROGSTART"},
        {"  1 : meier", "LOGIN", "05.03.2024 07:08:09<           1 : meier>LOGIN"},
        {"123456789012345678901234", "X", "05.03.2024 07:08:09<12345678901234567890>X"},
        // One call is one line, whatever the message holds.
        {"", "a\r\nb", "05.03.2024 07:08:09<                    >a  b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            FormatSyslogLine(time, QString::fromUtf8(c.user), QString::fromUtf8(c.message)).toStdString(),
            c.expected)
            << c.message;
}

// The number is padded to three places but not cut, so 1234 takes four; the name is cut after 15
// characters.
TEST(SyslogLine, SessionTag)
{
    EXPECT_EQ(FormatSessionTag(1, QStringLiteral("meier")), QStringLiteral("  1 : meier"));
    EXPECT_EQ(FormatSessionTag(12, QStringLiteral("abcdefghijklmnopqrstu")),
        QStringLiteral(" 12 : abcdefghijklmno"));
    EXPECT_EQ(FormatSessionTag(1234, QStringLiteral("x")), QStringLiteral("1234 : x"));
    EXPECT_EQ(NoSessionTag(), QStringLiteral("????"));
}

TEST_F(SyslogTest, FirstCallCreatesTheLogAndAppendsLines)
{
    // The first write must meet a folder without a log, or creating it would not be tested.
    ASSERT_FALSE(QFile::exists(SyslogFileName));
    WriteSyslog(QStringLiteral("PROGSTART"));
    CurrentUserName = QStringLiteral("  3 : weber");
    WriteSyslog(QStringLiteral("LOGIN"));
    WriteSyslogTimestamp();

    const QByteArray log = readAll(home.file(QStringLiteral("Syslog.txt")));
    const auto all = lines(log);
    ASSERT_EQ(all.size(), 3);
    // The split took the line feeds away, so each line must still end in the carriage return. The
    // user part must be exactly 20 characters wide.
    const QRegularExpression pattern(QStringLiteral(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d<(.{20})>(.*)\r$)"));
    const char* expected[][2] = {{"                    ", "PROGSTART"}, {"           3 : weber", "LOGIN"},
        {"           3 : weber", "TIMESTAMP"}};
    for (int i = 0; i < 3; ++i) {
        const auto match = pattern.match(QString::fromUtf8(all[i]));
        ASSERT_TRUE(match.hasMatch()) << all[i].constData();
        EXPECT_EQ(match.captured(1), QString::fromUtf8(expected[i][0]));
        EXPECT_EQ(match.captured(2), QString::fromUtf8(expected[i][1]));
    }
    EXPECT_TRUE(SyslogEnabled);
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(SyslogTest, TrimStartsAt51200Bytes)
{
    const QString path = home.file(QStringLiteral("Syslog.txt"));
    // One byte below the limit, the limit itself, and well above it: at 51,199 the whole log
    // stays, from 51,200 on just its tail.
    for (int size : {51199, 51200, 60000}) {
        const QByteArray before = numberedLog(size);
        writeAll(path, before);
        WriteSyslog(QStringLiteral("NEU"));
        const QByteArray after = readAll(path);
        const QByteArray kept = size < 51200 ? before : expectedKept(before);
        // Must hold before going on, since the added part is found by skipping the length of the
        // kept one.
        ASSERT_TRUE(after.startsWith(kept)) << size;
        const QByteArray added = after.mid(kept.size());
        EXPECT_TRUE(added.endsWith(">NEU\r\n")) << size;
        EXPECT_EQ(lines(added).size(), 1) << size;
        if (size >= 51200) {
            EXPECT_LE(kept.size(), 20000);
            EXPECT_TRUE(kept.startsWith("Zeile ")) << "kept part starts at a line";
        }
    }
    // No temporary file may be left behind by the trims.
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Templog.$$$"))));
}

TEST_F(SyslogTest, TrimWithoutLineFeedKeepsOnlyTheNewLine)
{
    const QString path = home.file(QStringLiteral("Syslog.txt"));
    // Long enough to be trimmed but without a line feed to start after, so nothing of the old
    // content is kept.
    writeAll(path, QByteArray(52000, 'x'));
    WriteSyslog(QStringLiteral("NEU"));
    const QByteArray after = readAll(path);
    EXPECT_EQ(lines(after).size(), 1);
    EXPECT_TRUE(after.endsWith(">NEU\r\n"));
}

TEST_F(SyslogTest, UnwritableLogSwitchesLoggingOffWithoutABox)
{
    boxes->setMode(ScriptedMessageBackend::Mode::Strict);
    const QString path = home.file(QStringLiteral("Syslog.txt"));
    // Above the trim limit, so a trim that touched the file before noticing the write protection
    // would show in its content.
    const QByteArray before = numberedLog(60000);
    writeAll(path, before);
    makeReadOnly(path);

    WriteSyslog(QStringLiteral("A"));
    EXPECT_FALSE(SyslogEnabled);
    EXPECT_EQ(readAll(path), before) << "a write-protected log keeps its content";
    // With logging already off, a further call must leave the file alone and stay silent too.
    WriteSyslog(QStringLiteral("B"));
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(SyslogTest, LogThatCannotBeCreatedSwitchesLoggingOff)
{
    // A folder where the log should be: it can be neither opened as a file nor created.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Syslog.txt")));
    WriteSyslog(QStringLiteral("A"));
    EXPECT_FALSE(SyslogEnabled);
    EXPECT_TRUE(QFileInfo(home.file(QStringLiteral("Syslog.txt"))).isDir());
    EXPECT_EQ(boxes->count(), 0);
}

} // namespace
