/*
 * Runs AES-128 through an OpenSSL context that the constructor sets up for one key and direction
 * and that both process overloads then share.
 */
#include "platform/crypto/Aes128.h"

#include <openssl/evp.h>

#include <climits>
#include <stdexcept>

struct Aes128Ecb::Context {
    EVP_CIPHER_CTX* ctx = nullptr;
    // Also runs when the constructor throws; EVP_CIPHER_CTX_free accepts the null left by a failed
    // allocation.
    ~Context() { EVP_CIPHER_CTX_free(ctx); }
};

Aes128Ecb::Aes128Ecb(const Key& key, Direction direction)
    : context_(std::make_unique<Context>())
{
    context_->ctx = EVP_CIPHER_CTX_new();
    // With padding left on, decryption would hold back the last block and process would fail on
    // written != chunk.
    if (!context_->ctx
        || EVP_CipherInit_ex(context_->ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr,
               direction == Direction::Encrypt ? 1 : 0)
            != 1
        || EVP_CIPHER_CTX_set_padding(context_->ctx, 0) != 1)
        throw std::runtime_error("AES-128 cannot be set up");
}

Aes128Ecb::~Aes128Ecb() = default;

void Aes128Ecb::process(const std::uint8_t* in, std::uint8_t* out, std::size_t size)
{
    if (size % 16 != 0)
        throw std::invalid_argument("AES-128 needs whole 16-byte blocks");
    while (size > 0) {
        // OpenSSL takes an int length, so a chunk is at most 2147483632 bytes, INT_MAX rounded
        // down to whole blocks.
        const int chunk = int(std::min<std::size_t>(size, std::size_t(INT_MAX) & ~std::size_t(15)));
        int written = 0;
        if (EVP_CipherUpdate(context_->ctx, out, &written, in, chunk) != 1 || written != chunk)
            throw std::runtime_error("AES-128 failed");
        in += chunk;
        out += chunk;
        size -= std::size_t(chunk);
    }
}

QByteArray Aes128Ecb::process(const QByteArray& blocks)
{
    QByteArray out(blocks.size(), Qt::Uninitialized);
    process(reinterpret_cast<const std::uint8_t*>(blocks.constData()),
        reinterpret_cast<std::uint8_t*>(out.data()), std::size_t(blocks.size()));
    return out;
}
