/*
 * Turns a typed table description into a checked Table, or into a message for the first error met.
 * Parse cuts the text at commas and builds one seat per part, then checks what concerns the table
 * as a whole: the seat count and who sits opposite whom. A Result holds either a table with an
 * empty error, or an error and no table.
 */
#include "match/setup/TableOption.hpp"

#include <algorithm>

#include "core/utils/StringUtils.hpp"

namespace match {
namespace {

// The name must already be in lower case, since only the colour's own name is lowered here.
std::optional<ColorEnum> ColorFromLower(const std::string& name) {
    for (ColorEnum c : {ColorEnum::Yellow, ColorEnum::Blue, ColorEnum::Red, ColorEnum::Green})
        if (core::StringUtils::Lower(ColorName(c)) == name) return c;
    return std::nullopt;
}

// Long junk is named by its start only.
std::string Quote(std::string_view part) {
    constexpr size_t Shown = 24;
    return "\"" + std::string(part.substr(0, Shown)) + (part.size() > Shown ? "...\"" : "\"");
}

}  // namespace

TableOption::Result TableOption::Parse(std::string_view text) {
    Table table;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further comma, find gives npos and min turns it into the text's end, so start
        // becomes size + 1 and the loop ends. A trailing comma leaves start at size instead: one
        // more, empty part is read and refused, as is an empty text.
        const size_t end = std::min(text.find(',', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        start = end + 1;
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos) return {std::nullopt, "seat " + Quote(part) + " is not colour=player"};
        const std::string colorText = core::StringUtils::Lower(part.substr(0, eq));
        const std::string who = core::StringUtils::Lower(part.substr(eq + 1));
        const auto color = ColorFromLower(colorText);
        if (!color) return {std::nullopt, "no colour " + Quote(part.substr(0, eq)) + " (yellow, blue, red, green)"};
        if (table.SeatOf(*color)) return {std::nullopt, "colour " + Quote(colorText) + " has two seats"};
        Seat seat;
        seat.color = *color;
        if (who == "computer") {
            seat.player = SeatPlayer::Computer;
        } else if (auto level = LevelFromName(who)) {
            seat.player = SeatPlayer::Computer;
            seat.level = *level;
        } else if (who != "person") {
            return {std::nullopt, "no player " + Quote(part.substr(eq + 1)) + " (person, easy, normal, hard, expert)"};
        }
        table.seats.push_back(seat);
    }
    if (table.seats.size() < Table::MinSeats) return {std::nullopt, "a table needs at least 2 seats"};
    // Sorting makes the result independent of the order in which the seats were typed.
    std::sort(table.seats.begin(), table.seats.end(), [](const Seat& a, const Seat& b) { return a.color < b.color; });
    if (table.seats.size() == 2 && table.seats[1].color != Table::Opposite(table.seats[0].color))
        return {std::nullopt, "two seats sit opposite: yellow with red, or blue with green"};
    return {table, {}};
}

}  // namespace match
