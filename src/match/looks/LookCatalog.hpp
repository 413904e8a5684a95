#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Math.hpp"
#include "engine/platform/Render.hpp"

namespace match {

// How the board is drawn under a theme; the seat colours never change.
struct BoardTheme {
    std::string id, name;
    int32_t price = 0;
    engine::Color table, frame, border, lines, cell, star, yard;
    engine::Shape cellShape = engine::Shape::Rect;
    float cellRadius = 0;
};

// How the die's faces and pips are drawn under a design.
struct DiceDesign {
    std::string id, name;
    int32_t price = 0;
    engine::Color face, edge, pip;
    engine::Shape pipShape = engine::Shape::Circle;
    float pipSize = 12;
    float pipRadius = 0;
};

enum class LookKind { Board, Dice };

// The looks on sale, read from "Looks/Looks" (written by tools/board/make_looks.py). The first of each kind is
// the board's own look and costs nothing; without a readable file only that one is on sale.
class LookCatalog {
public:
    // The game's catalog, read from the assets the first time it is asked for.
    static const LookCatalog& Get();
    // Reads a catalog; a look that does not read is left out and named in *error, and the built-in first look
    // stands in when none of a kind is left.
    static LookCatalog Parse(const nlohmann::json& j, std::string* error = nullptr);
    // Ids are short words of lower-case letters, digits and '-' (the preferences list them with commas).
    static bool IsId(const std::string& id);
    // Only the built-in first look of each kind.
    static LookCatalog BuiltIn();

    const std::vector<BoardTheme>& Boards() const { return boards_; }
    const std::vector<DiceDesign>& Dice() const { return dice_; }
    size_t Count(LookKind kind) const { return kind == LookKind::Board ? boards_.size() : dice_.size(); }
    // The index of the look with `id`, or -1.
    int32_t Find(LookKind kind, const std::string& id) const;
    const std::string& IdAt(LookKind kind, size_t index) const;
    const std::string& NameAt(LookKind kind, size_t index) const;
    int32_t PriceAt(LookKind kind, size_t index) const;

private:
    std::vector<BoardTheme> boards_;
    std::vector<DiceDesign> dice_;
};

}  // namespace match
