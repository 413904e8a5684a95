/*
 * Resolves string resources in two steps, from a name to a number and from that number to its
 * text. The desktop host fills a sorted vector from a JSON file on the first query that needs it,
 * and an id is a position in that vector. The fake host answers from public fields that a test may
 * change between calls, and counts each call as it arrives.
 */
#include "engine/platform/Bridge.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/Log.hpp"
#include "engine/data/InputFile.hpp"

namespace engine {

DesktopStringBridge::DesktopStringBridge(std::filesystem::path file, std::string package)
    : file_(std::move(file)), package_(std::move(package)) {}

void DesktopStringBridge::EnsureLoaded() {
    if (loaded_) return;
    // Set before loading, so a failed read is not tried again and its warning appears once, not on
    // each query.
    loaded_ = true;
    Load();
}

void DesktopStringBridge::Load() {
    const std::string name = file_.string();
    const InputFile::Result read = InputFile::Read(file_, InputFile::Kind::Template);
    if (!read.bytes) {
        Log::Warning(Format("String resources \"{0}\": cannot read the file ({1}); no strings", {name, read.why}));
        return;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    const nlohmann::json doc = nlohmann::json::parse(*read.bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning(Format("String resources \"{0}\": not a JSON object; no strings", {name}));
        return;
    }
    // Without a package entry the constructor's name stays; an empty or non-text entry keeps it
    // too, with a warning.
    if (auto it = doc.find("package"); it != doc.end()) {
        if (it->is_string() && !it->get<std::string>().empty())
            package_ = it->get<std::string>();
        else
            Log::Warning(Format("String resources \"{0}\": /package is not a text; using \"{1}\"", {name, package_}));
    }
    const auto table = doc.find("strings");
    if (table == doc.end() || !table->is_object()) {
        Log::Warning(Format("String resources \"{0}\": /strings is missing or not an object; no strings", {name}));
        return;
    }
    for (const auto& [key, value] : table->items()) {
        if (!value.is_string()) {
            Log::Warning(Format("String resources \"{0}\": /strings/{1} is not a text; skipped", {name, key}));
            continue;
        }
        strings_.emplace_back(key, value.get<std::string>());
    }
    // nlohmann's object keeps its keys sorted already; sort anyway so the ids never depend on that.
    std::sort(strings_.begin(), strings_.end());
}

std::optional<std::string> DesktopStringBridge::PackageName() {
    EnsureLoaded();
    return package_;
}

int DesktopStringBridge::GetIdentifier(const std::string& name, const std::string& type, const std::string& package) {
    EnsureLoaded();
    if (type != "string" || package != package_) return 0;
    // The binary search relies on the sort at the end of Load. With names "a" and "c", asking for
    // "b" lands on "c", so the name must be compared again before it counts as found.
    auto it = std::lower_bound(strings_.begin(), strings_.end(), name,
                               [](const auto& entry, const std::string& n) { return entry.first < n; });
    if (it == strings_.end() || it->first != name) return 0;
    // Ids start at 1 because 0 means not found: the first entry gets 1.
    return static_cast<int>(it - strings_.begin()) + 1;
}

std::optional<std::string> DesktopStringBridge::GetString(int id) {
    EnsureLoaded();
    // Testing for ids below 1 first keeps a negative number from turning into a huge index in the
    // cast.
    if (id < 1 || static_cast<size_t>(id) > strings_.size()) return std::nullopt;
    return strings_[static_cast<size_t>(id) - 1].second;
}

bool FakeStringBridge::HasActivity() {
    ++calls.activity;
    return hasActivity;
}

std::optional<std::string> FakeStringBridge::PackageName() {
    ++calls.packageName;
    return package;
}

int FakeStringBridge::GetIdentifier(const std::string& name, const std::string& type, const std::string& pkg) {
    ++calls.identifier;
    // Recorded before any check, so a refused look-up can be inspected too.
    lastIdentifierArgs = {name, type, pkg};
    if (type != "string" || !package || pkg != *package) return 0;
    auto it = strings.find(name);
    if (it == strings.end()) return 0;
    // The id is the name's place in map order, so adding a name that sorts earlier shifts the ids
    // after it.
    return static_cast<int>(std::distance(strings.begin(), it)) + 1;
}

std::optional<std::string> FakeStringBridge::GetString(int id) {
    ++calls.string;
    if (id < 1 || static_cast<size_t>(id) > strings.size()) return std::nullopt;
    // A valid id can still give no text, when the test stored an absent value under that name.
    return std::next(strings.begin(), id - 1)->second;
}

bool FakeStringBridge::OpenClass(const std::string& name) {
    ++calls.openClass;
    return classes.count(name) > 0;
}

}  // namespace engine
