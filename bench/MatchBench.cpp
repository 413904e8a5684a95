// Whole matches a second: the headless game on the real board, played by taps at 4 frames a second of
// game time, and the rules alone for comparison.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "core/CoreRegistry.hpp"
#include "core/services/EventCenter.hpp"
#include "core/utils/Random.hpp"
#include "core/services/ResLoader.hpp"
#include "engine/data/ComponentRegistry.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/platform/Render.hpp"
#include "engine/data/Template.hpp"
#include "match/GameManager.hpp"
#include "match/GameView.hpp"
#include "match/MatchRegistry.hpp"
#include "match/model/MatchModel.hpp"
#include "match/Piece.hpp"
#include "ui/UiRegistry.hpp"

namespace {

constexpr float Step = 0.25f;

// What `ludo --headless` does with the display list it builds every frame: keeps it for a screenshot, draws
// nothing (the null renderer's copy of the list would cost more than the game).
class KeepListRenderer : public engine::Renderer {
public:
    void Render(const engine::DisplayList&) override {}
};

// One engine with the game view on it; every benchmark iteration plays a match on the same board.
class HeadlessTable {
public:
    explicit HeadlessTable(bool drawing) {
        engine::Log::SetEnabled(false);
        engine::EngineOptions options;
        options.assetsRoot = LUDO_SOURCE_ASSETS_DIR;
        options.dataDir = std::filesystem::temp_directory_path() / "ludo-bench-match";
        options.loaderThread = false;
        options.virtualTimer = true;
        engine_ = std::make_unique<engine::Engine>(options);
        engine_->SetRenderingEnabled(drawing);
        engine_->SetRenderer(std::make_unique<KeepListRenderer>());
        engine::RegisterEngineComponents();
        core::RegisterCoreComponents();
        ui::RegisterUiComponents();
        match::RegisterMatchComponents();
        for (const char* clip : {"Audios/click", "Audios/pieceMove", "Audios/eat", "Audios/right"})
            core::ResLoader::LoadAsync<engine::AudioClipAsset>(clip);
        core::ResLoader::LoadAsync<engine::TemplateAsset>("Prefabs/Views/GameView");
        engine_->Tick(Step);
        auto tpl = core::ResLoader::Get<engine::TemplateAsset>("Prefabs/Views/GameView");
        engine::Node* node = tpl ? engine::Instantiate(*tpl, nullptr) : nullptr;
        view_ = node ? node->GetComponent<match::GameView>() : nullptr;
    }
    ~HeadlessTable() {
        engine_.reset();
        core::ResLoader::Clear();
        core::EventCenter::Clear();
    }
    bool Ok() const { return view_ && view_->gameManager.Get(); }

    // Plays one match from its start to "GameOver"; returns the turns it took.
    int PlayMatch(uint64_t seed, bool first) {
        core::Random::FixSeed(seed);
        if (first)
            view_->Open({});
        else
            core::EventCenter::Dispatch("AgainGame", {});
        match::GameManager* m = view_->gameManager.Get();
        std::mt19937 pick(static_cast<uint32_t>(seed));
        int turns = 0;
        bool started = false;
        for (int frame = 0; frame < 200000; ++frame) {
            engine_->Tick(Step);
            const match::GameState s = match::GameData::Instance()->GetState();
            started = started || s == match::GameState::Start;
            if (started && s == match::GameState::End) break;
            if (engine_->Pointer().HasPending()) continue;
            if (m->dice->ActiveInHierarchy() && m->CanRollDice()) {
                engine::Tap(m->dice.Get());
                ++turns;
                continue;
            }
            std::vector<match::Piece*> lit;
            if (const match::LudoPlayerData* seat = m->CurrentSeat())
                for (match::Piece* p : m->SeatPieces(*seat))
                    if (p->IsClickable()) lit.push_back(p);
            if (!lit.empty()) engine::Tap(lit[pick() % lit.size()]->GetNode());
        }
        return turns;
    }

private:
    std::unique_ptr<engine::Engine> engine_;
    match::GameView* view_ = nullptr;
};

void HeadlessMatches(benchmark::State& state) {
    HeadlessTable table(state.range(0) != 0);
    if (!table.Ok()) {
        state.SkipWithError("the game view template did not load");
        return;
    }
    uint64_t seed = 1;
    int64_t turns = 0, matches = 0;
    for (auto _ : state) {
        turns += table.PlayMatch(seed, seed == 1);
        ++seed;
        ++matches;
    }
    state.counters["matches/s"] = benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
    state.counters["turns/match"] = static_cast<double>(turns) / static_cast<double>(matches ? matches : 1);
    core::Random::Unfix();
}
// displayList:1 is the game as `ludo --headless` runs it; displayList:0 skips building the list (simulations only).
BENCHMARK(HeadlessMatches)->ArgName("displayList")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void RulesOnlyMatches(benchmark::State& state) {
    std::mt19937 rng(7);
    int64_t matches = 0;
    for (auto _ : state) {
        using match::model::MatchModel;
        const match::model::RuleSet rules;
        match::model::MatchState s =
            MatchModel::Start(match::model::Seats{}, rules, 0, static_cast<int32_t>(rng() % 4));
        match::model::RollOutcome roll;
        while (!s.Over()) {
            MatchModel::RollInPlace(s, rules, roll, static_cast<int32_t>(rng() % 6) + 1);
            if (!roll.moves.Empty()) (void)MatchModel::Advance(s, rules, roll.moves[rng() % roll.moves.Size()]);
        }
        benchmark::DoNotOptimize(s.winner);
        ++matches;
    }
    state.counters["matches/s"] = benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
}
BENCHMARK(RulesOnlyMatches)->Unit(benchmark::kMicrosecond);

}  // namespace
