/*
 * Checks the way from template text to live parts: a JSON template is parsed, instantiated under a
 * parent rect, and the resulting components are read back. The fixture registers the component
 * types and writes a material file before it starts an engine on that assets folder. Two kinds of
 * trouble are kept apart: a resource that cannot be found gives a warning and the node is still
 * made, while a value of the wrong type makes the whole template fail with an error that names its
 * place.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/parts/AudioSource.hpp"
#include "engine/data/ComponentRegistry.hpp"
#include "engine/Engine.hpp"
#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/LineRenderer.hpp"
#include "engine/base/Log.hpp"
#include "engine/parts/StaticCache.hpp"
#include "engine/data/Template.hpp"
#include "engine/parts/Text.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

class UiPartsRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs again for every test in the same process, so registering the same types repeatedly
        // has to work.
        RegisterEngineComponents();
        std::filesystem::create_directories(assets.Path() / "Material");
        // Written before the engine starts on this folder. The template refers to it as
        // Material/Dim, without the .mat.json ending.
        std::ofstream(assets.Path() / "Material" / "Dim.mat.json") << R"({"shader": "grey"})";
        EngineOptions options;
        options.assetsRoot = assets.Path();
        engine = std::make_unique<TestEngine>(options);
        parent = (*engine)->CurrentScene().CreateRoot("layer");
        // The size matters to the tests: anchored positions in the templates are worked out
        // against 1000 x 500.
        parent->AddComponent<LayoutRect>()->size = {1000, 500};
    }
    // Text that cannot be parsed fails the test at once, as the tests here mean to get past
    // parsing. A failure to instantiate is not reported here: it goes to the caller through
    // `error`, with a null node.
    Node* Make(const std::string& text, std::string* error = nullptr) {
        std::string parseError;
        auto tpl = ParseTemplate(text, "Panel.json", &parseError);
        EXPECT_TRUE(tpl) << parseError;
        return tpl ? Instantiate(*tpl, parent, error) : nullptr;
    }

    // Declared before the engine and so destroyed after it, which keeps the folder in place as
    // long as the engine may read from it.
    TempDir assets;
    std::unique_ptr<TestEngine> engine;
    Node* parent = nullptr;
};

TEST_F(UiPartsRegistryTest, TemplateFieldsReachTheParts) {
    Node* n = Make(R"({
      "name": "Panel", "position": [7, 7, 3],
      "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [200, 80], "anchoredPosition": [-20, -10]},
      "components": [
        {"type": "Image", "color": "#F9C21A", "shape": "Star", "radius": 0.5, "points": 6, "raycastTarget": false,
         "material": "Material/Dim"},
        {"type": "Text", "text": "PLAY", "fontSize": 56, "bold": true, "align": "Right"},
        {"type": "GroupOpacity", "alpha": 0.5},
        {"type": "AudioSource", "loop": true, "volume": 0.3},
        {"type": "LineRenderer", "positions": [[0, 0, 0], [10, 20, 0]], "startWidth": 5, "endWidth": 2},
        {"type": "StaticCache"}
      ]})");
    ASSERT_TRUE(n);
    // The parent's upper right corner is at (500, 250), and the offset of (-20, -10) leads to
    // (480, 240). The x and y of 7 in "position" give way to the anchored position, but its z of 3
    // stays.
    EXPECT_EQ(n->LocalPosition(), (Vec3{480, 240, 3})) << "anchored against the parent it was placed in";
    const auto* img = n->GetComponent<Image>();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->shape, Shape::Star);
    EXPECT_EQ(img->points, 6);
    EXPECT_FALSE(img->raycastTarget);
    // Colour channels are stored from 0 to 1, so F9, which is 249, becomes about 0.976.
    EXPECT_NEAR(img->color->r, 0xF9 / 255.0f, 1e-4f);
    // The material is loaded from the file the fixture wrote, and its shader name proves that the
    // content was read.
    ASSERT_TRUE(img->material);
    EXPECT_EQ(img->material->shader, "grey");
    const auto* text = n->GetComponent<Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "PLAY");
    EXPECT_EQ(text->align, TextAlign::Right);
    EXPECT_TRUE(text->bold);
    EXPECT_EQ(n->GetComponent<GroupOpacity>()->alpha, 0.5f);
    EXPECT_TRUE(n->GetComponent<AudioSource>()->loop);
    EXPECT_EQ(n->GetComponent<LineRenderer>()->PositionCount(), 2);
    EXPECT_TRUE(n->GetComponent<StaticCache>());
}

TEST_F(UiPartsRegistryTest, AMissingResourceIsWarnedAboutAndThePartGoesWithoutIt) {
    LogCapture log;
    Node* n = Make(R"({"name": "Icon", "components": [
        {"type": "Image", "color": "#FFFFFF"},
        {"type": "Image", "sprite": "Sprites/nowhere"},
        {"type": "AudioSource", "clip": "Audios/nothing"}]})");
    ASSERT_TRUE(n) << "a missing file is not a malformed template";
    const auto images = n->GetComponents<Image>();
    // Both images exist: the part with the missing sprite is kept, only without its sprite.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_FALSE(images[1]->sprite);
    EXPECT_FALSE(n->GetComponent<AudioSource>()->clip);
    // One warning for each missing resource, in the order of the components. The first image names
    // no sprite and so causes none.
    ASSERT_EQ(log.Lines().size(), 2u);
    // The number in the path is the index among all components, counted from 0, so the second
    // image is 1 and the audio source is 2.
    EXPECT_NE(log.Lines()[0].text.find("Panel.json: /components/1/sprite"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find("Sprites/nowhere"), std::string::npos);
    EXPECT_NE(log.Lines()[1].text.find("/components/2/clip"), std::string::npos) << log.Lines()[1].text;
}

TEST_F(UiPartsRegistryTest, MistypedValuesAreTemplateErrorsThatNameThePlace) {
    struct Case {
        const char* name;
        const char* component;
        const char* place;
    };
    // Each text is a well-formed component of its own, with one field that has the wrong type or
    // an unknown word. Names are matched exactly, so "center" is not accepted for an alignment.
    const std::vector<Case> cases = {
        {"unknown shape", R"({"type": "Image", "shape": "Hexagon"})", "/components/0/shape"},
        {"alignment by the wrong case", R"({"type": "Text", "align": "center"})", "/components/0/align"},
        {"sprite that is not a path", R"({"type": "Image", "sprite": 12})", "/components/0/sprite"},
        {"anchored position of one number", R"({"type": "LayoutRect", "anchoredPosition": 3})",
         "/components/0/anchoredPosition"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Counted beforehand to prove that a failed template leaves no half-made node under the
        // parent.
        const size_t before = parent->ChildCount();
        // The component is wrapped as the only one of its node, which is why the expected places
        // start with /components/0.
        Node* n = Make(std::string(R"({"name": "Bad", "components": [)") + c.component + "]}", &error);
        EXPECT_FALSE(n) << c.name;
        EXPECT_EQ(parent->ChildCount(), before) << c.name;
        EXPECT_NE(error.find(std::string("Panel.json: ") + c.place), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
