/*
 * Checks match records from files one after another and reports a verdict for each. A file is read
 * up to a size limit, parsed by RoomRecord and then handed to SeedProof; an empty problem text
 * means the record holds. Verdicts of success go to out, everything that fails goes to err.
 */
#include "app/VerifyCommand.hpp"

#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "match/record/MatchRecord.hpp"
#include "online/RoomRecord.hpp"
#include "online/SeedProof.hpp"

namespace app {

std::string VerifyCommand::Usage() {
    return "Usage: ludo verify RECORD...\n"
           "  Checks the record of a match played in a room: the seed revealed at its end matches the\n"
           "  commitment sent at its start, and every roll and move replays on the rules.\n";
}

int VerifyCommand::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << Usage();
        return 0;
    }
    if (args.empty()) {
        err << "ludo verify: name at least one record\n\n" << Usage();
        return 2;
    }
    // All names are looked at before a file is opened, so a bad option returns 2 without any
    // verdicts printed.
    for (const std::string& a : args) {
        if (a.rfind('-', 0) == 0) {
            err << "ludo verify: unknown option '" << a << "'\n\n" << Usage();
            return 2;
        }
    }
    // Once 1 it stays 1, while the loop goes on to the remaining files.
    int status = 0;
    for (const std::string& file : args) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            err << file << ": cannot be read\n";
            status = 1;
            continue;
        }
        std::string text;
        // One byte over the limit: memory stays bounded, yet a longer file still reaches the
        // parser as too long, not cut to an allowed size.
        text.resize(match::MatchRecord::MaxBytes + 1);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A shorter file ends the read early; gcount trims the text to what arrived.
        text.resize(static_cast<size_t>(in.gcount()));
        const online::ParsedRoomRecord parsed = online::RoomRecord::Parse(text);
        if (!parsed.record) {
            err << file << ": " << parsed.error << '\n';
            status = 1;
            continue;
        }
        const std::string problem = online::SeedProof::Check(*parsed.record);
        if (!problem.empty()) {
            err << file << ": NOT fair: " << problem << '\n';
            status = 1;
            continue;
        }
        out << file << ": fair: room " << parsed.record->code << ", " << parsed.record->match.moves.size()
            << " rolls drawn from the seed committed to as " << parsed.record->commitment.substr(0, 16) << "...\n";
    }
    return status;
}

}  // namespace app
