#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The host runtime's string resources and classes, one call per step of the host's own API, so that a
// caller can follow its look-up step by step: the running activity, its package name, the identifier
// of a named resource in that package, then the text of that identifier.
class StringBridge {
public:
    virtual ~StringBridge() = default;
    // Whether the host exposes a running activity ("currentActivity"); the other calls need one.
    virtual bool HasActivity() = 0;
    virtual std::optional<std::string> PackageName() = 0;  // "getPackageName"
    // "getIdentifier"(name, type, package): 0 when there is no such resource.
    virtual int GetIdentifier(const std::string& name, const std::string& type, const std::string& package) = 0;
    virtual std::optional<std::string> GetString(int id) = 0;  // "getString"; absent for an unknown id
    // Opens the runtime class of that name and releases it at once; false on any failure.
    virtual bool OpenClass(const std::string& name) = 0;
};

// The desktop host: string resources from a JSON file (assets/strings.json), no runtime classes.
// The file is {"package": "...", "strings": {"name": "text", ...}}; it is read on first use, and a missing
// or malformed file gives one warning and no strings.
class DesktopStringBridge final : public StringBridge {
public:
    // package: the application's own, used when the file names none.
    DesktopStringBridge(std::filesystem::path file, std::string package);

    bool HasActivity() override { return true; }
    std::optional<std::string> PackageName() override;
    int GetIdentifier(const std::string& name, const std::string& type, const std::string& package) override;
    std::optional<std::string> GetString(int id) override;
    bool OpenClass(const std::string&) override { return false; }

private:
    void EnsureLoaded();
    void Load();

    std::filesystem::path file_;
    bool loaded_ = false;
    std::string package_;
    std::vector<std::pair<std::string, std::string>> strings_;  // sorted by name; the id is index + 1
};

// A scriptable host for tests: set the table, the package and the classes; read what was asked.
class FakeStringBridge final : public StringBridge {
public:
    bool hasActivity = true;
    std::optional<std::string> package = std::string("org.sample.game");
    std::map<std::string, std::optional<std::string>> strings;  // name -> text (absent: the host gives none)
    std::set<std::string> classes;

    struct Calls {
        int activity = 0, packageName = 0, identifier = 0, string = 0, openClass = 0;
    } calls;
    std::vector<std::string> lastIdentifierArgs;  // name, type, package of the last GetIdentifier

    bool HasActivity() override;
    std::optional<std::string> PackageName() override;
    int GetIdentifier(const std::string& name, const std::string& type, const std::string& package) override;
    std::optional<std::string> GetString(int id) override;
    bool OpenClass(const std::string& name) override;
};

}  // namespace engine
