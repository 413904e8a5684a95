/*
 * Runs a full engine frame by frame for the screen tests. The constructor builds the engine first,
 * then clears the process-wide services and registers the components; a test then calls Preload,
 * enters a scene and taps or waits. Waiting here means ticking the engine, because loads finish
 * through its frame queue.
 */
#include "ScreenTestKit.hpp"

#include <gtest/gtest.h>

#include "core/services/AudioManager.hpp"
#include "core/CoreRegistry.hpp"
#include "core/services/EventCenter.hpp"
#include "core/utils/Random.hpp"
#include "core/services/ResCatalog.hpp"
#include "core/services/ResLoader.hpp"
#include "engine/data/ComponentRegistry.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/data/Resources.hpp"
#include "engine/SceneManager.hpp"
#include "match/GameData.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/MatchRegistry.hpp"
#include "screens/ScreensRegistry.hpp"
#include "ui/UiRegistry.hpp"

namespace screens_test {

void RegisterAll() {
    engine::RegisterEngineComponents();
    core::RegisterCoreComponents();
    ui::RegisterUiComponents();
    match::RegisterMatchComponents();
    screens::RegisterScreenComponents();
}

// These services outlive any one engine, so values left by an earlier test would otherwise leak
// into the next.
void ResetServices() {
    core::EventCenter::Clear();
    core::ResLoader::Clear();
    core::AudioManager::Reset();
    core::Random::Unfix();
    auto* data = match::GameData::Instance();
    data->gameState = match::GameState::None;
    data->winColor = match::ColorEnum::Yellow;
    data->gold = 0;
    match::CurrentTable::Reset();
    engine::Log::SetEnabled(true);
}

namespace {
engine::EngineOptions Deterministic(engine::EngineOptions o) {
    o.loaderThread = false;  // loads complete through the frame queue, one frame later
    return o;
}
}  // namespace

ScreenTest::ScreenTest(engine::EngineOptions options) : engine(Deterministic(std::move(options))) {
    ResetServices();
    RegisterAll();
}

// Logging is a process-wide switch, so a test that turned it off must not silence the next one.
ScreenTest::~ScreenTest() {
    engine::Log::SetEnabled(true);
}

void ScreenTest::Preload() {
    auto load = [&](auto kindTag, const std::vector<std::string>& paths) {
        using T = typename decltype(kindTag)::type;
        for (const auto& path : paths) {
            auto task = core::ResLoader::LoadAsync<T>(path);
            RunUntil([&] { return task.IsDone(); }, 5);
            // A failed assertion returns from the lambda only, so the other kinds of asset are
            // still loaded.
            ASSERT_TRUE(task.IsDone() && !task.Failed()) << path << ": " << task.Error();
        }
    };
    load(std::type_identity<engine::TemplateAsset>{}, core::ResCatalog::PrefabPathEnum);
    load(std::type_identity<engine::SpriteAsset>{}, core::ResCatalog::TexturePathEnum);
    load(std::type_identity<engine::AudioClipAsset>{}, core::ResCatalog::AudioPathEnum);
}

void ScreenTest::EnterScene(const std::string& name) {
    std::string error;
    ASSERT_TRUE(engine->Scenes().LoadScene(name, &error)) << error;
    engine.Frames(1);
}

engine::Node* ScreenTest::Find(const std::string& name) {
    return engine->CurrentScene().Find(name);
}

void ScreenTest::Tap(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    engine::Tap(node);
    engine.Frames(1);
}

// The condition is checked before each tick, so one that already holds costs no frame. With the
// default step, 0.1 seconds is six ticks.
bool ScreenTest::RunUntil(const std::function<bool()>& done, double seconds, float step) {
    for (double t = 0; t < seconds; t += step) {
        if (done()) return true;
        engine->Tick(step);
    }
    // The last tick may be the one that fulfils the condition.
    return done();
}

}  // namespace screens_test
