/*
 * Turns a finished or interrupted run into text in three forms that share the same figures: an
 * aligned table, JSON and CSV. Each form walks the seats in order, pairing the seat's colour and
 * policy from the configuration with its counts from the tally, and derives rates and the interval
 * through PerMatch and Wilson. Rates are divided by the matches in the tally, not by the number
 * asked for, so a stopped run still gives correct proportions. Nothing is stored or written to a
 * file here; the caller gets a string.
 */
#include "app/SimReport.hpp"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace app {
namespace {

constexpr const char* ColorNames[] = {"Yellow", "Blue", "Red", "Green"};

// A number outside 0 to 3 gives "?" instead of reading past the array.
const char* ColorName(int32_t c) {
    return c >= 0 && c < 4 ? ColorNames[c] : "?";
}

// With no matches played the answer is 0, which keeps a NaN out of the output.
double PerMatch(uint64_t value, uint64_t matches) {
    return matches ? static_cast<double>(value) / static_cast<double>(matches) : 0.0;
}

// The arguments go to a C variadic function, so strings must be passed as c_str() and 64-bit
// counts cast to unsigned long long to fit %llu. The result holds at most 511 characters; snprintf
// cuts what is beyond.
std::string Format(const char* fmt, auto... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

std::string RulesText(const match::model::RuleSet& rules) {
    const std::string text = rules.ToText();
    return text.empty() ? "plain" : text;
}

}  // namespace

// Unlike the plain p ± z·sqrt(p(1-p)/n), this interval keeps a width when a seat has won nothing
// or everything. 50 wins of 100 give about 0.404 to 0.596; 0 wins of 10 give centre and half width
// both near 0.139, so 0 to about 0.277. Without matches nothing is known, hence the whole range 0
// to 1.
SimReport::Interval SimReport::Wilson(uint64_t wins, uint64_t n) {
    if (n == 0) return {0, 1};
    constexpr double z = 1.959963984540054;
    const double nn = static_cast<double>(n);
    const double p = static_cast<double>(wins) / nn;
    const double z2 = z * z;
    const double centre = (p + z2 / (2 * nn)) / (1 + z2 / nn);
    const double half = z * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn)) / (1 + z2 / nn);
    // At 0 or n wins an end lies exactly on 0 or 1, and rounding could push it just outside; the
    // clamps hold it in range.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::string SimReport::Table(const Run& run) {
    const auto& c = run.config;
    const auto& t = run.tally;
    std::string out;
    out += Format("%llu matches", static_cast<unsigned long long>(t.matches));
    if (run.stopped) out += Format(" (stopped; %llu were asked for)", static_cast<unsigned long long>(c.matches));
    // The speed is printed as 0 when no time was measured, to avoid dividing by zero.
    out += Format(", %d seats, rules: %s, seed %llu, %u threads, %.2f s (%.0f matches/s)\n", c.seats.count,
                  RulesText(c.rules).c_str(), static_cast<unsigned long long>(c.seed), c.threads, run.seconds,
                  run.seconds > 0 ? static_cast<double>(t.matches) / run.seconds : 0.0);
    out += std::string("Position: ") + Balance + ".\n";
    if (t.unfinished)
        out += Format("%llu matches reached the turn limit without a winner.\n",
                      static_cast<unsigned long long>(t.unfinished));
    out += "\n";
    // The widths must match those of the rows below: "%6.2f %%" fills the 8 columns of the win
    // rate, and two percentages of 7 with " - " between them fill the 17 of the interval.
    out += Format("%-4s  %-6s  %-10s  %9s  %8s  %-17s  %11s  %13s  %17s  %11s\n", "seat", "colour", "policy", "wins",
                  "win rate", "95 % interval", "moves/match", "captures made", "captures suffered", "sixes");
    for (int32_t s = 0; s < c.seats.count; ++s) {
        const auto& st = t.seats[static_cast<size_t>(s)];
        const Interval ci = Wilson(st.wins, t.matches);
        out +=
            Format("%-4d  %-6s  %-10s  %9llu  %6.2f %%  %5.2f %% - %5.2f %%  %11.1f  %13llu  %17llu  %11llu\n", s + 1,
                   ColorName(c.seats.colors[static_cast<size_t>(s)]), c.players[static_cast<size_t>(s)].c_str(),
                   static_cast<unsigned long long>(st.wins), 100 * PerMatch(st.wins, t.matches), 100 * ci.low,
                   100 * ci.high, PerMatch(st.moves, t.matches), static_cast<unsigned long long>(st.capturesMade),
                   static_cast<unsigned long long>(st.capturesSuffered), static_cast<unsigned long long>(st.sixes));
    }
    return out;
}

std::string SimReport::Json(const Run& run) {
    const auto& c = run.config;
    const auto& t = run.tally;
    nlohmann::json seats = nlohmann::json::array();
    for (int32_t s = 0; s < c.seats.count; ++s) {
        const auto& st = t.seats[static_cast<size_t>(s)];
        const Interval ci = Wilson(st.wins, t.matches);
        // Seats count from 1 in the output, and rates are fractions from 0 to 1 here, where the
        // table shows percentages.
        seats.push_back({{"seat", s + 1},
                         {"color", ColorName(c.seats.colors[static_cast<size_t>(s)])},
                         {"policy", c.players[static_cast<size_t>(s)]},
                         {"wins", st.wins},
                         {"winRate", PerMatch(st.wins, t.matches)},
                         {"winRateLow", ci.low},
                         {"winRateHigh", ci.high},
                         {"movesPerMatch", PerMatch(st.moves, t.matches)},
                         {"capturesMade", st.capturesMade},
                         {"capturesSuffered", st.capturesSuffered},
                         {"sixes", st.sixes}});
    }
    // The rules are written as ToText gives them, without the table's "plain" for an empty text.
    // nlohmann::json sorts its keys, so their order here does not show in the output.
    const nlohmann::json j{
        {"matches", t.matches},      {"requested", c.matches}, {"stopped", run.stopped}, {"unfinished", t.unfinished},
        {"rules", c.rules.ToText()}, {"seed", c.seed},         {"threads", c.threads},   {"seconds", run.seconds},
        {"position", Balance},       {"seats", seats}};
    return j.dump(2) + "\n";
}

std::string SimReport::Csv(const Run& run) {
    const auto& c = run.config;
    const auto& t = run.tally;
    // The header and the format in the loop must list the columns in the same order. Fields are
    // not quoted, so a policy name must hold no comma; names from --players cannot, being split at
    // commas. The match count repeats in each row, which lets a row stand alone.
    std::string out =
        "seat,color,policy,matches,wins,win_rate,win_rate_low,win_rate_high,moves_per_match,captures_made,"
        "captures_suffered,sixes\n";
    for (int32_t s = 0; s < c.seats.count; ++s) {
        const auto& st = t.seats[static_cast<size_t>(s)];
        const Interval ci = Wilson(st.wins, t.matches);
        out += Format("%d,%s,%s,%llu,%llu,%.6f,%.6f,%.6f,%.3f,%llu,%llu,%llu\n", s + 1,
                      ColorName(c.seats.colors[static_cast<size_t>(s)]), c.players[static_cast<size_t>(s)].c_str(),
                      static_cast<unsigned long long>(t.matches), static_cast<unsigned long long>(st.wins),
                      PerMatch(st.wins, t.matches), ci.low, ci.high, PerMatch(st.moves, t.matches),
                      static_cast<unsigned long long>(st.capturesMade),
                      static_cast<unsigned long long>(st.capturesSuffered), static_cast<unsigned long long>(st.sixes));
    }
    return out;
}

}  // namespace app
