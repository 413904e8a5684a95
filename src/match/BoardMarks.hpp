#pragma once

namespace match {

class GameManager;

// The colour-blind marks: a shape per colour (circle, square, triangle, diamond) on every piece, in every
// yard and on every home-column cell, so the seats differ in a greyscale picture too.
class BoardMarks {
public:
    // Shows or hides them, making them the first time they are shown.
    static void Apply(GameManager& manager, bool on);
    static constexpr const char* YardMarksName = "YardMarks";
};

}  // namespace match
