// Feeds arbitrary bytes to the match record reader and replays what reads. Besides crashes, hangs and leaks it
// checks that a record that reads is written back and read again unchanged, as the next start would see it, and
// that a record the replay refuses says why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "match/record/MatchJournal.hpp"
#include "match/record/MatchRecord.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = match::MatchRecord::Parse(text);
    if (!parsed.record) {
        if (parsed.error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const auto again = match::MatchRecord::Parse(match::MatchRecord::Serialize(*parsed.record));
    if (!again.record || !(*again.record == *parsed.record)) __builtin_trap();
    std::string error;
    const auto journal = match::MatchJournal::Rebuild(*parsed.record, error);
    if (!journal && error.empty()) __builtin_trap();
    if (journal && !(journal->Record() == *parsed.record)) __builtin_trap();
    return 0;
}
