/*
 * Next64 and Hex both draw through Fill, so neither returns a value when the source fails.
 */
#include "online/SecureRandom.hpp"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <openssl/rand.h>

#include "online/Sha256.hpp"

namespace online {

void SecureRandom::Fill(void* out, size_t bytes) {
    // RAND_bytes reports success only as 1; its failures are 0 or -1, so a plain truth test would
    // let -1 through.
    if (RAND_bytes(static_cast<unsigned char*>(out), static_cast<int>(bytes)) != 1) {
        std::fputs("ludo: the secure random source failed\n", stderr);
        std::abort();
    }
}

uint64_t SecureRandom::Next64() {
    uint64_t v = 0;
    Fill(&v, sizeof v);
    return v;
}

std::string SecureRandom::Hex(size_t bytes) {
    std::vector<unsigned char> b(bytes);
    Fill(b.data(), b.size());
    // Two digits a byte: 16 bytes give 32 characters.
    return Sha256::ToHex(b.data(), b.size());
}

}  // namespace online
