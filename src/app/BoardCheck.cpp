/*
 * Checks a JSON dump of a running match against the rules of the board. Settled tells whether the
 * dump was taken at a resting point, and Problems takes that answer as a flag, since some rules
 * are tested only then. Won looks for a colour with all its pieces home. The readers at the top
 * turn a missing or mistyped field into an empty value instead of throwing, so a malformed dump
 * ends up as a reported problem.
 */
#include "app/BoardCheck.hpp"

#include <array>
#include <map>
#include <optional>

#include "match/GameData.hpp"
#include "match/model/Board.hpp"
#include "match/model/MatchState.hpp"

namespace app {
namespace {

using match::model::Board;
constexpr int PiecesPerSeat = match::model::MatchState::PiecesPerSeat;

// On a value that is not an object, find returns end, so a stray number in the piece list reads as
// having no fields.
std::optional<int> IntAt(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int>();
}

std::string StringAt(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool BoolAt(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// Where a piece of this colour stands after `step` single steps from its yard.
int ExpectedCell(int color, int step) {
    return Board::PathIndexOf(color, step);
}

}  // namespace

bool BoardCheck::Won(const nlohmann::json& dump) {
    if (!dump.is_object() || !BoolAt(dump, "live")) return false;
    const auto pieces = dump.find("pieces");  // read in place: a copy of the list per check was a soak's hot spot
    if (pieces == dump.end() || !pieces->is_array()) return false;
    std::map<std::string, int> home;
    // Counts pieces at EndStep per colour name and stops at the one that completes a set. A
    // missing step compares unequal to EndStep, so such a piece is never counted.
    for (const auto& p : *pieces)
        if (IntAt(p, "step") == Board::EndStep && ++home[StringAt(p, "color")] == PiecesPerSeat) return true;
    return false;
}

bool BoardCheck::Settled(const nlohmann::json& dump) {
    return BoolAt(dump, "canRollDice") || StringAt(dump, "gameState") == "End";
}

// Findings are gathered rather than stopping at the first. An empty result also covers a dump that
// is not live or whose piece list is still empty, so it does not prove that a board was checked.
std::vector<std::string> BoardCheck::Problems(const nlohmann::json& dump, bool settled) {
    std::vector<std::string> out;
    if (!dump.is_object() || !BoolAt(dump, "live")) return out;
    const auto pieces = dump.find("pieces");
    if (pieces == dump.end() || !pieces->is_array()) return {"the dump has no piece list"};
    // The view is still setting its board up (also on a match started again after leaving one).
    if (pieces->empty()) return out;
    // The colours at the table: its seats when the dump names them, else all four.
    std::array<bool, 4> seated{true, true, true, true};
    size_t seats = 4;
    // The seat count is the length of the list, even if a name in it is unknown or repeated; only
    // recognised colours are marked as seated.
    if (const auto t = dump.find("seats"); t != dump.end() && t->is_array()) {
        seated = {};
        seats = t->size();
        for (const auto& s : *t)
            if (const auto c = match::ColorFromName(StringAt(s, "color"))) seated[static_cast<size_t>(*c)] = true;
    }
    const size_t expected = seats * PiecesPerSeat;
    if (pieces->size() != expected)
        out.push_back(std::to_string(pieces->size()) + " pieces on the board instead of " + std::to_string(expected));
    constexpr int Seats = 4;
    std::array<int, Seats> finished{}, count{};
    std::map<int, std::string> ringOwner;  // ordinary ring cell -> the colour standing there
    for (const auto& p : *pieces) {
        const std::string colorName = StringAt(p, "color");
        // An index of -1 in a message means the piece had none.
        const std::string name = colorName + " piece " + std::to_string(IntAt(p, "index").value_or(-1));
        const auto color = match::ColorFromName(colorName);
        const auto step = IntAt(p, "step");
        const auto index = IntAt(p, "index");
        if (!color || !step || !index) {
            out.push_back("a piece without colour, index or step: " + p.dump());
            continue;
        }
        const int c = static_cast<int>(*color);
        // Counted before the step and cell are checked, so a misplaced piece is not reported a
        // second time as missing from its colour.
        ++count[static_cast<size_t>(c)];
        if (!seated[static_cast<size_t>(c)]) out.push_back(name + " is on the board but not at the table");
        if (*index < 0 || *index >= PiecesPerSeat) out.push_back(name + " has an index out of range");
        if (*step < 0 || *step > Board::EndStep) {
            out.push_back(name + " is at step " + std::to_string(*step) + ", outside 0 to 57");
            continue;
        }
        const auto cell = IntAt(p, "cell");
        if (*step == 0) {
            // In its yard: a captured piece goes back there and stands on no cell.
            if (cell) out.push_back(name + " is in its yard but stands on cell " + std::to_string(*cell));
            continue;
        }
        // Counted by step alone, so a finished piece on the wrong cell still counts towards its
        // colour's win.
        if (*step == Board::EndStep) ++finished[static_cast<size_t>(c)];
        if (!cell || *cell != ExpectedCell(c, *step)) {
            out.push_back(name + " at step " + std::to_string(*step) + " stands on cell " +
                          (cell ? std::to_string(*cell) : std::string("none")) + " instead of " +
                          std::to_string(ExpectedCell(c, *step)));
            continue;
        }
        // Sharing is judged only on a settled board, and only for steps up to TurnStep on cells
        // that are not safe.
        if (!settled || *step > Board::TurnStep || Board::IsSafe(*cell)) continue;
        // The first colour found on a cell stays its owner: a second red piece on red's cell
        // passes, while a blue one is reported.
        auto [it, fresh] = ringOwner.emplace(*cell, colorName);
        if (!fresh && it->second != colorName)
            out.push_back(it->second + " and " + colorName + " share the ordinary cell " + std::to_string(*cell));
    }
    // Catches what the total hides: one red piece too many and one blue too few add up correctly,
    // yet both colours are reported here.
    for (int c = 0; c < Seats; ++c)
        if (seated[static_cast<size_t>(c)] && count[static_cast<size_t>(c)] != PiecesPerSeat)
            out.push_back(std::string(match::ColorName(static_cast<match::ColorEnum>(c))) + " has " +
                          std::to_string(count[static_cast<size_t>(c)]) + " pieces instead of 4");
    int winners = 0;
    // Each comparison adds 0 or 1, so this counts the colours that have exactly a full set home.
    for (int f : finished) winners += f == PiecesPerSeat;
    if (winners > 1) out.push_back(std::to_string(winners) + " colours have brought every piece home");

    // The seat is a position in the seat list, counted from 0: with two seats, 0 and 1 pass and 2
    // is reported.
    const auto seat = IntAt(dump, "seat");
    if (!seat || *seat < 0 || *seat >= static_cast<int>(seats))
        out.push_back("the seat to play is not at the table: " + dump.value("seat", nlohmann::json()).dump());
    // In this state a roll is due, so the colour to play must be both recognised and seated.
    if (settled && StringAt(dump, "gameState") == "Start") {
        const auto color = match::ColorFromName(StringAt(dump, "seatColor"));
        if (!color)
            out.push_back("the die waits for a roll but no seat's colour is to play");
        else if (!seated[static_cast<size_t>(*color)])
            out.push_back(StringAt(dump, "seatColor") + " is to roll but not at the table");
    }
    return out;
}

}  // namespace app
