#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The one way a file that comes from outside the program is read: scripts, records, preferences, templates and
// other assets. The file is opened without blocking (a FIFO or a device never stalls the start), anything but a
// regular file is refused, and a file larger than its kind's cap is refused before a byte is read, so no input
// can make the game wait for ever or take memory without bound. A symbolic link is followed: what it points at
// is held to the same rules.
class InputFile {
public:
    enum class Kind { Script, Record, Prefs, Template, Asset };
    enum class Status { Ok, Missing, NotAFile, TooLarge, Unreadable };

    static constexpr size_t ScriptCap = 8 << 20;    // a generated script may run to a million lines
    static constexpr size_t RecordCap = 1 << 20;    // a long match is a few kilobytes
    static constexpr size_t PrefsCap = 1 << 20;     // a handful of values
    static constexpr size_t TemplateCap = 4 << 20;  // the largest template is under 200 KB
    static constexpr size_t AssetCap = 64 << 20;    // sprites and sounds; the music loop is under 2 MB
    static constexpr size_t Cap(Kind kind) {
        switch (kind) {
            case Kind::Script:
                return ScriptCap;
            case Kind::Record:
                return RecordCap;
            case Kind::Prefs:
                return PrefsCap;
            case Kind::Template:
                return TemplateCap;
            case Kind::Asset:
                return AssetCap;
        }
        return 0;
    }

    struct Result {
        Status status = Status::Unreadable;
        std::optional<std::string> bytes;  // set when status is Ok
        std::string error;                 // otherwise one sentence that names the path
        std::string why;                   // the same without the path ("a named pipe, not a regular file")
    };

    [[nodiscard]] static Result Read(const std::filesystem::path& file, Kind kind);
    // The same with an explicit cap (a caller whose format has its own limit).
    [[nodiscard]] static Result Read(const std::filesystem::path& file, size_t maxBytes);

    // `text` fit for one line on a terminal: control bytes (C0, DEL and the C1 range) and bytes that are not
    // UTF-8 as \xNN, a backslash doubled; at most `maxBytes` of the text, then "...". Valid UTF-8 stays readable.
    static std::string Printable(std::string_view text, size_t maxBytes = 200);
};

}  // namespace engine
