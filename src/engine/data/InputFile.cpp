/*
 * Reads a whole regular file into memory under a byte limit, and turns arbitrary bytes into text
 * for one line. Read opens the file, checks the kind and size of what was opened, then reads to
 * the end while watching the limit. The outcome is either Ok with the bytes, or another status
 * with the reason both with and without the path.
 */
#include "engine/data/InputFile.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/data/Fd.hpp"

namespace engine {
namespace {

std::string Describe(const std::filesystem::path& file, const std::string& why) {
    return "cannot read " + file.string() + ": " + why;
}

// The reason is moved last, because the full message is built from it first.
void Fail(InputFile::Result& r, InputFile::Status status, const std::filesystem::path& file, std::string why) {
    r.status = status;
    r.error = Describe(file, why);
    r.why = std::move(why);
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";  // O_RDONLY opens a folder on some systems
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Length of the UTF-8 sequence at `s[i]` when it is valid and not a C1 control; 0 otherwise.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = b(0);
    // Bytes 0x80 to 0xC1 give 0: they are continuation bytes or could only start an overlong form.
    // Values from 0xF5 up fall into the 3 branch here and are reset on the next line.
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (c >= 0xF5) n = 0;
    // The length is checked before the following bytes are touched, so a sequence cut off at the
    // end counts as invalid.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(k) & 0xC0) != 0x80) return 0;
    if (n == 2 && c == 0xC2 && b(1) < 0xA0) return 0;                                     // U+0080..U+009F
    if (n == 3 && ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) >= 0xA0))) return 0;  // overlong, surrogate
    if (n == 4 && ((c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) >= 0x90))) return 0;  // overlong, past U+10FFFF
    return n;
}

}  // namespace

InputFile::Result InputFile::Read(const std::filesystem::path& file, Kind kind) {
    return Read(file, Cap(kind));
}

InputFile::Result InputFile::Read(const std::filesystem::path& file, size_t maxBytes) {
    Result r;
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) {
        const int err = errno;
        Fail(r,
             err == ENOENT   ? Status::Missing
             : err == EISDIR ? Status::NotAFile
                             : Status::Unreadable,
             file, err == EISDIR ? "a folder, not a regular file" : std::generic_category().message(err));
        return r;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(fd.Get(), &st) != 0) {
        Fail(r, Status::Unreadable, file, std::generic_category().message(errno));
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(r, Status::NotAFile, file, KindOf(st.st_mode) + ", not a regular file");
        return r;
    }
    const auto tooLarge = [&] {
        Fail(r, Status::TooLarge, file, "larger than " + std::to_string(maxBytes) + " bytes");
        return r;
    };
    // A sparse file claims its size without the blocks: refused before reading, whatever it holds.
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) return tooLarge();
    std::string out;
    // Bounded by maxBytes through the check above.
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    // The reported size is only a hint; the loop ends when read returns 0, so a file that shrank
    // gives fewer bytes without an error.
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(r, Status::Unreadable, file, std::generic_category().message(errno));
            return r;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > maxBytes) return tooLarge();  // it grew while being read
    }
    r.status = Status::Ok;
    r.bytes = std::move(out);
    return r;
}

// The limit counts bytes of the input, not of the result: one escape byte 0x1B becomes the four
// characters \x1b. A multi-byte character that starts before the limit is copied whole, so up to
// three bytes beyond it may be used.
std::string InputFile::Printable(std::string_view text, size_t maxBytes) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    size_t i = 0;
    while (i < text.size() && i < maxBytes) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Doubled so that a backslash in the text cannot be mistaken for the start of an escaped
        // byte.
        if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (const size_t n = c >= 0x80 ? Utf8Length(text, i) : 0; n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out += "\\x";
            out += Hex[c >> 4];
            out += Hex[c & 15];
            ++i;
        }
    }
    if (i < text.size()) out += "...";
    return out;
}

}  // namespace engine
