/*
 * Checks that a JSON template becomes the right tree of nodes and components, and that a broken
 * one is refused with an exact message and leaves nothing in the scene. SetUp registers the probe
 * components, then a template comes either from the fixture resources or from text given to
 * ParseTemplate, and Instantiate builds it under a parent or as a root. The probes write their
 * lifecycle callbacks into a log reached through a file-level pointer, so a test can compare the
 * order of creation as well as the final field values.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/Template.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Set to the fixture's log in SetUp and back to null in TearDown, so callbacks that run while the
// engine is being destroyed write nothing.
std::vector<std::string>* journal = nullptr;

// Templates spell these values as the strings "Slow" and "Fast", the names given to Enum in
// RegisterTestTypes.
enum class Speed { Slow, Fast };

// The kind of component that TplProbe::targetComp looks for on a referenced node. It writes
// nothing to the journal, so it does not show up in the expected creation order.
class TplTarget : public Component {
public:
    int32_t tag = 0;
};

// Its two fields are registered on this type alone; TplProbe takes them over through Inherit,
// which is what the inherited-field checks rely on.
class TplBase : public Component {
public:
    bool shared = false;
    Ref<Node> mainNode;
};

// Has a member for each kind of value under test: numbers, text, vectors, a colour, an enum,
// references to nodes and components, containers and an optional. The defaults differ from what
// the round-trip test expects, so a field that was skipped shows up as a failure.
class TplProbe : public TplBase {
public:
    bool flag = false;
    int32_t count = 0;
    float ratio = 0;
    std::string label;
    Vec2 size;
    Vec3 offset;
    Color tint;
    Speed speed = Speed::Slow;
    Ref<Node> target;
    Ref<TplTarget> targetComp;
    std::vector<Ref<Node>> list;
    std::array<Ref<Node>, 2> pair;
    // Starts with a value because the test expects null to clear it; with an empty default the
    // check would pass even if null were ignored.
    std::optional<int32_t> maybe = 99;
    std::vector<float> weights;
    // Filled by a registered setter instead of a plain field and holds twice the number in the
    // template.
    int32_t doubled = 0;

    // Both snapshots are taken inside OnCreate, since the final state cannot tell whether
    // attaching and setting the fields came before or after the callback.
    bool attachedAtCreate = false;
    int32_t countAtCreate = 0;

protected:
    void OnCreate() override {
        attachedAtCreate = GetNode()->GetScene() != nullptr;
        countAtCreate = count;
        Note("create");
    }
    void OnEnable() override { Note("enable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* what) {
        // Entries carry the node's name, as in "Board:create", so the log shows the order across
        // nodes.
        if (journal) journal->push_back(GetNode()->Name() + ":" + what);
    }
};

// Runs from SetUp, so the same names are registered again for every test of this fixture.
void RegisterTestTypes() {
    ComponentRegistry::Register<TplTarget>("TplTarget").Field("tag", &TplTarget::tag);
    ComponentRegistry::Register<TplBase>("TplBase")
        .Field("shared", &TplBase::shared)
        .Field("mainNode", &TplBase::mainNode);
    ComponentRegistry::Register<TplProbe>("TplProbe")
        .Inherit<TplBase>()
        .Field("flag", &TplProbe::flag)
        .Field("count", &TplProbe::count)
        .Field("ratio", &TplProbe::ratio)
        .Field("label", &TplProbe::label)
        .Field("size", &TplProbe::size)
        .Field("offset", &TplProbe::offset)
        .Field("tint", &TplProbe::tint)
        .Enum("speed", &TplProbe::speed, {{"Slow", Speed::Slow}, {"Fast", Speed::Fast}})
        .Field("target", &TplProbe::target)
        .Field("targetComp", &TplProbe::targetComp)
        .Field("list", &TplProbe::list)
        .Field("pair", &TplProbe::pair)
        .Field("maybe", &TplProbe::maybe)
        .Field("weights", &TplProbe::weights)
        .Setter("doubled", [](TplProbe& p, const nlohmann::json& j, FieldContext& ctx) {
            // The number is checked before p is touched, so a refused value leaves doubled as it
            // was. Returning false refuses the template, and the text given to Fail ends up behind
            // the field's path: -1 yields "/components/0/doubled: must not be negative", while 4
            // is stored as 8.
            int32_t v = 0;
            if (!ctx.Read(j, v)) return false;
            if (v < 0) return ctx.Fail("must not be negative");
            p.doubled = v * 2;
            return true;
        });
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        journal = &log;
    }
    void TearDown() override { journal = nullptr; }

    // On a failed load the expectation reports the loader's error and the cast of a null pointer
    // gives null again; a resource of another type also gives null. Callers must therefore assert
    // on the result before using it.
    std::shared_ptr<TemplateAsset> Fixture(const std::string& path) {
        std::string error;
        auto r = engine->Res().LoadSync(ResourceKind::Template, path, &error);
        EXPECT_NE(r, nullptr) << error;
        return std::dynamic_pointer_cast<TemplateAsset>(r);
    }

    // Declared before engine, so it is destroyed after it and outlives the components that write
    // to it.
    std::vector<std::string> log;
    // The options are built by a lambda called on the spot, because the asset root has to be in
    // place when the engine is constructed. Paths such as "Prefabs/RoundTrip" are looked up below
    // it.
    TestEngine engine{[] {
        EngineOptions o;
        o.assetsRoot = std::filesystem::path(LUDO_TEST_FIXTURES) / "resources";
        return o;
    }()};
};

TEST_F(TemplateTest, RoundTripSetsEveryKindOfFieldAndResolvesReferences) {
    auto tpl = Fixture("Prefabs/RoundTrip");
    ASSERT_NE(tpl, nullptr);
    Node* layer = engine->CurrentScene().CreateRoot("Layer");
    // With a child already there, index 1 proves that the board was appended; in an empty layer,
    // first and last would be the same place.
    layer->AddChild("Existing");
    std::string error;
    Node* board = Instantiate(*tpl, layer, &error);
    ASSERT_NE(board, nullptr) << error;

    EXPECT_EQ(board->Parent(), layer);
    EXPECT_EQ(board->SiblingIndex(), 1) << "placed as the last child";
    EXPECT_EQ(board->Name(), "Board");
    EXPECT_EQ(board->LocalPosition(), Vec3(10, 20, 0));
    EXPECT_FLOAT_EQ(board->LocalRotation(), 90);
    EXPECT_EQ(board->LocalScale(), Vec3(2, 2, 1)) << "a two-number scale keeps z at 1";
    Node* pieces = board->FindChild("Pieces");
    Node* red0 = board->FindPath("Pieces/Red0");
    Node* red1 = board->FindPath("Pieces/Red1");
    Node* hidden = board->FindChild("Hidden");
    // Stops the test here if a node is absent, as the pointers are dereferenced further down.
    ASSERT_TRUE(pieces && red0 && red1 && hidden);
    EXPECT_EQ(red0->LocalPosition(), Vec3(5, 6, 0));
    EXPECT_FALSE(hidden->ActiveSelf());

    auto* p = board->GetComponent<TplProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->ratio, 0.25f);
    EXPECT_EQ(p->label, "棋盘");
    EXPECT_EQ(p->size, Vec2(100, 40));
    EXPECT_EQ(p->offset, Vec3(1, 2, 3));
    // Channels are bytes divided by 255, with alpha last: 0x80 is 128 / 255, about 0.5.
    EXPECT_EQ(p->tint, (Color{0xF9 / 255.0f, 0xC2 / 255.0f, 0x1A / 255.0f, 0x80 / 255.0f}));
    EXPECT_EQ(p->speed, Speed::Fast);
    EXPECT_EQ(p->target.Get(), red0);
    EXPECT_EQ(p->targetComp.Get(), red0->GetComponent<TplTarget>());
    // The referenced component has its own template values too, not just a default-built instance.
    EXPECT_EQ(p->targetComp->tag, 1);
    ASSERT_EQ(p->list.size(), 3u);
    EXPECT_EQ(p->list[0].Get(), red0);
    EXPECT_EQ(p->list[1].Get(), red1);
    EXPECT_EQ(p->list[2].Get(), board) << "\"\" is the template's root";
    EXPECT_EQ(p->pair[0].Get(), pieces);
    EXPECT_FALSE(p->pair[1].IsSet());
    EXPECT_FALSE(p->maybe.has_value()) << "null clears an optional";
    EXPECT_EQ(p->weights, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(p->doubled, 8);
    EXPECT_TRUE(p->shared) << "inherited field";
    EXPECT_EQ(p->mainNode.Get(), hidden);

    auto* hp = hidden->GetComponent<TplProbe>();
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->tint, (Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(hp->maybe, 3);
    EXPECT_EQ(hp->count, 0) << "fields the template leaves out keep their defaults";

    // Created after attaching, with every field already set, in tree order; the inactive child is not enabled.
    EXPECT_TRUE(p->attachedAtCreate);
    // A 0 here would mean that OnCreate ran before the fields were filled in.
    EXPECT_EQ(p->countAtCreate, -7);
    EXPECT_EQ(log, (std::vector<std::string>{"Board:create", "Board:enable", "Hidden:create"}));
    EXPECT_TRUE(p->IsEnabled());
    EXPECT_FALSE(hp->IsEnabled());

    // Every instantiation is a fresh tree.
    Node* again = Instantiate(*tpl, nullptr);
    ASSERT_NE(again, nullptr);
    // With a null parent the tree becomes the last root of the current scene.
    EXPECT_EQ(again->Parent(), nullptr);
    EXPECT_EQ(engine->CurrentScene().Roots().back().get(), again);
    // References must resolve inside the new tree; one that still led to the first board's Red0
    // would fail here.
    EXPECT_EQ(again->GetComponent<TplProbe>()->target.Get(), again->FindPath("Pieces/Red0"));
}

// Wraps a leaf in depth nodes of one child each. Nested(2) gives n, n and leaf, with the leaf at
// /children/0/children/0.
std::string Nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
    s += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// Compares complete messages: the source name, the JSON Pointer to the offending value and the
// reason. Some faults surface while parsing and others while instantiating, and both must end the
// same way.
TEST_F(TemplateTest, MalformedTemplatesSayWhereAndLeaveNothingBehind) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // Left open inside a component, so a case appends one field and closes it with }]}. The
    // children give references something to find: "Pieces/Red0" resolves, while "Red0" alone does
    // not, because paths start at the root's children.
    const std::string probe = R"({"name": "A", "children": [{"name": "Pieces", "children": [{"name": "Red0"}]}], )"
                              R"("components": [{"type": "TplProbe", )";
    // For the bad JSON, column 28 is the closing brace, the first character that cannot continue
    // "tru". In a JSON Pointer "~" is written ~0 and "/" is written ~1, so the key a/b~c appears
    // as a~1b~0c.
    const std::vector<Case> cases = {
        {"bad JSON", R"({"name": "A", "active": tru})",
         "Bad.json: line 1, column 28: syntax error while parsing value - invalid literal; last read: '\"active\": "
         "tru}'"},
        {"unknown component", R"({"name": "A", "components": [{"type": "Imagee"}]})",
         "Bad.json: /components/0/type: unknown component type \"Imagee\""},
        {"unknown field",
         R"({"name": "A", "children": [{"name": "B", "components": [{"type": "TplProbe", "colour": "#FFFFFF"}]}]})",
         "Bad.json: /children/0/components/0/colour: TplProbe has no such field"},
        {"unknown field with a slash", probe + R"("a/b~c": 1}]})",
         "Bad.json: /components/0/a~1b~0c: TplProbe has no such field"},
        {"mistyped field", probe + R"("count": 2.5}]})", "Bad.json: /components/0/count: expected an integer"},
        {"mistyped inherited field", probe + R"("shared": 1}]})",
         "Bad.json: /components/0/shared: expected true or false"},
        {"dangling reference", probe + R"("target": {"ref": "Pieces/Red9"}}]})",
         "Bad.json: /components/0/target: no node \"Pieces/Red9\""},
        {"dangling reference in an array", probe + R"("list": [{"ref": "Pieces"}, {"ref": "Red0"}]}]})",
         "Bad.json: /components/0/list/1: no node \"Red0\""},
        {"reference of the wrong shape", probe + R"("target": "Pieces/Red0"}]})",
         "Bad.json: /components/0/target: expected a reference {\"ref\": \"child/grandchild\"}"},
        {"component missing on the referenced node", probe + R"("targetComp": {"ref": "Pieces/Red0"}}]})",
         "Bad.json: /components/0/targetComp: node \"Pieces/Red0\" has no TplTarget"},
        {"wrong enum name", probe + R"("speed": "Fastest"}]})",
         "Bad.json: /components/0/speed: unknown value \"Fastest\", expected one of Slow, Fast"},
        {"fixed-size array of the wrong size", probe + R"("pair": [null]}]})",
         "Bad.json: /components/0/pair: expected an array of 2, got 1"},
        {"integer out of range", probe + R"("count": 3000000000}]})",
         "Bad.json: /components/0/count: integer out of range"},
        {"float out of range", probe + R"("ratio": 1e300}]})", "Bad.json: /components/0/ratio: number out of range"},
        {"bad colour", probe + R"("tint": "#12345G"}]})",
         "Bad.json: /components/0/tint: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1"},
        {"colour channel above 1", probe + R"("tint": [1, 2, 0]}]})",
         "Bad.json: /components/0/tint/1: colour channels go from 0 to 1"},
        {"property setter refuses", probe + R"("doubled": -1}]})",
         "Bad.json: /components/0/doubled: must not be negative"},
        {"not a node", R"([1, 2])", "Bad.json: /: a node must be a JSON object"},
        {"node without a name", R"({"name": "A", "children": [{"position": [0, 0]}]})",
         "Bad.json: /children/0: a node needs a \"name\""},
        {"children not an array", R"({"name": "A", "children": {"name": "B"}})",
         "Bad.json: /children: expected an array of nodes"},
        {"misspelt node key", R"({"name": "A", "childern": []})",
         "Bad.json: /childern: unknown node key (a node has name, active, position, rotation, scale, rect, components, "
         "children)"},
        {"vector of one number", R"({"name": "A", "position": [1]})",
         "Bad.json: /position: expected a vector [x, y] or [x, y, z]"},
        {"component without a type", R"({"name": "A", "components": [{"count": 1}]})",
         "Bad.json: /components/0: a component needs a \"type\""},
        {"nested too deeply", Nested(80),
         "Bad.json: /children/0" +
             [] {
                 std::string s;
                 // The literal before the lambda holds the first segment and the loop adds 64, so
                 // the path names the node 65 levels below the root, well above the leaf at level
                 // 80.
                 for (int i = 1; i < 65; ++i) s += "/children/0";
                 return s;
             }() +
             ": nodes nested too deeply"},
    };
    Node* layer = engine->CurrentScene().CreateRoot("Layer");
    // Lets a frame pass before the baseline counts are taken, just as one passes before they are
    // compared.
    engine.Frames(1);
    const size_t roots = engine->CurrentScene().Roots().size();
    const size_t live = Object::LiveCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created afresh for each case, so the count below covers this case's log lines alone.
        LogCapture capture;
        std::string error;
        auto tpl = ParseTemplate(c.text, "Bad.json", &error);
        // A null template means that parsing already set error. Otherwise the fault has to come
        // out of Instantiate, which must return null, set error and log the same text once.
        if (tpl) {
            EXPECT_EQ(Instantiate(*tpl, layer, &error), nullptr);
            EXPECT_EQ(capture.Count(c.error), 1u) << "one log line with the same text";
        }
        EXPECT_EQ(error, c.error);
        engine.Frames(1);
        EXPECT_EQ(engine->CurrentScene().Roots().size(), roots);
        EXPECT_EQ(layer->ChildCount(), 0u);
        // Catches nodes or components that were built before the fault was found and then leaked,
        // even if they never reached the scene.
        EXPECT_EQ(Object::LiveCount(), live);
    }
    // The log is not cleared between cases, so this one check covers the whole table.
    EXPECT_TRUE(log.empty()) << "nothing of a broken template is ever created";
}

}  // namespace
