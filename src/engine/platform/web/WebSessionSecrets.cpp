// The page keeps its session secrets in the tab's sessionStorage: a reload of the tab finds them, closing it
// forgets them, and no other tab sees them.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/platform/SessionSecrets.hpp"

namespace engine {
namespace {

// clang-format off
EM_JS(int, WebSecretSave, (const char* name, const char* value), {
    try { sessionStorage.setItem("secret." + UTF8ToString(name), UTF8ToString(value)); return 1; }
    catch (e) { return 0; }
});
// Returns a buffer from the module's heap that the caller must free, or null when the key is
// absent or storage throws. lengthBytesUTF8 leaves out the terminator, hence the extra byte: "abc"
// takes 4. An empty stored value still yields a buffer, so it stays distinct from an absent one.
EM_JS(char*, WebSecretLoad, (const char* name), {
    let v = null;
    try { v = sessionStorage.getItem("secret." + UTF8ToString(name)); } catch (e) { v = null; }
    if (v === null) return 0;
    const n = lengthBytesUTF8(v) + 1;
    const p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
EM_JS(void, WebSecretRemove, (const char* name), {
    try { sessionStorage.removeItem("secret." + UTF8ToString(name)); } catch (e) {}
});
// clang-format on

}  // namespace

SessionSecrets::SessionSecrets(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Accepts 1 to 64 ASCII letters, digits or hyphens: "room-1" passes, "room_1" and "" do not. Save,
// Load and Remove each check it before calling into the page.
bool SessionSecrets::ValidName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// Writes `error` only on failure; on success it keeps what the caller had in it.
bool SessionSecrets::Save(const std::string& name, const std::string& value, std::string& error) {
    if (!ValidName(name) || !WebSecretSave(name.c_str(), value.c_str())) {
        error = "the browser keeps no session storage for this page";
        return false;
    }
    return true;
}

std::optional<std::string> SessionSecrets::Load(const std::string& name) const {
    // A name that fails the check reads the same as one never saved.
    if (!ValidName(name)) return std::nullopt;
    char* v = WebSecretLoad(name.c_str());
    if (!v) return std::nullopt;
    std::string out(v);
    // Pairs with the _malloc in WebSecretLoad; `out` already has its own copy.
    std::free(v);
    return out;
}

void SessionSecrets::Remove(const std::string& name) {
    if (ValidName(name)) WebSecretRemove(name.c_str());
}

}  // namespace engine
