#include "app/GameHooks.hpp"

#include "core/CoreRegistry.hpp"
#include "core/services/AudioManager.hpp"
#include "core/utils/Random.hpp"
#include "engine/data/ComponentRegistry.hpp"
#include "engine/Engine.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/data/Resources.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/parts/Text.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/MatchProbe.hpp"
#include "match/MatchRegistry.hpp"
#include "screens/HomeView.hpp"
#include "screens/LoadingScene.hpp"
#include "screens/ScreensRegistry.hpp"
#include "ui/UiRegistry.hpp"

namespace app {
namespace {

// Scripts reach the match through its probe: forced faces, the board's state, the seeded draws.
class MatchAutomation : public SceneAutomation {
public:
    explicit MatchAutomation(engine::Engine& engine) : SceneAutomation(engine), engine_(engine) {}

    // Scripts count pips (1 to 6); the probe counts faces from 0.
    bool ForceNextRoll(int face) override { return match::MatchProbe::ForceNextFace(face - 1); }

    nlohmann::json Dump() override {
        nlohmann::json out = SceneAutomation::Dump();
        nlohmann::json state = match::MatchProbe::ToJson(match::MatchProbe::Dump());
        for (auto& [key, value] : state.items()) out[key] = std::move(value);
        out["gold"] = engine_.GetPrefs().GetInt(match::GameData::GoldKey, match::GameData::DefaultGold);
        // Who plays each seat: the match's own table while one is on the board, else the next one.
        const match::GameManager* m = match::GameManager::Live();
        const match::Table& table = m ? m->GetTable() : match::CurrentTable::Get();
        nlohmann::json seats = nlohmann::json::array();
        for (size_t i = 0; i < table.seats.size(); ++i) {
            const match::Seat& s = table.seats[i];
            seats.push_back({{"color", std::string(match::ColorName(s.color))},
                             {"player", s.player == match::SeatPlayer::Person
                                            ? std::string("person")
                                            : std::string(match::ComputerTurns::PolicyName(s.level))},
                             {"name", table.SeatName(i)}});
        }
        out["seats"] = seats;
        if (m && m->State().Over()) out["winner"] = table.WinnerLine(static_cast<size_t>(m->State().winner));
        // What the home view offers of the saved match, while it shows.
        if (engine::Node* node = engine_.CurrentScene().Find("HomeView"))
            if (const auto* home = node->GetComponent<screens::HomeView>()) {
                const engine::Node* button = home->continueBtn.Get();
                const engine::Text* line = home->savedLine.Get();
                out["home"] = {{"continue", button && button->ActiveSelf()},
                               {"savedLine", line ? std::string(line->text) : std::string()}};
            }
        return out;
    }

    void Seed(uint64_t seed) override { core::Random::FixSeed(seed); }
    // Loads and screen changes count as moving: a view still opening has not settled.
    bool AwaitsPlayer() override { return !engine_.Pointer().HasPending() && match::MatchProbe::AwaitsPlayer(); }
    std::string StartFailure() override { return screens::LoadingScene::Failure(); }

private:
    engine::Engine& engine_;
};

}  // namespace

void RegisterAllComponents() {
    engine::RegisterEngineComponents();
    core::RegisterCoreComponents();
    ui::RegisterUiComponents();
    match::RegisterMatchComponents();
    screens::RegisterScreenComponents();
}

void PrepareResources(engine::Engine& engine) {
    core::AudioManager::StreamMusic(engine.Res());
}

std::unique_ptr<GameAutomation> MakeGameAutomation(engine::Engine& engine) {
    return std::make_unique<MatchAutomation>(engine);
}

}  // namespace app
