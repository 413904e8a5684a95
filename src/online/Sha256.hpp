#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace online {

// SHA-256 from OpenSSL's libcrypto.
class Sha256 {
public:
    static std::string Hex(std::string_view bytes);  // 64 lower-case hex digits
    static std::string ToHex(const unsigned char* bytes, size_t size);
    // Compares in time independent of where they differ (for token hashes).
    static bool SameSecret(std::string_view a, std::string_view b);
};

}  // namespace online
