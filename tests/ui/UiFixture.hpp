/*
 * Builds a live game UI for each test and offers helpers to open dialogs, tap and step the engine.
 * SetUp clears the shared services, registers components, adds the audio sources and a listener,
 * then instantiates the canvas and ticks once; the tests then work through the manager found at
 * its static instance. ProbeView and the TopView listener append to one journal, so a test can
 * check openings and announcements in the order they happened.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/services/AudioManager.hpp"
#include "core/services/EventCenter.hpp"
#include "core/services/ResLoader.hpp"
#include "engine/platform/Audio.hpp"
#include "engine/parts/AudioSource.hpp"
#include "engine/data/ComponentRegistry.hpp"
#include "engine/parts/GroupOpacity.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/Template.hpp"
#include "support/TestEngine.hpp"
#include "ui/BaseView.hpp"
#include "ui/UIManager.hpp"
#include "ui/UiRegistry.hpp"

namespace ui_test {

// What the views and listeners of a test saw, in order.
inline std::vector<std::string> journal;

// A view that notes its openings, with the loading state of the moment.
class ProbeView : public ui::BaseView {
public:
    void OnOpen(const engine::Args& args) override {
        BaseView::OnOpen(args);
        std::string line = "OnOpen:";
        line += GetNode()->Name();
        for (const auto& a : args) {
            line += ' ';
            line += engine::ToText(a);
        }
        journal.push_back(line);
        // Taken during the call because the loading state may have changed by the time the test
        // can look at the view.
        if (ui::UIManager* m = ui::UIManager::inst) {
            loadingCountAtOpen = m->LoadingCount();
            overlayAtOpen = m->LoadingLayer->ActiveSelf();
        }
    }
    // Stays at -1 until an opening finds a manager, which sets that case apart from a real count
    // of zero.
    int loadingCountAtOpen = -1;
    bool overlayAtOpen = false;
};

// Records every "TopView" announcement by the name of the node it names.
struct TopViewRecorder : engine::Object {
    void Listen() {
        core::EventCenter::AddListener(
            "TopView",
            core::EventHandler::Make(
                [](const engine::Args& a) {
                    // An announcement with no arguments, or with a first one that gives no node,
                    // is journaled as "TopView:?".
                    engine::Node* n = a.empty() ? nullptr : engine::AsNode(a[0]);
                    journal.push_back("TopView:" + (n ? n->Name() : std::string("?")));
                },
                Id(), this),
            this);
    }
};

inline engine::EngineOptions UiAssets() {
    engine::EngineOptions o;
    o.assetsRoot = std::string(LUDO_TEST_FIXTURES) + "/ui";
    return o;
}

// The game scene's UI from the fixture canvas, with both audio sources and a cached click sound.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal and these services are static and outlive a fixture, so each test starts by
        // emptying them.
        journal.clear();
        core::EventCenter::Clear();
        core::ResLoader::Clear();
        core::AudioManager::Reset();
        engine::RegisterEngineComponents();
        ui::RegisterUiComponents();
        engine::ComponentRegistry::Register<ProbeView>("ProbeView").Inherit<ui::BaseView>();

        auto& scene = engine->CurrentScene();
        sfx = scene.CreateRoot("sfxCom")->AddComponent<engine::AudioSource>();
        scene.CreateRoot("bgmCom")->AddComponent<engine::AudioSource>();
        Preload("Audios/click", true);
        core::AudioManager::Init();
        // Has to follow the EventCenter::Clear above, which would drop the listener.
        recorder.Listen();

        auto canvas = Preload("Prefabs/Canvas");
        root = engine::Instantiate(*canvas, nullptr);
        ASSERT_NE(root, nullptr);
        manager = ui::UIManager::inst;
        ASSERT_NE(manager, nullptr);
        engine->Tick(0);  // the manager's first frame sets up the masks
        // Discards what the canvas and its first frame announced, so a test's journal starts
        // empty.
        journal.clear();
    }
    void TearDown() override {
        core::EventCenter::Clear();
        core::ResLoader::Clear();
        core::AudioManager::Reset();
    }

    // Loads an asset into the cache and returns the template, or null if the load failed. A clip
    // gives null even on success, as its load is wanted for the cache alone. A failure is a
    // non-fatal EXPECT, so the test goes on.
    std::shared_ptr<engine::TemplateAsset> Preload(const std::string& path, bool clip = false) {
        if (clip) {
            auto t = core::ResLoader::LoadAsync<engine::AudioClipAsset>(path);
            FinishLoads();
            EXPECT_TRUE(t.IsDone() && !t.Failed()) << path;
            return nullptr;
        }
        auto t = core::ResLoader::LoadAsync<engine::TemplateAsset>(path);
        // A template that is already loaded costs no extra tick.
        if (!t.IsDone()) FinishLoads();
        EXPECT_TRUE(t.IsDone() && !t.Failed()) << path;
        return t.IsDone() && !t.Failed() ? t.Value() : nullptr;
    }
    void FinishLoads() {
        // The worker must finish first, so that the zero-length tick can deliver its results.
        engine->Res().WaitForWorker();
        engine->Tick(0);
    }
    void Run(double seconds) { engine.Run(seconds, 0.01f); }

    // Opens a cached pop-up or tip; the open happens within the call.
    ProbeView* Open(const std::string& name, ui::VIEWTYPE type) {
        // With the template already cached, the task below can be done as soon as it is returned.
        Preload("Prefabs/" + ui::UIManager::GetFolder(type) + "/" + name);
        auto task = manager->OpenDialogAsync(name, type);
        EXPECT_TRUE(task.IsDone() && !task.Failed()) << name << ": " << task.Error();
        engine::Node* layer = manager->GetLayer(type);
        // The newest view is taken to be the layer's last child; the result is null if that child
        // carries no ProbeView.
        return layer && layer->ChildCount() ? layer->Child(layer->ChildCount() - 1)->GetComponent<ProbeView>()
                                            : nullptr;
    }
    void Tap(const engine::Node* node) { TapAt(engine::CanvasPositionOf(node)); }
    void TapAt(engine::Vec2 p) {
        // Press and release both come before the single tick, so the UI gets the whole tap in one
        // frame.
        engine->Pointer().Down(p);
        engine->Pointer().Up(p);
        engine->Tick(0);
    }
    // The cast is unchecked and relies on the test engine running with NullAudio.
    engine::NullAudio& Audio() { return static_cast<engine::NullAudio&>(engine->Audio()); }
    static float Alpha(engine::Node* n) {
        auto* g = n->GetComponent<engine::GroupOpacity>();
        // A node without a GroupOpacity counts as fully opaque.
        return g ? g->alpha : 1.0f;
    }
    // One child of the layer is not a dialog and is subtracted: three children mean two open
    // pop-ups.
    size_t Pops() const { return manager->PopLayer->ChildCount() - 1; }
    size_t Tips() const { return manager->TipLayer->ChildCount() - 1; }

    // Declared first and so destroyed last, after the log capture and the recorder; the raw
    // pointers below own nothing.
    testing_support::TestEngine engine{UiAssets()};
    engine::LogCapture log;
    TopViewRecorder recorder;
    engine::AudioSource* sfx = nullptr;
    engine::Node* root = nullptr;
    ui::UIManager* manager = nullptr;
};

}  // namespace ui_test
