#include "app/SoakMatch.hpp"

#include <algorithm>
#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "app/BoardCheck.hpp"
#include "app/SceneLookup.hpp"
#include "engine/Engine.hpp"
#include "engine/input/Pointer.hpp"

namespace app {
namespace {

// Shortest text that reads back as the same double, so a replay waits exactly as long.
std::string Number(double v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// Buttons that take the player out of the match.
bool Leaves(const std::string& name) {
    return name.find("Home") != std::string::npos || name.find("Back") != std::string::npos;
}

// The same test the tap itself makes: the touch lands on the node, inside it or on what holds it.
bool Related(const engine::Node* hit, const engine::Node* node) {
    for (const engine::Node* n = hit; n; n = n->Parent())
        if (n == node) return true;
    for (const engine::Node* n = node; n; n = n->Parent())
        if (n == hit) return true;
    return false;
}

}  // namespace

SoakMatch::Result SoakMatch::Play(App& app, uint64_t seed, const Limits& limits, std::ostream& script) {
    Result out;
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 1);
    auto chance = [&rng](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };

    script << "# soak run, seed " << seed << "\nstep " << Number(limits.step) << '\n' << std::flush;
    app.SetFrameStep(limits.step);
    const bool restless = seed % 4 == 0;
    int afterEnd = 0;
    for (; out.commands < limits.maxCommands; ++out.commands) {
        const nlohmann::json dump = app.Dump();
        const std::vector<std::string> problems = BoardCheck::Problems(dump, BoardCheck::Settled(dump));
        if (!problems.empty()) {
            out.problem = problems.front();
            return out;
        }
        if (BoardCheck::Won(dump)) out.finished = true;
        if (out.finished && afterEnd++ >= limits.tapsAfterEnd) return out;

        // What moves the match on is tapped more often than the rest, so that a run ends a match.
        engine::Scene& scene = app.GetEngine().CurrentScene();
        std::vector<engine::Node*> all = SceneLookup::Tappable(scene);
        // Only what a tap reaches (a pop-up covers the board beneath it). Tried on the node drawn, not on all of
        // them up front: a hit test per tappable node per command was a good part of a run.
        auto reachable = [&](std::vector<engine::Node*>& from) -> engine::Node* {
            while (!from.empty()) {
                engine::Node* n = from[pick(from.size())];
                if (Related(app.GetEngine().Pointer().HitTest(scene, engine::CanvasPositionOf(n)), n)) return n;
                std::erase(from, n);
            }
            return nullptr;
        };
        // Most runs stay in their match to its end; every fourth also leaves it at random moments.
        if (!restless && dump.value("live", false))
            std::erase_if(all, [](const engine::Node* n) { return Leaves(n->Name()); });
        // Read the dump once: copying its piece list for every tappable node made the harness, not the game,
        // most of a run's time under the sanitizers.
        const bool canRoll = dump.value("canRollDice", false);
        std::vector<std::string> lit;
        if (const auto pieces = dump.find("pieces"); pieces != dump.end() && pieces->is_array())
            for (const auto& p : *pieces)
                if (p.value("highlighted", false)) lit.push_back(p.value("name", ""));
        std::vector<engine::Node*> onward;
        for (engine::Node* n : all) {
            if (canRoll && n->Name() == "Dice") onward.push_back(n);
            onward.insert(onward.end(), std::ranges::count(lit, n->Name()), n);
        }
        // Pop-ups of one kind may pile up (the rules button stays reachable above them): close them as often.
        engine::Node* close = SceneLookup::TopPopupCloseButton(scene);
        engine::Node* target = nullptr;
        if (close && chance(0.3))
            target = close;
        else if (!onward.empty() && chance(0.7))
            target = reachable(onward);
        if (!target && !all.empty() && chance(0.5)) target = reachable(all);
        const std::string path = target ? SceneLookup::PathOf(target) : std::string();
        const double wait = limits.step * static_cast<double>(1 + pick(12));
        const std::string line = path.empty() ? "wait " + Number(wait) : "tap " + path;
        script << line << '\n' << std::flush;
        std::string why;
        const bool ok = path.empty() ? app.RunFor(wait) : app.Tap(path, &why);
        if (!ok) {
            out.problem = app.Stopped() ? "the game stopped" : line + ": " + why;
            return out;
        }
    }
    return out;
}

}  // namespace app
