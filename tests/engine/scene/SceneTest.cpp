/*
 * Drives scene loading through a real engine reading fixture scenes, both with the immediate call
 * and with the asynchronous one. A probe component registered under a name the scene files can use
 * writes its create, enable and destroy calls to a process-wide list, which stays readable after
 * the scene holding the probes is gone. The asynchronous tests share one order: start the load,
 * wait for the worker, then run frames, because the switch to the new scene happens in a frame.
 * The failure test checks that a bad scene leaves the current one, its nodes and the object count
 * as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Resources.hpp"
#include "engine/SceneManager.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Stands for the game's process-wide services (event bus, caches): they must outlive a scene.
struct Visits {
    static Visits& Instance() {
        static Visits v;
        return v;
    }
    std::vector<std::string> lines;
};

// Logs its life cycle under its tag. The tag and peer come from the scene file through the fields
// registered in SetUp, so the tag is already set when OnCreate builds its log line.
class SceneProbe : public Component {
public:
    std::string tag;
    Ref<Node> peer;
    // Name of the current scene as seen from inside OnCreate; it shows that the engine switches
    // scenes before it creates the new scene's components.
    std::string sceneAtCreate;

protected:
    void OnCreate() override {
        sceneAtCreate = Engine::Get().CurrentScene().Name();
        Visits::Instance().lines.push_back(tag + ":create");
    }
    void OnEnable() override { Visits::Instance().lines.push_back(tag + ":enable"); }
    void OnDestroy() override { Visits::Instance().lines.push_back(tag + ":destroy"); }
};

class SceneTest : public ::testing::Test {
protected:
    // Runs after the engine member is built and before any scene is loaded, so the type name is
    // known by the time a scene file mentions it. The list is static and would otherwise carry
    // lines over from an earlier test.
    void SetUp() override {
        ComponentRegistry::Register<SceneProbe>("SceneProbe")
            .Field("tag", &SceneProbe::tag)
            .Field("peer", &SceneProbe::peer);
        Visits::Instance().lines.clear();
    }
    std::vector<std::string>& visits = Visits::Instance().lines;
    // The lambda is called on the spot, since the options need a statement to set the asset root
    // before the engine is constructed from them.
    TestEngine engine{[] {
        EngineOptions o;
        o.assetsRoot = std::filesystem::path(LUDO_TEST_FIXTURES) / "resources";
        return o;
    }()};
};

TEST_F(SceneTest, SwitchReportsProgressThenReplacesTheSceneAndKeepsServices) {
    ASSERT_TRUE(engine->Scenes().LoadScene("First"));
    ASSERT_EQ(engine->CurrentScene().Name(), "First");
    Ref<Node> oldCanvas = engine->CurrentScene().Find("Canvas");
    Ref<SceneProbe> oldProbe = engine->CurrentScene().Find("Layer")->GetComponent<SceneProbe>();
    ASSERT_TRUE(oldCanvas && oldProbe);
    EXPECT_EQ(oldProbe->sceneAtCreate, "First");
    engine.Frames(1);
    // Drops what loading the first scene logged, so the final comparison holds only the lines of
    // the switch.
    visits.clear();

    auto load = engine->Scenes().LoadSceneAsync("Second");
    // Starts with the reading taken before any frame. The loop then adds one reading per frame, so
    // the expected 0, 0.9, 1 also says that the load takes exactly two frames once the worker is
    // finished.
    std::vector<float> progress{load->Progress()};
    int completions = 0;
    load->OnCompleted([&] { ++completions; });
    engine->Res().WaitForWorker();
    for (int frame = 0; frame < 5 && !load->IsDone(); ++frame) {
        EXPECT_EQ(engine->CurrentScene().Name(), "First") << "the old scene stays until the switch";
        engine.Frames(1);
        progress.push_back(load->Progress());
    }
    ASSERT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed()) << load->Error();
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.9f, 1.0f}));
    EXPECT_EQ(completions, 1);

    EXPECT_EQ(engine->CurrentScene().Name(), "Second");
    // A Ref turns false when its object is destroyed, which is why the old scene is held through
    // Refs and not through raw pointers.
    EXPECT_FALSE(oldCanvas) << "old nodes are destroyed";
    EXPECT_FALSE(oldProbe);
    ASSERT_EQ(engine->CurrentScene().Roots().size(), 2u);
    auto* world = engine->CurrentScene().Find("World")->GetComponent<SceneProbe>();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->peer.Get(), engine->CurrentScene().Find("Panel")) << "references may cross roots";
    EXPECT_EQ(world->sceneAtCreate, "Second");
    // The new scene was created when it became current; the old one went at the end of that frame.
    EXPECT_EQ(visits, (std::vector<std::string>{"world:create", "world:enable", "panel:create", "panel:enable",
                                                "first:destroy", "first-audio:destroy"}));
}

TEST_F(SceneTest, SceneOfOneNodeResolvesFromThatNode) {
    auto load = engine->Scenes().LoadSceneAsync("Single");
    engine->Res().WaitForWorker();
    engine.Frames(2);
    ASSERT_TRUE(load->IsDone());
    ASSERT_FALSE(load->Failed()) << load->Error();
    Node* root = engine->CurrentScene().Find("Single");
    ASSERT_NE(root, nullptr);
    // The scene has a single node, which is itself the root, and the peer path in its file leads
    // to that node's own child.
    EXPECT_EQ(root->GetComponent<SceneProbe>()->peer.Get(), root->FindChild("Child"));
}

TEST_F(SceneTest, SceneThatCannotBeBuiltFailsAndChangesNothing) {
    ASSERT_TRUE(engine->Scenes().LoadScene("First"));
    engine.Frames(1);
    Ref<Node> canvas = engine->CurrentScene().Find("Canvas");
    // Taken after a frame has run, so that it counts the first scene in its settled state; a
    // half-built scene left behind by a failed load would raise it.
    const size_t live = Object::LiveCount();
    visits.clear();
    struct Case {
        std::string scene;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"Missing",
         "cannot load scene \"Missing\": no Template at \"Scenes/Missing\" (looked for Scenes/Missing.json)"},
        {"Broken",
         "cannot load scene \"Broken\": Scenes/Broken.json: /roots/0/components/0/peer: no node \"Hud/Panle\""},
        {"../Prefabs/Plain",
         "cannot load scene \"../Prefabs/Plain\": resource path \"Scenes/../Prefabs/Plain\" has a \".\" or \"..\" "
         "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        LogCapture log;
        auto load = engine->Scenes().LoadSceneAsync(c.scene);
        engine->Res().WaitForWorker();
        // Three frames are more than the two a successful load needs, so a late switch would show
        // up here.
        engine.Frames(3);
        ASSERT_TRUE(load->IsDone());
        EXPECT_TRUE(load->Failed());
        EXPECT_EQ(load->Error(), c.error);
        EXPECT_TRUE(log.Contains(c.error));
        EXPECT_EQ(engine->CurrentScene().Name(), "First");
        EXPECT_TRUE(canvas);
        EXPECT_EQ(Object::LiveCount(), live);

        std::string error;
        // The immediate call must give the same message as the asynchronous one, and it too must
        // leave no trace in the visit list checked after the loop.
        EXPECT_FALSE(engine->Scenes().LoadScene(c.scene, &error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_TRUE(visits.empty());
}

}  // namespace
