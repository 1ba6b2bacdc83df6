/*
 * Checks that compressed bodies can be taken by index in the order of the sources, whatever number
 * of threads and memory budget produce them. Each test writes files to a temporary folder, hands
 * their paths and expected sizes to a compressor and calls take in rising order. A file that fails
 * is reported in its own body and does not spoil the ones after it.
 */
#include "backup/BodyCompressor.h"

#include "BackupTestKit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

TEST(BodyCompressor, BodiesComeInOrderWhateverTheBudgetAndThreads)
{
    TempDir dir;
    std::vector<BodyCompressor::Source> sources;
    std::vector<QByteArray> data;
    for (int i = 0; i < 12; ++i) {
        // Sizes run from 1000 to 34000 bytes and each file has its own seed, so a body delivered
        // under the wrong index cannot match.
        data.push_back(TableLikeBytes(1000 + i * 3000, quint32(i + 5)));
        const QString path = dir.file(QString::number(i));
        WriteBytes(path, data.back());
        sources.push_back({path, data.back().size()});
    }
    // A budget below every file size lets one file at a time through; a large one lets all.
    for (const auto& [budget, threads] : {std::pair<qint64, int>(1, 4), {qint64(1) << 30, 8}, {1 << 20, 1}}) {
        BodyCompressor compressor(sources, budget, threads);
        for (size_t i = 0; i < sources.size(); ++i) {
            const BodyCompressor::Body body = compressor.take(i);
            EXPECT_EQ(body.failure, BodyCompressor::Failure::None);
            EXPECT_EQ(body.data, Compress9(data[i])) << i << " budget " << budget;
        }
    }
}

TEST(BodyCompressor, MissingOrChangedFilesFail)
{
    TempDir dir;
    WriteBytes(dir.file("gewachsen"), "abcdef");
    WriteBytes(dir.file("geschrumpft"), "ab");
    WriteBytes(dir.file("gut"), "abc");
    // Each source is declared with 3 bytes, while the files hold none at all, 6, 2 and 3: one
    // cannot be opened, two differ from their declared size and the last one fits.
    BodyCompressor compressor({{dir.file("fehlt"), 3}, {dir.file("gewachsen"), 3},
                                  {dir.file("geschrumpft"), 3}, {dir.file("gut"), 3}},
        1 << 20, 2);
    EXPECT_EQ(compressor.take(0).failure, BodyCompressor::Failure::Open);
    EXPECT_EQ(compressor.take(1).failure, BodyCompressor::Failure::Read);
    EXPECT_EQ(compressor.take(2).failure, BodyCompressor::Failure::Read);
    EXPECT_EQ(compressor.take(3).data, QByteArray::fromHex("78da4b4c4a0600024d0127"));
}

TEST(BodyCompressor, StoppedEarlyWithoutTakingEverything)
{
    TempDir dir;
    std::vector<BodyCompressor::Source> sources;
    for (int i = 0; i < 20; ++i) {
        WriteBytes(dir.file(QString::number(i)), NoiseBytes(200000, quint32(i)));
        sources.push_back({dir.file(QString::number(i)), 200000});
    }
    // The budget has room for one source of 200000 bytes but not for two, so work is still
    // outstanding when the test ends.
    BodyCompressor compressor(sources, 300000, 4);
    EXPECT_EQ(compressor.take(0).failure, BodyCompressor::Failure::None);
    // The destructor stops the workers although bodies are left.
}

} // namespace
