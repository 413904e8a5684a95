// The browser build's AtomicFile: small files live in the page's local storage, one item per path. Setting an
// item replaces it whole, so readers see the old content or the new one, as on disk. When the storage is
// missing (private browsing, blocked) or full, every call reports it and the page says once that settings
// will not be kept; the game plays on with what it has.
#include "engine/data/AtomicFile.hpp"

#include <cstdlib>
#include <memory>
#include <string>

#include <emscripten.h>

// clang-format off
EM_JS(void, storage_notice, (const char* why), {
    if (Module.storageNoticeShown) return;
    Module.storageNoticeShown = true;
    const text = "Settings will not be kept: " + UTF8ToString(why) + ".";
    console.warn(text);
    const el = document.getElementById("notice");
    if (el) {
        el.textContent = text;
        el.hidden = false;
        // Said once, then out of the way of the board.
        setTimeout(() => { el.classList.add("fading"); }, 5000);
        setTimeout(() => { el.hidden = true; el.classList.remove("fading"); }, 6000);
    }
    document.documentElement.setAttribute("data-storage", "unavailable");
});
EM_JS(int, storage_usable, (), {
    try { return window.localStorage ? 1 : 0; } catch (e) { return 0; }
});
// 1 found, 0 missing, -1 storage unusable, -2 larger than `limit` bytes. The bytes are handed over in a
// buffer the caller frees.
EM_JS(int, storage_get, (const char* key, double limit, unsigned char** out, int* size), {
    let text;
    try { text = window.localStorage.getItem(UTF8ToString(key)); } catch (e) { return -1; }
    if (text === null) return 0;
    // A UTF-16 unit is at least one byte of UTF-8: a text that long is refused before it is encoded.
    if (text.length > limit) return -2;
    const bytes = new TextEncoder().encode(text);
    if (bytes.length > limit) return -2;
    const p = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, p);
    HEAP32[out >> 2] = p;
    HEAP32[size >> 2] = bytes.length;
    return 1;
});
// 1 stored, 0 storage full, -1 storage unusable. `onlyNew`: fails (2) when the item exists.
EM_JS(int, storage_set, (const char* key, const unsigned char* bytes, int size, int onlyNew), {
    try {
        const k = UTF8ToString(key);
        if (onlyNew && window.localStorage.getItem(k) !== null) return 2;
        window.localStorage.setItem(k, new TextDecoder().decode(HEAPU8.subarray(bytes, bytes + size)));
        return 1;
    } catch (e) {
        return e && (e.name === "QuotaExceededError" || e.code === 22) ? 0 : -1;
    }
});
// 1 there, 0 missing, -1 storage unusable.
EM_JS(int, storage_has, (const char* key), {
    try { return window.localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0; } catch (e) { return -1; }
});
EM_JS(int, storage_remove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); return 1; } catch (e) { return -1; }
});
// clang-format on

namespace engine {
namespace {

constexpr const char* Unusable = "this browser does not let the page store them";
constexpr const char* Full = "the browser's storage for this page is full";

// "data/prefs.json" for both "/data/prefs.json" and "data/prefs.json".
std::string KeyOf(const std::filesystem::path& file) {
    std::string key = file.lexically_normal().generic_string();
    while (!key.empty() && key.front() == '/') key.erase(key.begin());
    return key;
}

bool Failed(int status, const std::filesystem::path& file, std::string& error) {
    const char* why = status == 0 ? Full : Unusable;
    error = "cannot store " + file.string() + ": " + why;
    storage_notice(why);
    return false;
}

bool Store(const std::filesystem::path& file, std::string_view bytes, bool onlyNew, std::string& error) {
    const int status = storage_set(KeyOf(file).c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<int>(bytes.size()), onlyNew);
    if (status == 2) {
        error = "cannot create " + file.string() + ": it exists";
        return false;
    }
    return status == 1 || Failed(status, file, error);
}

}  // namespace

// Items are replaced whole: there are no temporaries to name or to clean up.
std::filesystem::path AtomicFile::TempPath(const std::filesystem::path& file) {
    return file.string() + ".tmp";
}

void AtomicFile::RemoveStaleTemps(const std::filesystem::path&) {}

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    return Store(file, bytes, false, error);
}

bool AtomicFile::WriteNew(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    return Store(file, bytes, true, error);
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file, bool& missing, std::string& error,
                                            size_t maxBytes) {
    missing = false;
    unsigned char* data = nullptr;
    int size = 0;
    const int status = storage_get(KeyOf(file).c_str(), static_cast<double>(maxBytes), &data, &size);
    if (status == -2) {
        error = "cannot read " + file.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    if (status < 0) {
        (void)Failed(status, file, error);
        return std::nullopt;
    }
    if (status == 0) {
        missing = true;
        error = "no " + file.string();
        return std::nullopt;
    }
    std::unique_ptr<unsigned char, decltype(&std::free)> owned(data, &std::free);
    return std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
}

bool AtomicFile::Exists(const std::filesystem::path& file) {
    return storage_has(KeyOf(file).c_str()) == 1;
}

bool AtomicFile::Remove(const std::filesystem::path& file, std::string& error) {
    return storage_remove(KeyOf(file).c_str()) >= 0 || Failed(-1, file, error);
}

bool AtomicFile::Move(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    bool missing = false;
    const auto bytes = Read(from, missing, error);
    if (!bytes) return false;
    // Written before the old item goes: a page closed in between keeps both, and the next start moves it again.
    if (!Store(to, *bytes, false, error)) return false;
    if (storage_remove(KeyOf(from).c_str()) < 0) return Failed(-1, from, error);
    return true;
}

bool AtomicFile::MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    bool missing = false;
    const auto bytes = Read(from, missing, error);
    if (!bytes) return false;
    if (!Store(to, *bytes, true, error)) return false;
    if (storage_remove(KeyOf(from).c_str()) < 0) return Failed(-1, from, error);
    return true;
}

bool AtomicFile::MakeFolder(const std::filesystem::path& folder, std::string& error) {
    // Items need no folder; an unusable storage is said here, before anything is read.
    if (storage_usable()) return true;
    return Failed(-1, folder, error);
}

}  // namespace engine
