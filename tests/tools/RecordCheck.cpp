// Checks match records the way the game reads them: each file must parse, replay on the rules to its digest and
// reach a sound state. Usage: record_check FILE...; one line per bad file, status 1 if there is any.
#include <cstdio>
#include <string>

#include "engine/base/Log.hpp"
#include "match/model/MatchModel.hpp"
#include "match/record/MatchJournal.hpp"
#include "match/record/RecordStore.hpp"

int main(int argc, char** argv) {
    engine::Log::SetEnabled(false);
    int bad = 0;
    size_t moves = 0;
    for (int i = 1; i < argc; ++i) {
        std::string error;
        const auto record = match::RecordStore::ReadFile(argv[i], error);
        std::optional<match::MatchJournal> journal;
        if (record) journal = match::MatchJournal::Rebuild(*record, error);
        if (journal) error = match::model::MatchModel::Problem(journal->State(), journal->Rules());
        if (!error.empty()) {
            std::printf("%s: %s\n", argv[i], error.c_str());
            ++bad;
            continue;
        }
        moves += journal->MoveCount();
    }
    std::printf("%d of %d records sound, %zu moves replayed\n", argc - 1 - bad, argc - 1, moves);
    return bad ? 1 : 0;
}
