#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Small secrets that must outlive a reload but nothing more: on the desktop one file each (mode 0600) in a
// folder of mode 0700, on the page the tab's sessionStorage (gone with the tab). Never logged. Names are
// letters, digits and '-' (anything else is refused), so a name cannot reach outside the folder.
class SessionSecrets {
public:
    explicit SessionSecrets(std::filesystem::path folder);

    bool Save(const std::string& name, const std::string& value, std::string& error);
    std::optional<std::string> Load(const std::string& name) const;
    void Remove(const std::string& name);

    static bool ValidName(const std::string& name);

private:
    std::filesystem::path folder_;
};

}  // namespace engine
