/*
 * Keeps named int, float and text values in one map and stores them as a JSON file with a backup
 * beside it. The constructor loads the file; if it is damaged, the original is set aside and the
 * backup, or else the defaults, take over. Setters only change the map and mark it dirty, and Save
 * or SaveIfDirty then writes it through the save queue. If a damaged file could not be set aside,
 * saveBlocked_ holds the reason and later saves are refused, so the original is not overwritten.
 */
#include "engine/data/Prefs.hpp"

#include <cfloat>
#include <charconv>
#include <iterator>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/data/AtomicFile.hpp"
#include "engine/data/JsonObject.hpp"
#include "engine/data/SaveQueue.hpp"
#include "engine/base/Log.hpp"

namespace engine {
namespace {

using json = nlohmann::json;

// Parse rejects a file with a different number as a whole, so changing this sends existing files
// through UseFallback unless Parse learns to read them.
constexpr int FileVersion = 1;
constexpr const char* IntsKey = "ints";
constexpr const char* FloatsKey = "floats";
constexpr const char* StringsKey = "strings";

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    auto p = file;
    // Appends to the name itself, where the / operator would add a path component: "a/b.json" with
    // ".bak" gives "a/b.json.bak".
    p += suffix;
    return p;
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 (overlong forms, surrogates and values past
// U+10FFFF are ill-formed, as the JSON writer sees them).
size_t SequenceLength(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t len = 0;
    // Bounds for the second byte only, narrowed for four lead bytes; later bytes use the full 0x80
    // to 0xBF. For example ED A0 80 would encode the surrogate U+D800, and fails because A0 is
    // above the 0x9F allowed after ED.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c == 0xE0) len = 3, lo = 0xA0;
    else if (c == 0xED) len = 3, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) len = 3;
    else if (c == 0xF0) len = 4, lo = 0x90;
    else if (c == 0xF4) len = 4, hi = 0x8F;
    else if (c >= 0xF1 && c <= 0xF3) len = 4;
    else return 0;
    // Must come before the reads of the following bytes, which would otherwise run past the end.
    if (i + len > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < len; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return len;
}

// The JSON writer refuses ill-formed UTF-8, so such bytes become U+FFFD before they are stored.
std::string ToValidUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (const size_t len = SequenceLength(s, i)) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            // Moves on by a single byte, so each bad byte gets its own replacement: E2 82 at the
            // end of the text becomes two U+FFFD.
            ++i;
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t len = SequenceLength(s, i);
        if (!len) return false;
        i += len;
    }
    return true;
}

// Keys are looked up in the form they were stored in.
std::string StoredKey(const std::string& key) { return IsValidUtf8(key) ? key : ToValidUtf8(key); }

// Follows the order of the variant's alternatives: int, float, text. The result is one of the
// three key constants itself, which Serialize relies on when it compares pointers.
const char* SectionOf(const Prefs::Value& v) {
    switch (v.index()) {
        case 0: return IntsKey;
        case 1: return FloatsKey;
        default: return StringsKey;
    }
}

std::string JoinDropped(const std::vector<std::string>& dropped) {
    std::string out;
    for (const auto& d : dropped) out += (out.empty() ? "" : ", ") + d;
    return out;
}

}  // namespace

// A queue passed in is borrowed; without one the object creates and owns its own. The initialisers
// read earlier members (own_, folder_, file_), so the class has to declare them in this order.
Prefs::Prefs(std::filesystem::path folder, SaveQueue* saves)
    : folder_(std::move(folder)),
      own_(saves ? nullptr : std::make_unique<SaveQueue>(0.0)),
      saves_(saves ? saves : own_.get()),
      file_(folder_ / FileName),
      backup_(WithSuffix(file_, ".bak")) {
    Load();
}

// Queued saves capture this, so the file is flushed while the values they serialise still exist.
Prefs::~Prefs() {
    onSaveFailed_ = {};  // whoever listened may be gone by now; the log line still says it
    (void)saves_->Flush(file_);
}

// ---- values

const Prefs::Value* Prefs::Find(const std::string& key) const {
    // Uses the same repair as StoredKey. Different ill-formed keys can therefore meet in one
    // entry: the single bytes FF and FE both become U+FFFD.
    auto it = values_.find(IsValidUtf8(key) ? key : ToValidUtf8(key));
    return it == values_.end() ? nullptr : &it->second;
}

// Types are not converted: a key holding a float gives def here, just as a missing key does. The
// other getters work the same way.
int32_t Prefs::GetInt(const std::string& key, int32_t def) const {
    const Value* v = Find(key);
    const auto* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : def;
}

