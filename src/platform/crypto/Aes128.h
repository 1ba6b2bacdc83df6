#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>

// AES-128 (FIPS-197) in ECB mode over whole 16-byte blocks, without padding.
class Aes128Ecb
{
public:
    using Key = std::array<std::uint8_t, 16>;
    enum class Direction { Encrypt, Decrypt };

    Aes128Ecb(const Key& key, Direction direction);
    ~Aes128Ecb();
    Aes128Ecb(const Aes128Ecb&) = delete;
    Aes128Ecb& operator=(const Aes128Ecb&) = delete;

    // Processes size bytes (a multiple of 16) from in to out; in and out may be the same buffer.
    // Throws std::runtime_error when the cipher library fails.
    void process(const std::uint8_t* in, std::uint8_t* out, std::size_t size);
    QByteArray process(const QByteArray& blocks);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};
