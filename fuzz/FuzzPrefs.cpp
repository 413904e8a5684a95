// Feeds arbitrary bytes to the preference file reader. Besides crashes and leaks it checks that whatever
// a file keeps is written back and read again unchanged, as the next run would see it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/data/Prefs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = engine::Prefs::Parse(text);
    if (!parsed.ok) return 0;
    const auto again = engine::Prefs::Parse(engine::Prefs::Serialize(parsed.values));
    if (!again.ok || !again.dropped.empty() || again.values != parsed.values) __builtin_trap();
    return 0;
}
