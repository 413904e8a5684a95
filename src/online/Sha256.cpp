/*
 * Hashes text with OpenSSL's one-call digest and writes raw bytes as hex.
 */
#include "online/Sha256.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace online {

std::string Sha256::Hex(std::string_view bytes) {
    // Room for the largest digest OpenSSL has; `size` then tells how much was filled, 32 bytes
    // here.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    return ToHex(digest, size);
}

std::string Sha256::ToHex(const unsigned char* bytes, size_t size) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        // High half first: 0x4F becomes "4f".
        out[2 * i] = Digits[bytes[i] >> 4];
        out[2 * i + 1] = Digits[bytes[i] & 0xF];
    }
    return out;
}

bool Sha256::SameSecret(std::string_view a, std::string_view b) {
    // The lengths must match first, as CRYPTO_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace online