float Prefs::GetFloat(const std::string& key, float def) const {
    const Value* v = Find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
    const Value* v = Find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : def;
}

// True for a value of whatever type, so a getter of another type may still return its default.
bool Prefs::HasKey(const std::string& key) const { return Find(key) != nullptr; }

void Prefs::Put(const std::string& key, Value value) {
    auto [it, added] = values_.try_emplace(StoredKey(key), value);
    if (!added) {
        // Variants compare by alternative first, so replacing the int 1 with the float 1.0 does
        // count as a change.
        if (it->second == value) return;  // rewriting the same value is not a change worth a save
        it->second = std::move(value);
    }
    dirty_ = true;
    // A new change earns a new attempt: SaveIfDirty stays idle after a failure until this is
    // cleared.
    lastSaveFailed_ = false;
}

void Prefs::SetInt(const std::string& key, int32_t value) { Put(key, value); }

void Prefs::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no NaN or infinity: the file would not load back.
        Log::Warning("Preference " + key + " not stored: the float is not finite");
        return;
    }
    Put(key, value);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    // Repaired before it is stored, so GetString may return a text that differs from the one
    // passed in.
    Put(key, IsValidUtf8(value) ? value : ToValidUtf8(value));
}

void Prefs::DeleteKey(const std::string& key) {
    // Removing a key that is not there changes nothing and so causes no save.
    if (values_.erase(StoredKey(key)) == 0) return;
    dirty_ = true;
    lastSaveFailed_ = false;
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
    lastSaveFailed_ = false;
}

// ---- saving

bool Prefs::Save() {
    // Goes through Failed too, so a refused save is logged and reported like a write error.
    if (!saveBlocked_.empty()) return Failed("Preferences not saved to " + file_.string() + ": " + saveBlocked_);
    const std::string text = Serialize(values_);
    std::string error;
    // On failure dirty_ is left as it was, so unsaved changes still count as unsaved.
    if (!saves_->WriteNow(file_, text, error)) return Failed("Preferences not saved: " + error);
    dirty_ = false;
    lastSaveFailed_ = false;
    return true;
}

bool Prefs::Failed(const std::string& message) {
    Log::Error(message);
    // Set before the listener runs, so a SaveIfDirty call made from the listener returns at once
    // instead of failing again.
    lastSaveFailed_ = true;
    if (onSaveFailed_) onSaveFailed_(message);
    return false;
}

// Meant to be called often: it does nothing without changes, and after a failure it waits for the
// next change, so one broken disk does not log an error on each call.
void Prefs::SaveIfDirty() {
    if (!dirty_ || lastSaveFailed_) return;
    if (!saveBlocked_.empty()) {
        (void)Save();  // says why it refuses
        return;
    }
    // Cleared before the queue is called: if the callback reported a failure during that call,
    // clearing afterwards would wipe the mark it had set.
    dirty_ = false;  // the queue has these values now; a failed write makes them unsaved again
    // Written as they stand when the queue writes them, so a save that waits is not written out for nothing.
    const auto done = [this](bool ok, const std::string& error) {
        if (ok) {
            lastSaveFailed_ = false;
            return;
        }
        // Values may have changed since, but one mark covers them all, as the whole map is written
        // each time.
        dirty_ = true;
        (void)Failed("Preferences not saved: " + error);
    };
    // The bytes are produced by a function that reads values_ when it is run, so both it and the
    // callback need this object alive.
    saves_->Save(file_, SaveQueue::Bytes([this] { return Serialize(values_); }), done);
}

// ---- loading

void Prefs::Load() {
    std::string error;
    // The map stays empty here, so getters return the defaults their callers pass.
    if (!AtomicFile::MakeFolder(folder_, error)) {
        Log::Warning("Preferences folder unusable, using defaults: " + error);
        return;
    }
    AtomicFile::RemoveStaleTemps(file_);
    AtomicFile::RemoveStaleTemps(backup_);

    bool missing = false;
    const auto text = AtomicFile::Read(file_, missing, error, MaxFileBytes);
    if (!text) {
        // A missing file is a normal first start: no warning, and the backup is not consulted. An
        // unreadable one has no bytes to copy, hence the null pointer.
        if (!missing) UseFallback("cannot be read (" + error + ")", nullptr);
        return;
    }
    Parsed parsed = Parse(*text);
    if (!parsed.ok) {
        UseFallback("is corrupt (" + parsed.error + ")", &*text);
        return;
    }
    values_ = std::move(parsed.values);
    if (parsed.dropped.empty()) {
        // Only a file from which nothing was dropped reaches the backup, so a partly damaged file
        // does not replace the last good copy.
        RefreshBackup(*text);
        return;
    }
    std::filesystem::path aside;
    // Must happen before the save below, which replaces the file and with it the dropped entries.
    const bool kept = KeepAside(&*text, aside, error);
    Log::Warning("Preferences file " + file_.string() + " has bad values, dropped: " + JoinDropped(parsed.dropped) +
                 "; the other values are kept; " +
                 (kept ? "the original is kept as " + aside.filename().string()
                       : "it will not be overwritten (" + error + ")"));
    if (kept) {
        dirty_ = true;
        (void)Save();
    } else {
        // The good values stay usable and changeable in memory, but this object no longer writes
        // the file.
        saveBlocked_ = "the damaged file could not be kept aside";
    }
}

