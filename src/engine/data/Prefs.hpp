#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class SaveQueue;

// The key-value preference store: 32-bit integers, floats and texts under text keys. Main thread only.
//
// It lives in one file, "prefs.json", in the user's data folder (created with mode 0700 when missing):
//   {"version": 1, "ints": {"GoldKey": 5000}, "floats": {"BgmVolume": 1.0}, "strings": {"BgmSwitch": "False"}}
// The section holds the type, so a value reads back as it was stored; a key lives in one section only, and
// storing it with another type moves it. Keys and texts are UTF-8 (invalid bytes are stored as U+FFFD).
//
// Saving replaces the file atomically, so a crash or a kill leaves the old or the new content, never a mix.
// Given a save queue, the saves made at the end of a frame go through it (see SaveQueue).
//
// Loading never overwrites what it could not read:
//   - no file: an empty store.
//   - a file that is not such an object (empty, truncated, not JSON, another version, a section that is not
//     an object) or cannot be read: it is kept aside as "prefs.json.corrupt-<unix time>" (with "-1", "-2"...
//     when that name is taken), the last copy that loaded cleanly, "prefs.json.bak", is used, else the
//     defaults, and the result is written back at once.
//   - a file whose sections are sound but some values are not (an int beyond 32 bits, a float beyond float
//     range, a value of the wrong JSON type, a key in two sections): those values are dropped, the others are
//     kept; the original is kept aside as above so nothing is lost, and the cleaned store is written back.
//   - a file larger than MaxFileBytes is not read at all: it is moved aside as above.
//   Either way one warning names the file. A clean load refreshes "prefs.json.bak"; stray "*.tmp" files from
//   an interrupted save are removed, but not those of another copy of the game saving into the same folder.
//   If the bad file cannot be kept aside, nothing is saved this run.
class Prefs {
public:
    using Value = std::variant<int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    static constexpr std::string_view FileName = "prefs.json";
    // A handful of settings take a few hundred bytes; anything this large is not ours to read whole.
    static constexpr size_t MaxFileBytes = 1024 * 1024;

    // What the reader made of a file's content.
    struct Parsed {
        bool ok = false;                   // false: the file as a whole is unusable
        std::string error;                 // why, when !ok
        Values values;                     // the usable values
        std::vector<std::string> dropped;  // "key (reason)" for each value left out
    };

    // Loads at once. Without a queue every save is written at once.
    explicit Prefs(std::filesystem::path folder, SaveQueue* saves = nullptr);
    ~Prefs();  // writes a save still waiting in the queue
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // A key that is absent or holds another type answers the default.
    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;

    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);  // a NaN or infinity is refused with a warning
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file now, atomically; false and one log line on failure (the changes stay unsaved).
    [[nodiscard]] bool Save();
    // Saves when something changed since the last save; the engine calls it at the end of every frame. Through
    // a queue, the write may wait a moment: a failure then comes from the queue, with the same log line and
    // handler, and leaves the changes unsaved. After a failed save it waits for the next change instead of
    // retrying (and logging) every frame; at exit the engine calls Save() once more if anything is unsaved.
    void SaveIfDirty();
    bool IsDirty() const { return dirty_; }
    // Called with the logged reason after every save that failed, so that the game can tell the player.
    void SetSaveFailureHandler(std::function<void(const std::string&)> handler) { onSaveFailed_ = std::move(handler); }

    const std::filesystem::path& File() const { return file_; }

    // The file format, without any file: for the loader, the fuzzer and tools.
    static Parsed Parse(std::string_view text);
    static std::string Serialize(const Values& values);

private:
    void Load();
    bool Failed(const std::string& message);
    void UseFallback(const std::string& problem, const std::string* badBytes);
    bool KeepAside(const std::string* badBytes, std::filesystem::path& aside, std::string& error);
    void RefreshBackup(const std::string& text);
    void Put(const std::string& key, Value value);
    const Value* Find(const std::string& key) const;

    std::filesystem::path folder_;
    std::unique_ptr<SaveQueue> own_;  // when no queue was given
    SaveQueue* saves_;
    std::filesystem::path file_;
    std::filesystem::path backup_;
    Values values_;
    bool dirty_ = false;
    bool lastSaveFailed_ = false;
    std::string saveBlocked_;  // non-empty: why saving would destroy something, so it is refused
    std::function<void(const std::string&)> onSaveFailed_;
};

}  // namespace engine
