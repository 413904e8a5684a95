/*
 * Keeps short named values as one file each in a single folder. Saving, loading and removing first
 * check the name and that a folder is set, then leave the disk work to AtomicFile.
 */
#include "engine/platform/SessionSecrets.hpp"

#include <algorithm>

#include "engine/data/AtomicFile.hpp"

namespace engine {

namespace {
// Limit passed to AtomicFile when loading; Save does not check the length.
constexpr size_t MaxSecretBytes = 4096;
}

SessionSecrets::SessionSecrets(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool SessionSecrets::ValidName(const std::string& name) {
    // Explicit ASCII ranges keep the test independent of the locale, and without dots or slashes a
    // name cannot form a path.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

bool SessionSecrets::Save(const std::string& name, const std::string& value, std::string& error) {
    if (!ValidName(name) || folder_.empty()) {
        error = "no place to keep it";
        return false;
    }
    // The folder is made 0700 and the file 0600 by AtomicFile: no other user reads it.
    return AtomicFile::MakeFolder(folder_, error) && AtomicFile::Write(folder_ / name, value, error);
}

std::optional<std::string> SessionSecrets::Load(const std::string& name) const {
    if (!ValidName(name) || folder_.empty()) return std::nullopt;
    bool missing = false;
    std::string error;
    // Callers get only a value or nothing; the reason for a failure stays here.
    return AtomicFile::Read(folder_ / name, missing, error, MaxSecretBytes);
}

void SessionSecrets::Remove(const std::string& name) {
    if (!ValidName(name) || folder_.empty()) return;
    std::string error;
    (void)AtomicFile::Remove(folder_ / name, error);
}

}  // namespace engine
