#include "match/record/RecordStore.hpp"

#include <ctime>

#include "engine/base/Log.hpp"
#include "engine/Engine.hpp"
#include "engine/data/AtomicFile.hpp"
#include "engine/data/InputFile.hpp"
#include "engine/data/SaveQueue.hpp"

namespace match {

RecordStore::RecordStore(std::filesystem::path folder)
    : RecordStore(std::move(folder), engine::Engine::TryGet() ? &engine::Engine::TryGet()->Saves() : nullptr) {}

RecordStore::RecordStore(std::filesystem::path folder, engine::SaveQueue* saves)
    : folder_(std::move(folder)), own_(saves ? nullptr : std::make_unique<engine::SaveQueue>(0.0)),
      saves_(saves ? saves : own_.get()) {}

RecordStore::~RecordStore() {
    // A waiting save may be ours, and makes its bytes with this store's text.
    if (source_) (void)Flush();
}

std::optional<MatchRecord> RecordStore::ReadFile(const std::filesystem::path& file, std::string& error) {
    // The platform's files: on the desktop the bounded reader that never blocks (a huge file is not read into
    // memory, a FIFO does not stall the start), in the page its storage.
    bool missing = false;
    std::string readError;
    const auto text = engine::AtomicFile::Read(file, missing, readError, engine::InputFile::RecordCap);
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
    (void)saves_->Flush(file);  // a failure is logged; what is on disk is what there is to load
    // Left by a save that was interrupted.
    engine::AtomicFile::RemoveStaleTemps(file);
    engine::AtomicFile::RemoveStaleTemps(LastFile());
    // Asked of the platform's files: in the page they live in its storage, not in its file system.
    if (!engine::AtomicFile::Exists(file)) return out;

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
        out.unreadable = true;
        out.setAside = SetAside(error);
        return out;
    }
    if (record->finished) {
        std::string moveError;
        if (!engine::AtomicFile::Move(file, LastFile(), moveError))
            engine::Log::Warning("Finished match " + file.string() + " not moved to " + LastFile().string() + ": " +
                                 moveError);
        return out;
    }
    out.record = std::move(record);
    return out;
}

bool RecordStore::SetAside(const std::string& problem) {
    const auto file = CurrentFile();
    (void)saves_->Flush(file);  // the newest record is the one to keep, and nothing may bring it back after
    const std::string stem = file.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string error = "no free name beside it";
    for (int n = 0; n < 1000; ++n) {
        const std::filesystem::path aside = n == 0 ? stem : stem + "-" + std::to_string(n);
        if (engine::AtomicFile::Exists(aside)) continue;
        if (engine::AtomicFile::MoveNoReplace(file, aside, error)) {
            engine::Log::Warning("Saved match " + problem + "; kept as " + aside.filename().string());
            return true;
        }
        break;
    }
    engine::Log::Error("Saved match " + problem + "; it could not be set aside: " + error);
    return false;
}

namespace {

struct SaveHealth {
    std::string problem;
    RecordStore::SaveWatcher watcher;
};

SaveHealth& Health() {
    static SaveHealth health;
    return health;
}

// The watcher (the screen) hears of each change: a failure, or the first write that lands after one.
void Report(const std::string& problem) {
    SaveHealth& h = Health();
    if (problem == h.problem) return;
    h.problem = problem;
    if (h.watcher) h.watcher(h.problem);
}

// Every write of the match in progress ends here, whether it was made at once or waited; the log has each failure.
void Written(bool ok, const std::string& error) {
    if (!ok) engine::Log::Error("Match not saved: " + error);
    Report(ok ? std::string() : (error.empty() ? std::string("cannot write") : error));
}

}  // namespace

const std::string& RecordStore::SaveProblem() { return Health().problem; }

void RecordStore::SetSaveWatcher(SaveWatcher watcher) { Health().watcher = std::move(watcher); }

bool RecordStore::Save(const MatchRecord& record) { return saves_->Save(CurrentFile(), text_.Of(record), Written); }

bool RecordStore::Save(Source record) {
    source_ = std::move(record);
    // Only this store's address goes into the queue: the function that makes the bytes fits in place.
    return saves_->Save(CurrentFile(), engine::SaveQueue::Bytes([this] { return std::string(text_.Of(source_())); }),
                        Written);
}

bool RecordStore::Flush() { return saves_->Flush(CurrentFile()); }

bool RecordStore::Finish(const MatchRecord& record) {
    // Written in place first: a kill before the rename finds a finished record there and completes the move.
    // Written at once, since the rename must move this record and not one that waits.
    std::string error;
    const bool written = saves_->WriteNow(CurrentFile(), text_.Of(record), error);
    Written(written, error);
    if (!written) return false;
    const auto from = CurrentFile();
    const auto to = LastFile();
    if (!engine::AtomicFile::Move(from, to, error)) {
        engine::Log::Error("Finished match not kept as " + to.string() + ": " + error);
        return false;
    }
    return true;
}

bool RecordStore::Clear() {
    saves_->Drop(CurrentFile());
    std::string error;
    if (!engine::AtomicFile::Remove(CurrentFile(), error)) {
        engine::Log::Error("Saved match " + CurrentFile().string() + " not removed: " + error);
        // The new match is then not recorded at all (the old record must not pass for it): as good as unsaved.
        Report("cannot remove " + CurrentFile().string() + ": " + error);
        return false;
    }
    return true;
}

}  // namespace match
