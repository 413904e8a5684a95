/*
 * Repairs, resizes and describes the seat list of a match. Mend is the centre: it settles the seat
 * count, then duplicate colours, then the two-seat layout, then turn order and names, each step
 * relying on the ones before. WithSeatCount edits a copy and finishes with Mend, while WithSeats
 * starts from the default colours. The text methods only read the seats, and those taking a seat
 * index answer an index past the end with empty text.
 */
#include "match/setup/Table.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/utils/StringUtils.hpp"
#include "ui/Avatars.hpp"
#include "ui/TextEdit.hpp"

namespace match {
namespace {

constexpr std::array<ColorEnum, 4> AllColors{ColorEnum::Yellow, ColorEnum::Blue, ColorEnum::Red, ColorEnum::Green};

// The size test comes first because std::equal reads as many characters of `b` as `a` has. The
// casts are needed since tolower is undefined for a negative char.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Bytes of the UTF-8 sequence that starts with `lead`; 1 for a stray byte, so a cut never splits more.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string_view LevelName(Level level) {
    switch (level) {
        case Level::Easy:
            return "Easy";
        case Level::Normal:
            return "Normal";
        case Level::Hard:
            return "Hard";
        case Level::Expert:
            return "Expert";
    }
    // Reached only by a value outside the enum, such as one cast from a bad number.
    return "Normal";
}

std::string PolicyName(Level level) { return core::StringUtils::Lower(LevelName(level)); }

std::optional<Level> LevelFromName(std::string_view name) {
    for (Level l : {Level::Easy, Level::Normal, Level::Hard, Level::Expert})
        if (SameLetters(LevelName(l), name)) return l;
    return std::nullopt;
}

Table Table::Seed() {
    return WithSeats(MaxSeats);
}

std::vector<ColorEnum> Table::DefaultColors(size_t count) {
    switch (count) {
        case 2:
            return {ColorEnum::Yellow, ColorEnum::Red};
        case 3:
            return {ColorEnum::Yellow, ColorEnum::Blue, ColorEnum::Red};
        default:
            return {AllColors.begin(), AllColors.end()};
    }
}

Table Table::WithSeats(size_t count) {
    Table t;
    for (ColorEnum c : DefaultColors(std::clamp(count, MinSeats, MaxSeats))) t.seats.emplace_back().color = c;
    return t;
}

ColorEnum Table::Opposite(ColorEnum color) {
    // Works on the enum's numbers, two steps round a ring of four, so applying it twice gives the
    // colour back.
    return static_cast<ColorEnum>((static_cast<int>(color) + 2) % 4);
}

// The order of the steps matters: colours are indexed and compared only once the count is at most
// four, and names come last so that their phrases use the final colours.
std::vector<std::string> Table::Mend() {
    std::vector<std::string> fixes;
    if (seats.size() < MinSeats || seats.size() > MaxSeats) {
        const size_t want = std::clamp(seats.size(), MinSeats, MaxSeats);
        fixes.push_back("seat count " + std::to_string(seats.size()) + " read as " + std::to_string(want));
        if (seats.size() > want) seats.resize(want);
        // Fill with colours nobody holds yet; a duplicate below is mended like any other.
        while (seats.size() < want) {
            Seat s;
            for (ColorEnum c : AllColors)
                if (!SeatOf(c)) {
                    s.color = c;
                    break;
                }
            // The first free colour may not face the only seat, so the opposite one is taken here;
            // otherwise the layout step below would report a change to a seat just added.
            if (want == 2 && seats.size() == 1) s.color = Opposite(seats[0].color);
            seats.push_back(s);
        }
    }
    // The first seat to hold a colour keeps it and a later one takes the first free colour. This
    // can cascade: Red, Red, Yellow becomes Red, Yellow, Blue, because the second seat takes
    // Yellow before the third is looked at. With at most four seats a free colour always remains.
    std::array<bool, 4> taken{};
    for (Seat& s : seats) {
        const auto c = static_cast<size_t>(s.color);
        // A colour value outside the four counts as a duplicate, so it is replaced and never used
        // as an index.
        if (c < taken.size() && !taken[c]) {
            taken[c] = true;
            continue;
        }
        const ColorEnum was = s.color;
        for (ColorEnum free : AllColors)
            if (!taken[static_cast<size_t>(free)]) {
                s.color = free;
                break;
            }
        taken[static_cast<size_t>(s.color)] = true;
        fixes.push_back(std::string(ColorName(was)) + " twice: the second seat plays " +
                        std::string(ColorName(s.color)));
    }
    // Done before the sort, so the seat listed first keeps its colour and the second gives way.
    // With only two seats the new colour cannot clash.
    if (seats.size() == 2 && seats[1].color != Opposite(seats[0].color)) {
        fixes.push_back(std::string(ColorName(seats[1].color)) + " does not sit opposite " +
                        std::string(ColorName(seats[0].color)) + ": it plays " +
                        std::string(ColorName(Opposite(seats[0].color))));
        seats[1].color = Opposite(seats[0].color);
    }
    if (!std::is_sorted(seats.begin(), seats.end(), [](const Seat& a, const Seat& b) { return a.color < b.color; }))
        std::stable_sort(seats.begin(), seats.end(), [](const Seat& a, const Seat& b) { return a.color < b.color; });
    for (Seat& s : seats) {
        std::string cut = CutName(s.name);
        if (cut != s.name) {
            fixes.push_back("the name of " + std::string(ColorName(s.color)) + " is cut to \"" + cut + "\"");
            s.name = std::move(cut);
        }
    }
    return fixes;
}

std::string Table::CutName(std::string_view raw) {
    // A name from a file (preferences, a record) holds no direction overrides or invisible marks either.
    const std::string visible = ui::TextEdit::Visible(raw);
    const std::string_view name = visible;
    std::string out;
    size_t chars = 0;
    // The limit counts UTF-8 sequences, not bytes, so a two-byte letter uses one of the sixteen
    // places. Dropped control characters use none.
    for (size_t i = 0; i < name.size() && chars < MaxNameLength;) {
        const auto lead = static_cast<unsigned char>(name[i]);
        // The min keeps a sequence cut short by the end of the text from reaching past it.
        const size_t len = std::min(SequenceLength(lead), name.size() - i);
        if (lead >= 0x20 && lead != 0x7F) {
            out.append(name.substr(i, len));
            ++chars;
        }
        i += len;
    }
    // Spaces at the ends only push the label off centre.
    const size_t first = out.find_first_not_of(' ');
    // Trimming follows the cut, so leading spaces use up places: two spaces and twenty letters
    // leave fourteen letters. A name of spaces alone becomes empty, which gives the seat its
    // default name.
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string Table::SeatName(size_t seat) const {
    if (seat >= seats.size()) return {};
    const Seat& s = seats[seat];
    // A name stored on a computer's seat is ignored here.
    if (s.player == SeatPlayer::Computer)
        return std::string(ColorName(s.color)) + " · " + std::string(LevelName(s.level));
    if (!s.name.empty()) return s.name;
    return std::string(ColorName(s.color));
}

int Table::AvatarOf(size_t seat) const {
    if (seat >= seats.size()) return 0;
    const Seat& s = seats[seat];
    if (s.avatar >= 0 && s.avatar < ui::Avatars::Count) return s.avatar;
    // The remainder keeps the result in range even if there are fewer avatars than colours.
    return static_cast<int>(s.color) % ui::Avatars::Count;
}

void Table::TakeAvatarsFrom(const Table& other) {
    for (Seat& s : seats)
        if (const auto k = other.SeatOf(s.color)) {
            const Seat& o = other.seats[*k];
            // A different player or name on the same colour means somebody else sits there, so the
            // seat keeps its own avatar.
            if (o.player == s.player && o.name == s.name) s.avatar = o.avatar;
        }
}

Table Table::WithSeatCount(size_t count, Level newLevel) const {
    count = std::clamp(count, MinSeats, MaxSeats);
    Table next = *this;
    if (next.seats.size() > count) {
        // Computers leave before people, the last first.
        while (next.seats.size() > count) {
            auto leaving = std::find_if(next.seats.rbegin(), next.seats.rend(),
                                        [](const Seat& s) { return s.player == SeatPlayer::Computer; });
            // A reverse iterator's base() points one past its element, hence the step back. When
            // no computer is left, the last person goes instead.
            const auto at = leaving == next.seats.rend() ? next.seats.end() - 1 : std::prev(leaving.base());
            next.seats.erase(at);
        }
    }
    // Mend would always move the second seat, so this runs first to let a person in the second
    // seat keep their colour when the first is a computer. Two people left on Yellow and Green
    // become Yellow and Red.
    if (count == 2 && next.seats.size() == 2 && next.seats[1].color != Opposite(next.seats[0].color)) {
        // The first person (else the first seat) keeps their colour; the other moves across.
        const bool secondFirst =
            next.seats[0].player == SeatPlayer::Computer && next.seats[1].player == SeatPlayer::Person;
        Seat& stays = next.seats[secondFirst ? 1 : 0];
        next.seats[secondFirst ? 0 : 1].color = Opposite(stays.color);
    }
    // The default colours are tried first, then the rest, so a free colour is found even when the
    // seats that stay hold unusual ones. Growing Yellow and Red to three adds Blue.
    std::vector<ColorEnum> order = DefaultColors(count);
    for (ColorEnum c : AllColors)
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    while (next.seats.size() < count) {
        Seat s;
        s.player = SeatPlayer::Computer;
        s.level = newLevel;
        for (ColorEnum c : order)
            if (!next.SeatOf(c)) {
                s.color = c;
                break;
            }
        next.seats.push_back(s);
    }
    // New seats were added at the end, so this puts them into turn order. It also moves the second
    // of two seats across if the colour chosen above does not face the first.
    next.Mend();
    return next;
}

std::string Table::WinnerLine(size_t seat) const {
    if (seat >= seats.size()) return {};
    // "You" is clear only when one person plays; with two people, or when a computer wins, the
    // seat is named.
    if (seats[seat].player == SeatPlayer::Person && People() == 1 && Computers() > 0) return "You win!";
    return CallName(seat) + " wins!";
}

std::string Table::Summary() const {
    const size_t people = People(), computers = Computers();
    auto count = [](size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // The cases without computers or without people come first, so the last two lines can count on
    // both being present.
    if (computers == 0) return count(people, "player", "players");
    if (people == 0) return count(computers, "computer", "computers") + " play";
    if (people == 1) return "You vs " + count(computers, "computer", "computers");
    return count(people, "player", "players") + " vs " + count(computers, "computer", "computers");
}

std::string Table::Describe() const {
    std::string out;
    for (const Seat& s : seats) {
        if (!out.empty()) out += ',';
        out += core::StringUtils::Lower(ColorName(s.color)) + '=';
        out += s.player == SeatPlayer::Person ? std::string("person") : PolicyName(s.level);
    }
    return out;
}

std::optional<size_t> Table::SeatOf(ColorEnum color) const {
    for (size_t i = 0; i < seats.size(); ++i)
        if (seats[i].color == color) return i;
    return std::nullopt;
}

size_t Table::People() const {
    return static_cast<size_t>(
        std::count_if(seats.begin(), seats.end(), [](const Seat& s) { return s.player == SeatPlayer::Person; }));
}

size_t Table::Computers() const {
    return seats.size() - People();
}

}  // namespace match
