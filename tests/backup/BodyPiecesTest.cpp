// Large files are compressed in pieces side by side; their bodies must still be one zlib stream
// of the whole file that a reader inflates with the known length.
#include "BackupTestKit.h"
#include "backup/BackupRestore.h"
#include "backup/BackupWriter.h"
#include "backup/BodyCompressor.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace
{

// Inflates a zlib stream expected to give exactly size bytes; null on any zlib error, on a
// different length or on bytes after the stream.
QByteArray Inflate(const QByteArray& body, qsizetype size)
{
    // The spare byte gives a stream that is too long room to show itself: with size 10 it can
    // write an eleventh byte, and total_out then no longer equals size.
    QByteArray out(size + 1, '\0');
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        return {};
    // The cast is needed because zlib declares its input pointer without const; inflate only reads
    // through it.
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    s.avail_in = uInt(body.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    // With Z_FINISH one call has to do everything, so a stream that is cut short or does not fit
    // the buffer ends in something other than Z_STREAM_END.
    const int rc = inflate(&s, Z_FINISH);
    // Three things must hold together: the stream reached its end and its checksum matched, no
    // input is left behind it, and the length is exact.
    const bool ok = rc == Z_STREAM_END && s.avail_in == 0 && qsizetype(s.total_out) == size;
    inflateEnd(&s);
    if (!ok)
        return {};
    out.resize(size);
    return out;
}

// Table-like text with pictures and free pages in between.
QByteArray LargeFileBytes(qint64 size, quint32 seed)
{
    QByteArray out;
    out.reserve(size);
    // Even parts are 600000 bytes of records and odd parts 400000 bytes of noise, each with its
    // own seed. For 1500000 bytes three parts make 1600000, and the truncation below drops the
    // rest. The same size and seed give the same bytes again.
    for (quint32 part = 0; out.size() < size; ++part)
        out += part % 2 == 1 ? NoiseBytes(400000, seed + part) : TableLikeBytes(600000, seed + part);
    out.truncate(size);
    return out;
}

TEST(BodyPieces, LargeFilesInflateToTheirBytesWhateverTheThreadsAndBudget)
{
    TempDir dir;
    // Just above the limit, whole pieces only, a one-byte last piece; then a small file, which
    // keeps the one-call bytes.
    const qint64 sizes[] = {DeflatePieceThreshold + 1, 5 * DeflatePieceSize, 5 * DeflatePieceSize + 1, 70000};
    std::vector<BodyCompressor::Source> sources;
    std::vector<QByteArray> data;
    for (qint64 size : sizes) {
        data.push_back(LargeFileBytes(size, quint32(size)));
        sources.push_back({dir.file(QString::number(size)), size});
        WriteBytes(sources.back().path, data.back());
    }
    std::vector<QByteArray> first;
    // One budget is smaller than any of the files and the other larger than all of them together,
    // so both a starved and an unhindered run are covered.
    for (const auto& [budget, threads] : {std::pair<qint64, int>(1, 2), {qint64(1) << 30, 8}}) {
        BodyCompressor compressor(sources, budget, threads);
        for (size_t i = 0; i < sources.size(); ++i) {
            const BodyCompressor::Body body = compressor.take(i);
            ASSERT_EQ(body.failure, BodyCompressor::Failure::None) << i;
            EXPECT_EQ(body.data.left(2), QByteArray::fromHex("78da")) << i;
            // Compared inside EXPECT_TRUE, so a mismatch prints the file and budget and not
            // megabytes of data.
            EXPECT_TRUE(Inflate(body.data, data[i].size()) == data[i])
                << "file " << i << " budget " << budget;
            // The first run fills the list, one body per source; once it holds all four, the
            // second run is compared with it. The bytes must therefore not depend on threads or
            // budget, beyond merely inflating to the same content.
            if (first.size() < sources.size())
                first.push_back(body.data);
            else
                EXPECT_TRUE(body.data == first[i]) << "file " << i << " threads " << threads;
        }
    }
    // The last source is the one of 70000 bytes, so its body must equal a single compress2 call at
    // level 9.
    EXPECT_TRUE(first.back() == Compress9(data.back()));
}

TEST(BodyPieces, LargeFilesMissingOrChangedFail)
{
    TempDir dir;
    // Half a piece above the threshold, so the declared size asks for compression in pieces.
    const qint64 size = DeflatePieceThreshold + DeflatePieceSize / 2;
    WriteBytes(dir.file("gewachsen"), LargeFileBytes(size + 1, 1));
    // One whole piece is missing, which leaves this file half a piece below the threshold although
    // its declared size lies above it.
    WriteBytes(dir.file("geschrumpft"), LargeFileBytes(size - DeflatePieceSize, 2));
    WriteBytes(dir.file("gut"), LargeFileBytes(size, 3));
    BodyCompressor compressor({{dir.file("fehlt"), size}, {dir.file("gewachsen"), size},
                                  {dir.file("geschrumpft"), size}, {dir.file("gut"), size}},
        1 << 20, 4);
    EXPECT_EQ(compressor.take(0).failure, BodyCompressor::Failure::Open);
    EXPECT_EQ(compressor.take(1).failure, BodyCompressor::Failure::Read);
    EXPECT_EQ(compressor.take(2).failure, BodyCompressor::Failure::Read);
    const BodyCompressor::Body good = compressor.take(3);
    EXPECT_EQ(good.failure, BodyCompressor::Failure::None);
    // The expected bytes are generated again from the same size and seed.
    EXPECT_TRUE(Inflate(good.data, size) == LargeFileBytes(size, 3));
}

TEST(BodyPieces, RestoreTakesALargeBody)
{
    // Declared first and so destroyed last: the program folder stays redirected until the restore
    // and the other folders are done with.
    ScopedProgramFolder programFolder;
    TempDir source;
    TempDir backups;
    TempDir work;
    const QByteArray large = LargeFileBytes(DeflatePieceThreshold + 12345, 9);
    WriteBytes(source.file("Tables.sqlite"), large);
    WriteBytes(source.file("Version.Dat"), "240");
    EventLog log;
    // The callbacks write into log through its address, so log has to outlive events.
    const BackupEvents events = log.events();
    ASSERT_TRUE(
        WriteBackupFile("*.*", source.path(), backups.file("FB03.05.2004v000.CCL"), "Gross", 240, &events));
    // Data001 does not exist yet at this point; the restore has to create the folder itself.
    ASSERT_TRUE(RestoreBackupContainer(backups.path(), "FB03.05.2004v000.CCL", work.file("Data001"), &events))
        << log.errors.join("|").toStdString();
    EXPECT_TRUE(log.errors.isEmpty());
    EXPECT_TRUE(ReadBytes(work.file("Data001/Tables.sqlite")) == large);
    EXPECT_EQ(ReadBytes(work.file("Data001/Version.Dat")), QByteArray("240"));
}

} // namespace
