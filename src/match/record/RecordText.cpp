#include "match/record/RecordText.hpp"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <iterator>

namespace match {
namespace {

void AppendInt(std::string& out, int64_t v) {
    char buf[24];
    out.append(buf, std::to_chars(std::begin(buf), std::end(buf), v).ptr);
}

// A digest the writer would escape is no digest of ours; such a record takes the long way.
bool IsPlainText(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
}

}  // namespace

void RecordText::KeepTable(const MatchRecord& record) {
    if (tableKnown_ && record.seed == seed_ && record.seats == seats_ && record.rules == rules_) return;
    // Written by the full writer, so names are escaped (and bad bytes replaced) the same way. Its keys are in
    // order and these three come last; nothing before them holds a player's text, so the key found is the key.
    MatchRecord table;
    table.seats = record.seats;
    table.rules = record.rules;
    table.seed = record.seed;
    const std::string full = MatchRecord::Serialize(table);
    const size_t at = full.find(",\"rules\":");
    assert(at != std::string::npos && "the writer always writes the rules");
    table_ = full.substr(at, full.size() - at - 1);  // without the line end
    seats_ = record.seats;
    rules_ = record.rules;
    seed_ = record.seed;
    tableKnown_ = true;
}

void RecordText::KeepMoves(const std::vector<MatchRecord::Move>& moves) {
    // An undo takes moves back: the text is cut to what the two lists still share.
    const size_t shared = static_cast<size_t>(
        std::mismatch(moves_.begin(), moves_.end(), moves.begin(), moves.end()).first - moves_.begin());
    if (shared < moves_.size()) {
        moves_.resize(shared);
        ends_.resize(shared);
        movesText_.resize(shared ? ends_.back() : 0);
    }
    for (size_t i = shared; i < moves.size(); ++i) {
        const MatchRecord::Move& m = moves[i];
        if (i > 0) movesText_ += ',';
        MatchRecord::AppendMove(movesText_, m);
        moves_.push_back(m);
        ends_.push_back(movesText_.size());
    }
}

const std::string& RecordText::Of(const MatchRecord& record) {
    if (!IsPlainText(record.digest)) {
        out_ = MatchRecord::Serialize(record);
        return out_;
    }
    KeepTable(record);
    KeepMoves(record.moves);
    out_.clear();
    out_ += "{\"allowUndo\":";
    out_ += record.allowUndo ? "true" : "false";
    out_ += ",\"digest\":\"";
    out_ += record.digest;
    out_ += '"';
    if (record.drawn) {
        out_ += ",\"drawn\":";
        AppendInt(out_, *record.drawn);
    }
    out_ += ",\"finished\":";
    out_ += record.finished ? "true" : "false";
    out_ += ",\"format\":";
    AppendInt(out_, MatchRecord::Format);
    out_ += ",\"moves\":[";
    out_ += movesText_;
    out_ += ']';
    if (record.rolled) {
        out_ += ",\"rolled\":[";
        AppendInt(out_, record.rolled->face);
        if (record.rolled->forced) out_ += ",\"forced\"";
        out_ += ']';
    }
    out_ += table_;
    out_ += '\n';
    return out_;
}

}  // namespace match