void Prefs::UseFallback(const std::string& problem, const std::string* badBytes) {
    std::string error;
    std::filesystem::path aside;
    // Done before the backup is loaded and saved, because that save would overwrite the damaged
    // original.
    const bool kept = KeepAside(badBytes, aside, error);

    std::string source = "the defaults";
    bool missing = false;
    std::string backupError;
    // A backup that is missing or cannot be read is passed over, leaving the defaults; one that
    // can be read but not parsed is mentioned in the warning.
    if (const auto backup = AtomicFile::Read(backup_, missing, backupError, MaxFileBytes)) {
        Parsed parsed = Parse(*backup);
        if (parsed.ok) {
            values_ = std::move(parsed.values);
            source = "the last good copy " + backup_.filename().string();
            if (!parsed.dropped.empty()) source += " without " + JoinDropped(parsed.dropped);
        } else {
            source += " (" + backup_.filename().string() + " is unusable too)";
        }
    }
    Log::Warning("Preferences file " + file_.string() + " " + problem + "; " +
                 (kept ? "kept as " + aside.filename().string() : "left in place (" + error + ")") + "; using " +
                 source);
    // The values from the backup remain in use even so; only writing is blocked.
    if (!kept) {
        saveBlocked_ = "the unreadable file could not be kept aside";
        return;
    }
    // Saved at once, so the next start finds a good file instead of repeating the recovery.
    dirty_ = true;
    (void)Save();
}

// The bad bytes are copied out when we have them (the file is then replaced atomically by the next save, so a
// crash in between still finds it); an unreadable file is renamed out of the way instead.
bool Prefs::KeepAside(const std::string* badBytes, std::filesystem::path& aside, std::string& error) {
    // The time in seconds tells copies apart; within one second, or if a name is taken, "-1" to
    // "-999" is added.
    const std::string stem = file_.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 0; n < 1000; ++n) {
        aside = n == 0 ? std::filesystem::path(stem) : std::filesystem::path(stem + "-" + std::to_string(n));
        std::error_code ec;
        // Looks at the link itself, so a dangling link counts as taken. A failed query does not
        // report not_found either, so that name is skipped.
        if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found) continue;
        // The first free name decides: if writing or moving fails, the error is returned and no
        // further name is tried.
        return badBytes ? AtomicFile::WriteNew(aside, *badBytes, error) : AtomicFile::MoveNoReplace(file_, aside, error);
    }
    error = "no free name beside " + file_.string();
    return false;
}

void Prefs::RefreshBackup(const std::string& text) {
    bool missing = false;
    std::string error;
    // An unchanged backup is not rewritten on each start. One that is missing or unreadable falls
    // through to the write.
    if (const auto old = AtomicFile::Read(backup_, missing, error, MaxFileBytes); old && *old == text) return;
    if (!AtomicFile::Write(backup_, text, error)) Log::Warning("Preferences backup not refreshed: " + error);
}

// ---- format

