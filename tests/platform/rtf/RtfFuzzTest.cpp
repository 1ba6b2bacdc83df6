/*
 * Feeds damaged and extreme input to ReadRtf and checks that whatever text came out survives a
 * trip through WriteRtf and back. Both tests go through readWriteRead: one with a fixed table of
 * extreme inputs, the other with valid seeds that mutate has changed at random. Whether the first
 * read reports success does not matter; the second must succeed, because its input is the writer's
 * own output.
 */
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace
{

// The first two literals join into one string, so there are three seeds.
const QByteArray kSeeds[] = {
    R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}{\f1 Times;}}{\colortbl ;\red255\green0\blue0;})"
    R"(\pard\tx1134\tqr\tx5000\plain\f1\fs24\b Gr\'fc\'dfe\b0\tab \u8364?\par\qc{\cf1\ul rot}\line x\par})",
    R"({\rtf1{\*\generator x;}{\info{\title t}}{\pict\wmetafile8\picw10\bin3 abc}\trowd A\cell B\cell\row})",
    R"({\rtf1\uc2 a\u-10179\'3f\'3f\u-8704??{\field{\*\fldinst X}{\fldrslt Y}}\~\-\_\\\{\}})",
};

// One random change of the kind a damaged file or a hostile writer produces.
void mutate(QByteArray& data, QRandomGenerator& rng)
{
    static const QByteArray kPieces[] = {"{", "}", "\\", "\\'", "\\u", "\\bin", "\\uc", "\\par", "\\fs",
        "\\tx", "\\*", "\\fonttbl", "\\colortbl", "\\f", "\\cf", ";", "-", "99999999999999999999",
        "\\u-99999999", "\\'z", "\\pict", "\\cell", "\\row", "\xff", "\xc3"};
    // The position may equal the size, so pieces can also be put after the last byte.
    const qsizetype pos = data.isEmpty() ? 0 : qsizetype(rng.bounded(quint32(data.size() + 1)));
    switch (rng.bounded(5)) {
    case 0:
        data.insert(pos, kPieces[rng.bounded(int(std::size(kPieces)))]);
        break;
    case 1:
        // At the position after the last byte there is nothing to overwrite.
        if (pos < data.size())
            data[pos] = char(rng.bounded(256));
        break;
    case 2:
        data.remove(pos, rng.bounded(8));
        break;
    // A position of 0 empties the data, so later changes in the same round must cope with an empty
    // array.
    case 3:
        data.truncate(pos);
        break;
    default: {
        // The copy must start at an existing byte, hence no plus one here, and empty data has to
        // be kept away from a bound of 0.
        const qsizetype from = data.isEmpty() ? 0 : qsizetype(rng.bounded(quint32(data.size())));
        data.insert(pos, data.mid(from, rng.bounded(16)));
        break;
    }
    }
}

// Reading never fails hard, and what was read can be written and read again to the same text.
void readWriteRead(const QByteArray& input)
{
    QTextDocument doc;
    ReadRtf(input, doc);
    const QByteArray rtf = WriteRtf(doc);
    QTextDocument again;
    // ASSERT leaves only this helper, not the test that called it. The input is percent-encoded so
    // that raw bytes stay readable in the message.
    ASSERT_TRUE(ReadRtf(rtf, again)) << input.toPercentEncoding().constData();
    ASSERT_EQ(again.toRawText(), doc.toRawText()) << input.toPercentEncoding().constData();
}

} // namespace

TEST(RtfFuzz, HostileInputs)
{
    // Deep enough that a reader calling itself once per group would need 200000 nested calls.
    const QByteArray deep = QByteArray(200000, '{');
    const QByteArray cases[] = {
        "{\\rtf1" + deep + "Text" + QByteArray(200000, '}'),
        "{\\rtf1 a" + deep,
        "{\\rtf1" + QByteArray(100000, '}') + "x",
        "{\\rtf1 a\\bin2147483647 b}",
        "{\\rtf1 a\\bin-5 b}",
        "{\\rtf1 a\\bin99999999999999999999",
        "{\\rtf1\\uc2147483647 \\u65 abc}",
        "{\\rtf1\\fs999999999 gross\\li-99999999999 \\tx99999999999\\fi2147483647 x}",
        "{\\rtf1\\u99999999999 \\u-99999999 \\u65535 \\u-32768 x}",
        "{\\rtf1" + QByteArray(100000, '\\'),
        "{\\rtf1{\\colortbl" + QByteArray(50000, ';') + "}\\cf40000 x\\highlight-1 y}",
        "{\\rtf1{\\fonttbl" + QByteArray("{\\f2147483647 ") + QByteArray(100000, 'A') + "}}\\f2147483647 x}",
        "{\\rtf1\\pard" + QByteArray(20000, 't').prepend("\\tx1") + " x}",
        "{\\rtf1 \\" + QByteArray(5000, 'a') + "123 z}",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'4",
        "{\\rtf1 \\*",
        "{\\rtf1{\\*\\x" + deep,
        "{\\rtf1\\pict" + deep,
    };
    // A failed case does not stop the loop, so the remaining ones still run.
    for (const QByteArray& c : cases)
        readWriteRead(c);

    // 5000 tab stop words may leave no more than 64 stops in the paragraph.
    QTextDocument doc;
    ReadRtf("{\\rtf1\\pard" + QByteArray("\\tx100").repeated(5000) + " x}", doc);
    EXPECT_LE(doc.begin().blockFormat().tabPositions().size(), 64);
}

TEST(RtfFuzz, RandomMutationsOfValidTexts)
{
    // Fixed seed: a failure can be repeated.
    QRandomGenerator rng(20240301);
    for (int round = 0; round < 20000; ++round) {
        QByteArray data = kSeeds[rng.bounded(int(std::size(kSeeds)))];
        // One to twelve changes, applied one upon the other to a copy of the seed.
        const int changes = 1 + rng.bounded(12);
        for (int i = 0; i < changes; ++i)
            mutate(data, rng);
        readWriteRead(data);
        // Stops at the first failing input instead of reporting up to 20000 of them.
        if (HasFatalFailure())
            return;
    }
}
