/*
 * Checks AES-128 in ECB mode against the known FIPS 197 example in both directions, and how it
 * treats empty and incomplete input.
 */
#include "platform/crypto/Aes128.h"

#include <gtest/gtest.h>

namespace
{

TEST(Aes128Ecb, Fips197KnownAnswer)
{
    Aes128Ecb::Key key;
    // The key of the example is simply the bytes 0 to 15 in order.
    for (int i = 0; i < 16; ++i)
        key[std::size_t(i)] = std::uint8_t(i);
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray sealed = QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
    Aes128Ecb enc(key, Aes128Ecb::Direction::Encrypt);
    Aes128Ecb dec(key, Aes128Ecb::Direction::Decrypt);
    EXPECT_EQ(enc.process(plain), sealed);
    EXPECT_EQ(dec.process(sealed), plain);
    // ECB: equal blocks give equal output, block by block.
    EXPECT_EQ(enc.process(plain + plain), sealed + sealed);
    // Empty input is zero whole blocks, so it gives empty output and no error.
    EXPECT_EQ(enc.process(QByteArray()), QByteArray());
}

TEST(Aes128Ecb, RefusesPartialBlocks)
{
    Aes128Ecb enc(Aes128Ecb::Key{}, Aes128Ecb::Direction::Encrypt);
    // 17 bytes are one block and one byte over; nothing is padded, the call throws.
    EXPECT_THROW(enc.process(QByteArray(17, 'x')), std::invalid_argument);
}

} // namespace
