#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "match/sim/MatchReview.hpp"

namespace app {

// The review's chart as a PNG: each seat's chance to win after every turn as a line in its colour, the turns
// that changed the chances most marked by a grey bar.
class ReviewChart {
public:
    static constexpr int Width = 960, Height = 420;

    // `colors`: the ColorEnum value of each seat. False, with `error`, when the file cannot be written.
    static bool WritePng(const std::vector<match::sim::MatchReview::Point>& points,
                         const std::vector<match::sim::MatchReview::Swing>& swings, const std::vector<int>& colors,
                         const std::filesystem::path& file, std::string& error);
};

}  // namespace app
