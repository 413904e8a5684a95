#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/Random.hpp"
#include "match/BoardGeometry.hpp"
#include "match/GameManager.hpp"
#include "match/MatchTable.hpp"
#include "match/model/Board.hpp"

// The board as laid out in the game view's template, read straight from the file: every route of every colour
// must walk the classic board cell by cell.

using engine::Vec3;
using match::BoardGeometry;
using match::model::Board;
using nlohmann::json;

namespace {

constexpr float Cell = 41;
const char* const ColorNames[] = {"Yellow", "Blue", "Red", "Green"};

struct Anchor {
    std::string name;
    Vec3 position;
};

json LoadBoard() {
    std::ifstream in(std::string(LUDO_SOURCE_ASSETS_DIR) + "/Prefabs/Views/GameView.json");
    return json::parse(in, nullptr, false);
}

const json* Child(const json& n, const std::string& name) {
    if (!n.contains("children")) return nullptr;
    for (const auto& c : n["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

const json* FindPath(const json& root, const std::string& path) {
    const json* n = &root;
    size_t at = 0;
    while (n && at <= path.size()) {
        const size_t slash = path.find('/', at);
        n = Child(*n, path.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    return n;
}

Vec3 PositionOf(const json& n) {
    const auto& p = n.contains("position") ? n["position"] : json::array({0, 0, 0});
    return {p[0].get<float>(), p[1].get<float>(), p.size() > 2 ? p[2].get<float>() : 0.f};
}

std::vector<Anchor> Anchors(const json& container) {
    std::vector<Anchor> out;
    for (const auto& c : container["children"]) out.push_back({c.value("name", ""), PositionOf(c)});
    return out;
}

std::optional<Vec3> CellOf(const std::vector<Anchor>& anchors, int32_t index) {
    return BoardGeometry::CellPosition(
        index, {Cell, Cell}, anchors.size(), [&](size_t i) -> std::string_view { return anchors[i].name; },
        [&](size_t i) { return anchors[i].position; });
}

// Grid coordinates of a cell centre: col 0..14 left to right, row 0..14 top to bottom.
std::optional<std::pair<int, int>> GridCell(Vec3 p) {
    const float col = p.x / Cell + 7, row = 7 - p.y / Cell;
    if (std::fabs(col - std::round(col)) > 1e-3f || std::fabs(row - std::round(row)) > 1e-3f) return std::nullopt;
    const int c = static_cast<int>(std::lround(col)), r = static_cast<int>(std::lround(row));
    if (c < 0 || c > 14 || r < 0 || r > 14) return std::nullopt;
    return std::make_pair(r, c);
}

bool InCentre(std::pair<int, int> rc) {
    return rc.first >= 6 && rc.first <= 8 && rc.second >= 6 && rc.second <= 8;
}
bool OnCross(std::pair<int, int> rc) {
    return (rc.first >= 6 && rc.first <= 8) || (rc.second >= 6 && rc.second <= 8);
}

// Walks every colour's route, steps 1 to 57, through `positionOf` (where a piece of that colour stands on a
// step), and checks each position against the classic board on the 41-unit grid.
void CheckRoutes(const std::function<std::optional<Vec3>(int32_t color, int32_t step)>& positionOf) {
    std::vector<Vec3> ringCells(52);
    for (int32_t color = 0; color < 4; ++color) {
        SCOPED_TRACE(ColorNames[color]);
        std::set<std::pair<int, int>> seen;
        std::optional<std::pair<int, int>> prev;
        double turned = 0;  // signed angle walked around the centre, clockwise positive
        for (int32_t step = 1; step <= 57; ++step) {
            const auto pos = positionOf(color, step);
            const int32_t cell = Board::PathIndexOf(color, step);
            ASSERT_TRUE(pos) << "no position for step " << step;
            const auto rc = GridCell(*pos);
            ASSERT_TRUE(rc) << "step " << step << " is off the grid at " << pos->x << "," << pos->y;
            EXPECT_TRUE(seen.insert(*rc).second) << "step " << step << " revisits a cell";
            if (step <= 51) {
                EXPECT_TRUE(OnCross(*rc) && !InCentre(*rc)) << "ring step " << step;
                if (color == 0 || ringCells[static_cast<size_t>(cell)] == Vec3{})
                    ringCells[static_cast<size_t>(cell)] = *pos;
                EXPECT_EQ(ringCells[static_cast<size_t>(cell)], *pos) << "colours disagree on ring cell " << cell;
            } else if (step <= 56) {
                EXPECT_TRUE(OnCross(*rc) && !InCentre(*rc) && (rc->first == 7 || rc->second == 7))
                    << "column step " << step;
            } else {
                EXPECT_TRUE(InCentre(*rc) && *rc != std::make_pair(7, 7)) << "the finish is beside the centre";
            }
            if (prev) {
                const int dr = std::abs(rc->first - prev->first), dc = std::abs(rc->second - prev->second);
                EXPECT_TRUE(dr + dc == 1 || (dr == 1 && dc == 1 && step <= 51)) << "step " << step << " jumps";
                if (step <= 51) {
                    const double a0 = std::atan2(7 - prev->first, prev->second - 7.0);
                    const double a1 = std::atan2(7 - rc->first, rc->second - 7.0);
                    double d = a0 - a1;
                    while (d > M_PI) d -= 2 * M_PI;
                    while (d < -M_PI) d += 2 * M_PI;
                    EXPECT_GE(d, -1e-9) << "step " << step << " goes anticlockwise";
                    turned += d;
                }
            }
            prev = rc;
        }
        EXPECT_GT(turned, 1.5 * M_PI);
    }
}

class BoardLayout : public ::testing::Test {
protected:
    void SetUp() override {
        root = LoadBoard();
        ASSERT_FALSE(root.is_discarded()) << "GameView.json does not parse";
        const json* path = FindPath(root, "Board/Path");
        ASSERT_NE(path, nullptr);
        ring = Anchors(*path);
        for (const char* c : ColorNames) {
            const json* end = FindPath(root, std::string("Board/End") + c);
            ASSERT_NE(end, nullptr) << c;
            homes.push_back(Anchors(*end));
        }
    }

    // The position of one step, as the controller computes it.
    std::optional<Vec3> Position(int32_t step, int32_t color) const {
        const auto& home = homes[static_cast<size_t>(color)];
        if (step >= Board::EndStep) {
            for (const auto& a : home)
                if (a.name == "57") return a.position;
            return std::nullopt;
        }
        const int32_t cell = Board::PathIndexOf(color, step);
        return CellOf(cell <= 51 ? ring : home, cell);
    }

    json root;
    std::vector<Anchor> ring;
    std::vector<std::vector<Anchor>> homes;
};

TEST_F(BoardLayout, EveryRouteWalksDistinctNeighbouringCellsClockwiseIntoItsOwnColumn) {
    CheckRoutes([&](int32_t color, int32_t step) { return Position(step, color); });
}

// The same routes on the instantiated board, where the board puts a piece of each step.
TEST(BoardOnTheTable, TheControllerWalksEveryRouteOnTheGrid) {
    core::Random::FixSeed(2);
    matchtest::MatchTable table;
    ASSERT_TRUE(table.EnterGame());
    match::GameManager* m = table.Manager();
    ASSERT_TRUE(m);
    CheckRoutes([&](int32_t color, int32_t step) -> std::optional<Vec3> {
        return m->Placer().StepPosition(step, static_cast<match::ColorEnum>(color), {});
    });
}

TEST_F(BoardLayout, StartAndSafeCellsAreDrawnWhereTheRulesPutThemAndPiecesWaitInTheirYards) {
    // Yards, in turn order, go round clockwise from the top left.
    const std::pair<int, int> yardCorner[] = {{0, 0}, {0, 9}, {9, 9}, {9, 0}};
    for (int32_t color = 0; color < 4; ++color) {
        SCOPED_TRACE(ColorNames[color]);
        const auto start = GridCell(*CellOf(ring, Board::StartCell[static_cast<size_t>(color)]));
        ASSERT_TRUE(start);
        const auto [yr, yc] = yardCorner[color];
        const bool besideYard =
            (start->first >= yr - 1 && start->first <= yr + 6 && start->second >= yc - 1 && start->second <= yc + 6);
        EXPECT_TRUE(besideYard) << "start cell at " << start->first << "," << start->second;
        // The home pieces stand inside the yard.
        for (int i = 0; i < 4; ++i) {
            const json* piece = FindPath(root, std::string("Board/Pieces/") + ColorNames[color] + std::to_string(i));
            ASSERT_NE(piece, nullptr);
            const Vec3 p = PositionOf(*piece);
            const float col = p.x / Cell + 7, row = 7 - p.y / Cell;
            EXPECT_TRUE(col > yc && col < yc + 5 && row > yr && row < yr + 5) << "piece " << i;
        }
    }
    // The drawn board marks the start cells with an arrow and the safe cells with a star, on their anchors.
    const json* cells = FindPath(root, "Board/Static/Cells");
    ASSERT_NE(cells, nullptr);
    auto marked = [&](int32_t index, const char* mark) {
        const json* cell = Child(*cells, "Cell" + std::to_string(index));
        return cell && Child(*cell, mark) && PositionOf(*cell) == *CellOf(ring, index);
    };
    for (int32_t i : Board::StartCell) EXPECT_TRUE(marked(i, "Arrow")) << "start cell " << i;
    for (int32_t i : Board::SafeCell) EXPECT_TRUE(marked(i, "Star")) << "safe cell " << i;
    int stars = 0;
    for (const auto& c : (*cells)["children"]) stars += Child(c, "Star") != nullptr;
    EXPECT_EQ(stars, 4) << "no other cell looks safe";
}

TEST_F(BoardLayout, AnchorsAreSparseAndEachPointsAlongTheWayToTheNextCell) {
    EXPECT_LT(ring.size(), 52u) << "some ring cells should be extrapolated";
    // The cell after `index` in the direction of travel: round the ring, or up the colour's column.
    auto check = [&](const std::vector<Anchor>& anchors, const std::vector<Anchor>& home) {
        auto cellAt = [&](int32_t i) -> std::optional<Vec3> {
            if (i <= 51) return CellOf(ring, i);
            if (i <= 56) return CellOf(home, i);
            for (const auto& a : home)
                if (a.name == "57") return a.position;
            return std::nullopt;
        };
        for (size_t i = 0; i + 1 < anchors.size(); ++i) {
            int32_t index = -1;
            const std::string& name = anchors[i].name;
            std::from_chars(name.data(), name.data() + name.size(), index);
            if (index < 0 || index >= 57) continue;  // the resting spots, the finish
            const auto here = cellAt(index), next = cellAt(index <= 51 ? (index + 1) % 52 : index + 1);
            ASSERT_TRUE(here && next) << name;
            EXPECT_EQ(BoardGeometry::SnapDirection(anchors[i + 1].position - anchors[i].position),
                      BoardGeometry::SnapDirection(*next - *here))
                << "anchor " << name << " is followed by a child off the way";
        }
    };
    check(ring, homes[0]);
    for (int32_t color = 0; color < 4; ++color) {
        SCOPED_TRACE(ColorNames[color]);
        const auto& home = homes[static_cast<size_t>(color)];
        ASSERT_GE(home.size(), 3u);
        EXPECT_LT(home.size(), 8u) << "some column cells should be extrapolated";
        EXPECT_EQ(home[2].name, "Rest") << "resting spots are child 2";
        check(home, home);
    }
}

TEST(BoardGeometryRule, ExtrapolatesFromTheNearestLowerAnchorAlongTheSnappedAxis) {
    const std::vector<Anchor> anchors = {{"4", {100, 50, 7}}, {"9", {105, 300, 0}}, {"20", {0, 0, 0}}};
    auto at = [&](int32_t i) { return CellOf(anchors, i); };
    EXPECT_EQ(*at(4), (Vec3{100, 50, 7})) << "an anchor is returned as laid out, z included";
    EXPECT_EQ(*at(7), (Vec3{100, 50 + 3 * 41, 0}));
    EXPECT_EQ(*at(12), (Vec3{105, 300 - 3 * 41, 0})) << "from \"9\" towards its next sibling, downward";
    EXPECT_FALSE(at(3)) << "nothing below the first anchor";
    EXPECT_FALSE(at(25)) << "the last child has no next sibling";

    struct Case {
        Vec3 d;
        engine::Vec2 unit;
    } cases[] = {{{3, -40, 0}, {0, -1}},
                 {{40, 40, 0}, {1, 0}},
                 {{0, 0, 0}, {-1, 0}},
                 {{-5, 2, 9}, {-1, 0}},
                 {{0, 1e-6f, 0}, {-1, 0}}};
    for (const auto& c : cases) EXPECT_EQ(BoardGeometry::SnapDirection(c.d), c.unit) << c.d.x << "," << c.d.y;
    EXPECT_TRUE(BoardGeometry::NameIs("7", 7));
    EXPECT_FALSE(BoardGeometry::NameIs("07", 7));
    EXPECT_FALSE(BoardGeometry::NameIs("7 ", 7));
}

}  // namespace

TEST(BoardStacks, QuadrantsPairOnTheDiagonalOnlyOnSafeCells) {
    using match::BoardPlacer;
    EXPECT_TRUE(BoardPlacer::StackQuadrants(1, false).empty());
    EXPECT_EQ(BoardPlacer::StackQuadrants(2, false), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(BoardPlacer::StackQuadrants(2, true), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(BoardPlacer::StackQuadrants(3, true), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(BoardPlacer::StackQuadrants(5, true), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}
