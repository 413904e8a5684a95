#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file access for small files that must never be torn by a crash or a kill.
// Every call reports failure through `error` (a sentence naming the path) instead of throwing.
class AtomicFile {
public:
    // Replaces `file` with `bytes`: writes TempPath(file), fsyncs it, renames it over `file`, fsyncs the folder.
    // Readers see either the old content or the new one, never a mix.
    [[nodiscard]] static bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& error);

    // Write into a folder that may have been removed while the game ran: when the write fails and the folder is
    // gone, it is made again and the write tried once more. Frequent saves so skip checking the folder each time.
    [[nodiscard]] static bool WriteRemakingFolder(const std::filesystem::path& file, std::string_view bytes,
                                                  std::string& error) {
        if (Write(file, bytes, error)) return true;
        const std::filesystem::path folder = file.parent_path();
        std::error_code ec;
        if (folder.empty() || std::filesystem::is_directory(folder, ec)) return false;
        std::string folderError;  // the write's message, which names the file, is the one to keep
        return MakeFolder(folder, folderError) && Write(file, bytes, error);
    }

    // Creates `file` with `bytes` (fsynced) only if nothing of that name exists yet; never replaces anything.
    [[nodiscard]] static bool WriteNew(const std::filesystem::path& file, std::string_view bytes, std::string& error);

    // The whole content; empty optional when the file is missing or cannot be read (`missing` tells which).
    // Read through InputFile: a FIFO or device is refused without blocking, a file larger than `maxBytes`
    // without being read.
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& file, bool& missing,
                                                         std::string& error, size_t maxBytes = SIZE_MAX);

    // Whether anything of that name is there (a dangling link counts: it must not be written through).
    static bool Exists(const std::filesystem::path& file);

    // Removes `file`; a file already missing is no failure.
    [[nodiscard]] static bool Remove(const std::filesystem::path& file, std::string& error);

    // Renames `from` to `to`, replacing what `to` held.
    [[nodiscard]] static bool Move(const std::filesystem::path& from, const std::filesystem::path& to,
                                   std::string& error);

    // Renames `from` to `to` unless `to` already exists.
    [[nodiscard]] static bool MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                                            std::string& error);

    // Creates `folder` and any missing parents, each new one with mode 0700 (user data lives there).
    [[nodiscard]] static bool MakeFolder(const std::filesystem::path& folder, std::string& error);

    // "name.<pid>.tmp" beside it: two processes saving the same file never write into each other's temporary.
    static std::filesystem::path TempPath(const std::filesystem::path& file);

    // Removes temporaries of `file` that an interrupted save left: this process's, those of processes that no
    // longer run, the unnumbered "name.tmp" of older builds, and any older than StaleTempSeconds (its pid may
    // have been reused). Another running process's fresh temporary is left alone.
    static void RemoveStaleTemps(const std::filesystem::path& file);
    static constexpr int StaleTempSeconds = 600;
};

}  // namespace engine
