#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace online {

// The system's secure random source (OpenSSL's generator, seeded by the kernel). Seeds, room codes and seat
// tokens come from here, never from the die's generator.
class SecureRandom {
public:
    // Fills `out`; aborts the process when the source fails, since nothing secret may come from a weak one.
    static void Fill(void* out, size_t bytes);
    static uint64_t Next64();
    // `bytes` random bytes as lower-case hex.
    static std::string Hex(size_t bytes);
};

}  // namespace online
