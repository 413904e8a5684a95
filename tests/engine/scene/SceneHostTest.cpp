/*
 * Checks how nodes find the host that serves them, using a stub host that records each request
 * instead of acting on it. A node in a scene reaches the host that scene was built with, while a
 * node outside any scene falls back to the main host, which is the newest one still alive. The
 * tests depend on host lifetimes: each expects or creates a known set of live hosts, so a host
 * left over from elsewhere would change the results.
 */
#include "engine/scene/SceneHost.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/Template.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/platform/Audio.hpp"
#include "engine/scene/Node.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TestEngine;

namespace {

// A host of its own beside the engine: what reaches it came through the scene, not the main loop.
class RecordingHost final : public SceneHost {
public:
    RecordingHost() : scene_("Side", this), resources_(std::filesystem::temp_directory_path(), false) {}

    void NotifyCreated(Component& c) override { created.push_back(&c); }
    void NotifyWoken(Component& c) override { woken.push_back(&c); }
    // Takes ownership and keeps the node alive, so a test can still compare its address after the
    // destroy call.
    void QueueFree(std::unique_ptr<Node> node) override { freed.push_back(std::move(node)); }
    // Only the address is noted here; the node stays with its current owner.
    void QueueDestroyInPlace(Node& node) override { destroyedInPlace.push_back(&node); }
    void DelayCall(Component*, float, std::function<void()> action) override { delayed.push_back(std::move(action)); }
    void Post(std::function<void()> fn) override { posted.push_back(std::move(fn)); }
    Scene& CurrentScene() override { return scene_; }
    void SetScene(std::unique_ptr<Scene>) override {}
    double UnscaledTime() const override { return 0; }
    TweenManager& Tweens() override { return tweens_; }
    PointerInput& Pointer() override { return pointer_; }
    Resources& Res() override { return resources_; }
    AudioBackend& Audio() override { return audio_; }

    std::vector<Component*> created;
    std::vector<Component*> woken;
    // Declared before scene_, so these lists are built before the scene and destroyed after it.
    std::vector<std::unique_ptr<Node>> freed;
    std::vector<Node*> destroyedInPlace;
    std::vector<std::function<void()>> delayed, posted;

private:
    Scene scene_;
    TweenManager tweens_;
    PointerInput pointer_;
    Resources resources_;
    NullAudio audio_;
};

class Plain : public Component {};

TEST(SceneHostTest, NodesOfAHostedSceneUseTheirHostNotTheMainLoop) {
    RecordingHost side;
    {
        // Created after side, so the engine is the main host and side is not: whatever side
        // records must have come through its scene. The inner block ends the engine's life first,
        // which the last check needs.
        TestEngine engine;
        ASSERT_EQ(SceneHost::Main(), &*engine) << "the newest host is the main one";
        Node* root = side.CurrentScene().CreateRoot("root");
        Node* child = root->AddChild("child");
        EXPECT_EQ(child->Host(), &side);

        auto* c = child->AddComponent<Plain>();
        EXPECT_EQ(side.created, (std::vector<Component*>{c}));

        ASSERT_TRUE(MoveLocalX(child, 5, 1));
        // A step of zero passes no time, so the tween is still running when both managers are
        // asked about it.
        side.Tweens().Update(0);
        EXPECT_TRUE(side.Tweens().IsTweening(child));
        EXPECT_FALSE(engine->Tweens().IsTweening(child));
        side.Tweens().KillAll();

        // With true the child is detached and handed over through QueueFree; without it, as for
        // root below, the host only gets a reference.
        Node::Destroy(child, true);
        ASSERT_EQ(side.freed.size(), 1u);
        EXPECT_EQ(side.freed[0].get(), child);
        Node::Destroy(root);
        EXPECT_EQ(side.destroyedInPlace, (std::vector<Node*>{root}));

        // A tree outside any scene is run by the main loop.
        Node loose("loose");
        EXPECT_EQ(loose.Host(), &*engine);
    }
    EXPECT_EQ(SceneHost::Main(), &side) << "the older host is main again once the engine is gone";
}

TEST(SceneHostTest, HostsGoneInAnyOrderLeaveTheOthersReachable) {
    EXPECT_EQ(SceneHost::Main(), nullptr);
    auto first = std::make_unique<RecordingHost>();
    auto second = std::make_unique<RecordingHost>();
    auto third = std::make_unique<RecordingHost>();
    // Removing second must leave third as main, and once third goes the choice must skip the dead
    // second and land on first.
    second.reset();  // from the middle
    EXPECT_EQ(SceneHost::Main(), third.get());
    third.reset();
    EXPECT_EQ(SceneHost::Main(), first.get());
    first.reset();
    EXPECT_EQ(SceneHost::Main(), nullptr);
}

// Tools build trees with no frame loop at all: what needs one refuses with a line, and nothing crashes.
TEST(SceneHostTest, WithoutAnyHostWhatNeedsOneRefusesWithALine) {
    ASSERT_EQ(SceneHost::Main(), nullptr);
    // Set up ahead of the first refusal so that the count at the end includes every line.
    LogCapture log;
    Node loose("loose");
    loose.AddChild("child")->AddComponent<Plain>();
    Node::Destroy(loose.Child(0), true);
    EXPECT_EQ(loose.ChildCount(), 1u) << "nothing to free it at the end of a frame: it stays with its owner";
    EXPECT_TRUE(loose.Child(0)->IsDestroying());

    EXPECT_TRUE(MoveLocalX(&loose, 1, 1)) << "the tween still exists, it just never runs";
    EXPECT_TRUE(MakeSequence());
    auto tpl = ParseTemplate(R"({"name": "Sample"})", "sample.json", nullptr);
    ASSERT_TRUE(tpl);
    std::string error;
    // Failure comes back as null, with a text in error that names the template's source.
    EXPECT_EQ(Instantiate(*tpl, nullptr, &error), nullptr);
    EXPECT_NE(error.find("sample.json"), std::string::npos) << error;
    EXPECT_EQ(log.Lines().size(), 3u) << "one line for each refusal";
}

}  // namespace