Prefs::Parsed Prefs::Parse(std::string_view text) {
    // There are two grades of damage. A fault in the structure returns with ok false and no
    // values, while a single bad value is listed in dropped and the rest is kept.
    Parsed out;
    json root;
    switch (ReadJsonObject(text, root)) {
        case JsonObjectRead::Ok:
            break;
        case JsonObjectRead::Empty:
            out.error = "empty file";
            return out;
        case JsonObjectRead::NotJson:
            out.error = "not valid JSON";
            return out;
        case JsonObjectRead::NotObject:
            out.error = "not a JSON object";
            return out;
    }
    const auto version = root.find("version");
    // The type is tested before get, which would throw for a text. A version written as 1.0 is
    // refused as well.
    if (version == root.end() || !version->is_number_integer() || version->get<int64_t>() != FileVersion) {
        out.error = "unknown version";
        return out;
    }
    // All sections are checked before a value is taken, so a malformed one rejects the file as a
    // whole. A section that is absent stays null and counts as empty.
    const json* sections[3] = {nullptr, nullptr, nullptr};
    const char* names[3] = {IntsKey, FloatsKey, StringsKey};
    for (int i = 0; i < 3; ++i) {
        const auto it = root.find(names[i]);
        if (it == root.end()) continue;
        if (!it->is_object()) {
            out.error = std::string("\"") + names[i] + "\" is not an object";
            return out;
        }
        sections[i] = &*it;
    }
    out.ok = true;

    // Sections share one map, so a key can stand in two of them. The first wins, in the order
    // ints, floats, strings: "volume" in both ints and floats keeps the int and is reported as
    // stored twice.
    const auto add = [&](const std::string& key, Value v) {
        if (!out.values.try_emplace(key, std::move(v)).second) out.dropped.push_back(key + " (stored twice)");
    };
    if (sections[0]) {
        for (const auto& [key, v] : sections[0]->items()) {
            // Tested first because is_number_integer is true for unsigned values too, and a huge
            // one would turn negative when read as int64_t.
            if (v.is_number_unsigned()) {
                const auto u = v.get<uint64_t>();
                if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) add(key, static_cast<int32_t>(u));
                else out.dropped.push_back(key + " (out of 32-bit range)");
            } else if (v.is_number_integer()) {
                const auto i = v.get<int64_t>();
                if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                    add(key, static_cast<int32_t>(i));
                else out.dropped.push_back(key + " (out of 32-bit range)");
            } else {
                out.dropped.push_back(key + (v.is_number_float() ? " (not a whole number)" : " (not a number)"));
            }
        }
    }
    if (sections[1]) {
        for (const auto& [key, v] : sections[1]->items()) {
            // Whole numbers are accepted here: 3 loads as 3.0.
            if (!v.is_number()) {
                out.dropped.push_back(key + " (not a number)");
                continue;
            }
            const double d = v.get<double>();
            // Checked as a double, since converting a value such as 1e39 to float would be
            // undefined.
            if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) out.dropped.push_back(key + " (out of float range)");
            else add(key, static_cast<float>(d));
        }
    }
    if (sections[2]) {
        for (const auto& [key, v] : sections[2]->items()) {
            if (v.is_string()) add(key, v.get<std::string>());
            else out.dropped.push_back(key + " (not a text)");
        }
    }
    return out;
}

namespace {

// A JSON string as the JSON writer gives it (no ASCII escaping): the values are saved at the end of every frame
// that changed one, so the text is written directly instead of through a tree of JSON values.
void AppendQuoted(std::string& out, const std::string& s) {
    if (!IsValidUtf8(s)) {  // stored text never is; the writer's replacement then decides
        out += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
        return;
    }
    out += '"';
    for (const char ch : s) {
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) {
                    static constexpr char Hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += Hex[(ch >> 4) & 0xf];
                    out += Hex[ch & 0xf];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void AppendValue(std::string& out, const Prefs::Value& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) {
        // Large enough: the longest value, -2147483648, takes 11 characters.
        char buf[16];
        out.append(buf, std::to_chars(std::begin(buf), std::end(buf), *i).ptr);
    } else if (const auto* f = std::get_if<float>(&v)) {
        // Widening to double is exact, so 0.1f is written as 0.10000000149011612 and converts back
        // to the same float.
        out += json(static_cast<double>(*f)).dump();  // reads back exactly
    } else {
        AppendQuoted(out, std::get<std::string>(v));
    }
}

}  // namespace

std::string Prefs::Serialize(const Values& values) {
    // The layout of an indented JSON dump, sections in key order: floats, ints, strings, version.
    std::string out = "{\n";
    for (const char* section : {FloatsKey, IntsKey, StringsKey}) {
        out += "  \"";
        out += section;
        out += "\": {";
        bool first = true;
        for (const auto& [key, v] : values) {
            // Compares pointers, not text. This works because SectionOf returns the same constants
            // that the outer loop walks over.
            if (SectionOf(v) != section) continue;
            out += first ? "\n    " : ",\n    ";
            first = false;
            AppendQuoted(out, key);
            out += ": ";
            AppendValue(out, v);
        }
        // A section without entries closes on its own line as {}. The comma is always right,
        // because the version follows the last section.
        out += first ? "},\n" : "\n  },\n";
    }
    out += "  \"version\": ";
    out += std::to_string(FileVersion);
    out += "\n}\n";
    return out;
}

}  // namespace engine
