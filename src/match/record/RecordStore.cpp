#include "match/record/RecordStore.hpp"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/base/Log.hpp"
#include "engine/data/AtomicFile.hpp"

namespace match {

RecordStore::RecordStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<MatchRecord> RecordStore::ReadFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Checked before reading, so a huge file is not read whole into memory.
    if (!ec && size > MatchRecord::MaxBytes) {
        error = file.string() + " is larger than a record can be";
        return std::nullopt;
    }
    bool missing = false;
    std::string readError;
    const auto text = engine::AtomicFile::Read(file, missing, readError, MatchRecord::MaxBytes);
    if (!text) {
        error = file.string() + " cannot be read (" + readError + ")";
        return std::nullopt;
    }
    ParsedRecord parsed = MatchRecord::Parse(*text);
    if (!parsed.record) error = file.string() + " " + parsed.error;
    return std::move(parsed.record);
}

RecordStore::Loaded RecordStore::LoadCurrent(const Check& check) {
    Loaded out;
    const auto file = CurrentFile();
    std::error_code ec;
    // Left by a save that was interrupted.
    engine::AtomicFile::RemoveStaleTemps(file);
    engine::AtomicFile::RemoveStaleTemps(LastFile());
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) return out;

    std::string error;
    std::optional<MatchRecord> record = ReadFile(file, error);
    if (record) {
        if (check) error = check(*record);
        if (!error.empty()) {
            error = file.string() + " " + error;
            record.reset();
        }
    }
    if (!record) {
        out.problem = error;
        out.setAside = SetAside(error);
        return out;
    }
    if (record->finished) {
        if (::rename(file.c_str(), LastFile().c_str()) != 0)
            engine::Log::Warning("Finished match " + file.string() + " not moved to " + LastFile().string());
        return out;
    }
    out.record = std::move(record);
    return out;
}

bool RecordStore::SetAside(const std::string& problem) {
    const auto file = CurrentFile();
    const std::string stem = file.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string error = "no free name beside it";
    for (int n = 0; n < 1000; ++n) {
        const std::filesystem::path aside = n == 0 ? stem : stem + "-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found) continue;
        if (engine::AtomicFile::MoveNoReplace(file, aside, error)) {
            engine::Log::Warning("Saved match " + problem + "; kept as " + aside.filename().string());
            return true;
        }
        break;
    }
    engine::Log::Error("Saved match " + problem + "; it could not be set aside: " + error);
    return false;
}

bool RecordStore::Save(const MatchRecord& record) {
    std::string error;
    if (!engine::AtomicFile::WriteRemakingFolder(CurrentFile(), text_.Of(record), error)) {
        engine::Log::Error("Match not saved: " + error);
        return false;
    }
    return true;
}

bool RecordStore::Finish(const MatchRecord& record) {
    // Written in place first: a kill before the rename finds a finished record there and completes the move.
    if (!Save(record)) return false;
    const auto from = CurrentFile();
    const auto to = LastFile();
    if (::rename(from.c_str(), to.c_str()) != 0) {
        engine::Log::Error("Finished match not kept as " + to.string() + ": " + std::generic_category().message(errno));
        return false;
    }
    return true;
}

bool RecordStore::Clear() {
    std::error_code ec;
    std::filesystem::remove(CurrentFile(), ec);
    if (ec) {
        engine::Log::Error("Saved match " + CurrentFile().string() + " not removed: " + ec.message());
        return false;
    }
    return true;
}

}  // namespace match
