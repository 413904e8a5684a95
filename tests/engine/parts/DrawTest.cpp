/*
 * Checks how a scene tree is flattened into a display list: the order of the items, what is left
 * out, and the alpha, transform, rectangle and cache root each item carries. A test builds a few
 * nodes, calls Build or Order, and reads the fixture's `list`. That list is kept between builds,
 * so a second build in the same test also exercises the reuse of its slots. Destroyed nodes drop
 * out of the list at once but are freed only by a Tick, which also makes the engine build and
 * render a list of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/parts/Draw.hpp"
#include "engine/Engine.hpp"
#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/LineRenderer.hpp"
#include "engine/parts/StaticCache.hpp"
#include "engine/parts/Text.hpp"
#include "support/DisplayListDiff.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TestEngine;

namespace {

class DrawTest : public ::testing::Test {
protected:
    Scene& GetScene() { return engine->CurrentScene(); }

    // The default colour has to be visible: a fully transparent image is left out of the list, and
    // the order tests would then miss it.
    static Image* AddImage(Node* n, Color c = {}) {
        auto* img = n->AddComponent<Image>();
        img->color = c;
        return img;
    }
    static Text* AddText(Node* n, std::string text) {
        auto* t = n->AddComponent<Text>();
        t->text = std::move(text);
        return t;
    }

    // The reference is to the fixture's own list, so the next Build or Order overwrites what it
    // shows.
    const DisplayList& Build() {
        BuildDisplayList(GetScene(), list);
        return list;
    }
    // "name:kind" for every item, kind i(mage), t(ext) or l(ine).
    std::vector<std::string> Order() {
        // Builds first, so a test may read `list.items` right after Order without another Build.
        Build();
        std::vector<std::string> out;
        for (const auto& item : list.items) {
            // An item holds only the id of its node; a node that can no longer be found is shown
            // as "?".
            auto* n = static_cast<Node*>(Object::Find(item.nodeId));
            const char kind = item.kind == DrawItem::Kind::Image ? 'i' : item.kind == DrawItem::Kind::Text ? 't' : 'l';
            out.push_back((n ? n->Name() : std::string("?")) + ":" + kind);
        }
        return out;
    }

    TestEngine engine;
    DisplayList list;
};

TEST_F(DrawTest, ParentsComeBeforeChildrenAndLaterSiblingsOnTop) {
    Node* root = GetScene().CreateRoot("root");
    AddImage(root);
    Node* a = root->AddChild("a");
    AddText(a, "label");
    AddImage(a);  // added after the text, still drawn under it
    AddImage(a->AddChild("a1"));
    Node* b = root->AddChild("b");
    AddImage(b);
    AddImage(GetScene().CreateRoot("overlay"));

    EXPECT_EQ(Order(), (std::vector<std::string>{"root:i", "a:i", "a:t", "a1:i", "b:i", "overlay:i"}));

    // Moving b to the front puts it before the whole subtree of a, but still after its parent's
    // image and before the next root.
    b->SetSiblingIndex(0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"root:i", "b:i", "a:i", "a:t", "a1:i", "overlay:i"}));
}

TEST_F(DrawTest, InactiveAndDestroyedSubtreesAreSkipped) {
    Node* root = GetScene().CreateRoot("root");
    Node* hidden = root->AddChild("hidden");
    AddImage(hidden);
    AddImage(hidden->AddChild("inner"));
    Node* gone = root->AddChild("gone");
    AddImage(gone);
    AddImage(root->AddChild("shown"));

    hidden->SetActive(false);
    Node::Destroy(gone);  // still in the tree until the end of the frame
    EXPECT_EQ(Order(), (std::vector<std::string>{"shown:i"}));

    // No tick has run, so `gone` may still be in the tree; its destroyed mark alone must keep it
    // out.
    hidden->SetActive(true);
    EXPECT_EQ(Order(), (std::vector<std::string>{"hidden:i", "inner:i", "shown:i"}));
}

TEST_F(DrawTest, GroupOpacityMultipliesDownTheTree) {
    struct Case {
        const char* name;
        float outer, inner, colourAlpha;
        float expected;  // alpha of the innermost image; < 0: not drawn
    };
    // The expected alpha is outer * inner * colour alpha, limited to 1: 0.5 * 0.5 * 0.8 gives 0.2,
    // and 1.2 * 1 * 1 gives 1. A product of zero or less gives no item at all, which -1 stands
    // for.
    const std::vector<Case> cases = {
        {"nested halves", 0.5f, 0.5f, 1, 0.25f},
        {"with the colour's own alpha", 0.5f, 0.5f, 0.8f, 0.2f},
        {"outer zero hides the subtree", 0, 1, 1, -1},
        {"transparent colour is left out", 1, 1, 0, -1},
        {"overshoot of an easing curve is clamped", 1.2f, 1, 1, 1},
        {"undershoot draws nothing", -0.1f, 1, 1, -1},
    };
    for (const auto& c : cases) {
        Node* outer = GetScene().CreateRoot("outer");
        outer->AddComponent<GroupOpacity>()->alpha = c.outer;
        Node* inner = outer->AddChild("inner");
        inner->AddComponent<GroupOpacity>()->alpha = c.inner;
        AddImage(inner->AddChild("leaf"), {0.2f, 0.4f, 0.6f, c.colourAlpha});

        Build();
        if (c.expected < 0) {
            EXPECT_TRUE(list.items.empty()) << c.name;
        } else {
            // Stops the test on a wrong count, as the next lines index the first item.
            ASSERT_EQ(list.items.size(), 1u) << c.name;
            EXPECT_NEAR(list.items[0].color.a, c.expected, 1e-6f) << c.name;
            EXPECT_FLOAT_EQ(list.items[0].color.g, 0.4f) << c.name << ": only alpha changes";
        }
        // The cases share one scene and no tick runs between them, so this tree must vanish from
        // the very next build or the following counts would be wrong.
        Node::Destroy(outer, true);
    }
}

TEST_F(DrawTest, ItemsCarryTheWorldTransformAndTheLayoutRectangle) {
    Node* root = GetScene().CreateRoot("root");
    root->SetLocalPosition({100, 50, 0});
    root->SetLocalScale({2, 2, 1});
    auto* rr = root->AddComponent<LayoutRect>();
    rr->size = {400, 200};
    Node* child = root->AddChild("child");
    child->SetLocalPosition({10, 0, 0});
    auto* cr = child->AddComponent<LayoutRect>();
    // Anchors from 0 to 1 stretch the child over its parent, and `size` is then added to the
    // parent's: 400 - 20 = 380 wide and 200 - 20 = 180 high.
    cr->SetAnchors({0, 0}, {1, 1});
    cr->size = {-20, -20};
    cr->pivot = {0, 0};
    auto* img = AddImage(child);
    img->shape = Shape::RoundRect;
    img->radius = 24;
    AddImage(root->AddChild("plain"));  // no LayoutRect

    Build();
    ASSERT_EQ(list.items.size(), 2u);
    const DrawItem& d = list.items[0];
    // The parent's scale applies to the child's offset: 100 + 2 * 10 = 120.
    EXPECT_EQ(d.world.tx, 120);
    EXPECT_EQ(d.world.ty, 50);
    EXPECT_EQ(d.world.a, 2);
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
    // Width and height stay unscaled; the factor of 2 is only in the world transform.
    EXPECT_EQ(d.w, 380);
    EXPECT_EQ(d.h, 180);
    EXPECT_EQ(d.shape, Shape::RoundRect);
    EXPECT_EQ(d.radius, 24);
    // Zero means that the item lies in no static subtree.
    EXPECT_EQ(d.cacheRoot, 0u);
    const DrawItem& plain = list.items[1];
    // Without a LayoutRect the node gets a 100 x 100 rectangle centred on its origin, so x is -100
    // / 2.
    EXPECT_EQ(plain.x, -50);
    EXPECT_EQ(plain.w, 100);
    EXPECT_EQ(plain.h, 100);
}

TEST_F(DrawTest, StaticCacheMarksItsWholeRunAndListsItsTransform) {
    AddImage(GetScene().CreateRoot("table"));
    Node* view = GetScene().CreateRoot("view");
    view->AddComponent<GroupOpacity>()->alpha = 0.5f;
    Node* board = view->AddChild("board");
    board->SetLocalPosition({5, 6, 0});
    board->AddComponent<StaticCache>();
    board->AddComponent<GroupOpacity>()->alpha = 0.8f;
    AddImage(board);
    Node* cells = board->AddChild("cells");
    cells->AddComponent<StaticCache>();  // nested: the outer root keeps the run whole
    AddImage(cells);
    AddText(cells->AddChild("label"), "1");
    AddImage(GetScene().CreateRoot("token"));
    Node* empty = GetScene().CreateRoot("empty");
    empty->AddComponent<StaticCache>();

    Build();
    ASSERT_EQ(list.items.size(), 5u);
    // In drawing order: table, then board, cells and label as one run under the board's id, then
    // token.
    const std::vector<uint64_t> expected = {0, board->Id(), board->Id(), board->Id(), 0};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list.items[i].cacheRoot, expected[i]) << "item " << i;
    ASSERT_EQ(list.cacheRoots.size(), 1u) << "a marked subtree that draws nothing is not listed";
    EXPECT_EQ(list.cacheRoots[0].id, board->Id());
    EXPECT_EQ(list.cacheRoots[0].world.tx, 5);
    // 0.5 from `view` times 0.8 from `board`: opacity above the root counts as well as the root's
    // own.
    EXPECT_EQ(list.cacheRoots[0].world.ty, 6);
    // A back end draws the run without the fade and fades the copy: the root's share of its items' alphas.
    EXPECT_FLOAT_EQ(list.cacheRoots[0].alpha, 0.4f);
}

// The first build puts a text in slot 0 and a line in slot 1. The second puts the line in slot 0
// and an image in slot 1, so both slots change kind and any field left from before would show.
TEST_F(DrawTest, ReusedSlotsCarryNothingOverFromTheLastFrame) {
    Node* a = GetScene().CreateRoot("a");
    AddText(a, "old text")->bold = true;
    auto* line = GetScene().CreateRoot("line")->AddComponent<LineRenderer>();
    line->positions = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    Build();
    ASSERT_EQ(list.items.size(), 2u);

    Node::Destroy(a, true);
    auto* img = AddImage(GetScene().CreateRoot("b"));
    img->sprite = std::make_shared<SpriteAsset>();
    engine->Tick(0);  // frees `a`; the engine's own list is built as well
    line->positions.Edit().resize(2);
    Build();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].kind, DrawItem::Kind::Line);
    EXPECT_EQ(list.items[0].linePoints.size(), 2u);
    EXPECT_TRUE(list.items[0].text.empty());
    EXPECT_FALSE(list.items[0].bold);
    EXPECT_EQ(list.items[1].kind, DrawItem::Kind::Image);
    EXPECT_TRUE(list.items[1].linePoints.empty());
    EXPECT_EQ(list.items[1].sprite, img->sprite);

    Node::Destroy(img->GetNode(), true);
    engine->Tick(0);
    // The list must also shrink: the second slot was in use a moment ago and may not remain as an
    // item.
    Build();
    EXPECT_EQ(list.items.size(), 1u);
}

// A list kept from frame to frame reuses its slots; whatever kind of item a slot held, it must end up as a new
// list's would, in every field.
TEST_F(DrawTest, AKeptListHoldsWhatANewOneWouldWhateverEachSlotHeldBefore) {
    enum class Kind { Image, Text, Line };
    // Gives the fields of each kind values unlike the defaults, so that one left behind in a
    // reused slot differs from a new list.
    const auto make = [&](Kind kind, const char* name) {
        Node* n = GetScene().CreateRoot(name);
        n->SetLocalPosition({3, 4, 0});
        if (kind == Kind::Image) {
            auto* img = AddImage(n, {0.5f, 0.5f, 0.5f, 0.9f});
            img->shape = Shape::Star;
            img->radius = 0.3f;
            img->points = 7;
            img->sprite = std::make_shared<SpriteAsset>();
            img->material = std::make_shared<Material>();
        } else if (kind == Kind::Text) {
            auto* t = AddText(n, "a text longer than the short-string buffer");
            t->bold = true;
            t->align = TextAlign::Left;
            t->fontSize = 50;
        } else {
            auto* l = n->AddComponent<LineRenderer>();
            l->positions = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
            l->startWidth = 3;
            l->endWidth = 5;
            l->material = std::make_shared<Material>();
        }
        return n;
    };
    const std::vector<Kind> kinds = {Kind::Image, Kind::Text, Kind::Line};
    // Nine pairs. For an image then a text, the first build holds image, text and the second holds
    // text, image, so one pass covers the change in both directions.
    for (Kind from : kinds)
        for (Kind to : kinds) {
            const std::string name = std::to_string(static_cast<int>(from)) + " then " +
                                     std::to_string(static_cast<int>(to));
            Node* before = make(from, "before");
            Node* other = make(to, "other");  // the slot after it holds the other kind
            Build();
            Node::Destroy(before, true);
            Node::Destroy(other, true);
            engine->Tick(0);
            make(to, "after");
            make(from, "second");
            Build();
            // Built from the same scene into empty slots, this is the reference; an empty diff
            // means that the two lists agree.
            DisplayList fresh;
            BuildDisplayList(GetScene(), fresh);
            EXPECT_EQ(testing_support::DisplayListDiff(list, fresh), "") << name;
            // Clears the scene for the next pair, but not `list`, which goes on with its used
            // slots.
            GetScene().DestroyAll();
            engine->Tick(0);
        }
}

// The walk remembers which parts a node holds; a part attached after the node was drawn counts from the next list.
TEST_F(DrawTest, PartsAttachedAfterANodeWasDrawnCountFromTheNextList) {
    Node* root = GetScene().CreateRoot("root");
    root->AddComponent<LayoutRect>()->size = {400, 200};
    Node* n = root->AddChild("n");
    // This build is needed although it draws nothing: it lets the walk visit n while n has no
    // parts, which is what it could wrongly remember.
    ASSERT_TRUE(Order().empty());

    AddImage(n);
    EXPECT_EQ(Order(), (std::vector<std::string>{"n:i"}));
    // The default width, not the 400 of the parent: a parent's rectangle does not size a child
    // that has none.
    EXPECT_EQ(list.items[0].w, 100) << "no rectangle of its own yet";

    auto* rect = n->AddComponent<LayoutRect>();
    rect->size = {30, 40};
    Build();
    EXPECT_EQ(list.items[0].w, 30);
    EXPECT_EQ(list.items[0].h, 40);

    AddText(n, "later");
    n->AddComponent<GroupOpacity>()->alpha = 0.5f;
    n->AddComponent<LayoutRect>()->size = {999, 999};  // a second one: the first still sizes the node
    EXPECT_EQ(Order(), (std::vector<std::string>{"n:i", "n:t"}));
    EXPECT_FLOAT_EQ(list.items[0].color.a, 0.5f);
    // The text shares the node's rectangle with the image, and 30 shows that the second LayoutRect
    // did not replace the first.
    EXPECT_EQ(list.items[1].w, 30);

    n->AddComponent<StaticCache>();
    Build();
    // A static root belongs to its own run, so its own image carries its id too.
    EXPECT_EQ(list.items[0].cacheRoot, n->Id());
}

TEST_F(DrawTest, LinesAreDrawnInWorldSpaceWithTheirWidths) {
    Node* holder = GetScene().CreateRoot("holder");
    holder->SetLocalPosition({300, 0, 0});  // world-space points ignore the node's transform
    auto* line = holder->AddComponent<LineRenderer>();
    // The count comes first so that points 0 and 1 exist when they are set.
    line->SetPositionCount(2);
    line->SetPosition(0, {1, 2, 0});
    line->SetPosition(1, {3, 4, 0});
    line->startWidth = 5;
    line->endWidth = 2;
    line->material = std::make_shared<Material>();
    line->material->shader = "Sprites/Default";
    holder->AddComponent<GroupOpacity>()->alpha = 0.5f;

    Build();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& d = list.items[0];
    EXPECT_EQ(d.kind, DrawItem::Kind::Line);
    // 0 and not 300: the points are already in world space, and the holder's position would shift
    // them a second time.
    EXPECT_EQ(d.world.tx, 0);
    EXPECT_EQ(d.linePoints, (std::vector<Vec3>{{1, 2, 0}, {3, 4, 0}}));
    EXPECT_EQ(d.lineWidth, 5);
    EXPECT_EQ(d.lineEndWidth, 2);
    // Group opacity still applies to a line, although the node's transform does not.
    EXPECT_EQ(d.color.a, 0.5f);
    ASSERT_TRUE(d.material);
    EXPECT_EQ(d.material->shader, "Sprites/Default");

    line->SetPositionCount(1);  // a single point draws nothing
    Build();
    EXPECT_TRUE(list.items.empty());
}

TEST_F(DrawTest, EveryFrameHandsTheListToTheRenderer) {
    AddText(GetScene().CreateRoot("title"), "LUDO");
    engine->Tick(1.0f / 60);
    const auto& drawn = engine->LastDisplayList();
    ASSERT_EQ(drawn.items.size(), 1u);
    EXPECT_EQ(drawn.items[0].text, "LUDO");
    // A cast to a reference throws if the engine has another renderer, so the test fails here
    // instead of reading a null pointer.
    auto& renderer = dynamic_cast<NullRenderer&>(engine->GetRenderer());
    // One tick hands over exactly one frame.
    EXPECT_EQ(renderer.frames, 1);
    EXPECT_EQ(renderer.last.items.size(), 1u);
}

}  // namespace
