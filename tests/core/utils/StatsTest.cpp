/*
 * Checks the chi-square helpers: the tail probability against table values and its edges, and the
 * statistic for counts that should be evenly spread. The two are tested apart, so a failure tells
 * which half is wrong.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/utils/Stats.hpp"

using core::Stats;

namespace {

// Upper-tail points of the chi-square distribution as printed in statistics tables.
TEST(StatsTest, ChiSquareTailMatchesTableValues) {
    struct Case {
        double x;
        int degrees;
        double p;
    } cases[] = {
        {3.841459, 1, 0.05},  {6.634897, 1, 0.01},  {5.991465, 2, 0.05}, {0.1025866, 2, 0.95},
        {11.070498, 5, 0.05}, {15.086272, 5, 0.01}, {4.351460, 5, 0.50}, {1.610308, 5, 0.90},
        {0.554300, 5, 0.99},  {20.515006, 5, 0.001}, {18.307038, 10, 0.05}, {124.342113, 100, 0.05},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Stats::ChiSquareP(c.x, c.degrees), c.p, 2e-6) << "x " << c.x << ", " << c.degrees << " df";
}

TEST(StatsTest, ChiSquareTailEdges) {
    // At zero or below the whole distribution lies above x, so the result is exactly 1; zero
    // degrees or a NaN input gives NaN.
    EXPECT_EQ(Stats::ChiSquareP(0, 5), 1.0);
    EXPECT_EQ(Stats::ChiSquareP(-3, 5), 1.0);
    EXPECT_LT(Stats::ChiSquareP(500, 5), 1e-100);
    EXPECT_TRUE(std::isnan(Stats::ChiSquareP(2, 0)));
    EXPECT_TRUE(std::isnan(Stats::ChiSquareP(NAN, 5)));
    // Q(1, x) is e^-x: both branches of the computation agree with it.
    for (double x : {0.3, 1.9, 2.1, 7.5}) EXPECT_NEAR(Stats::GammaQ(1, x), std::exp(-x), 1e-12) << x;
}

TEST(StatsTest, StatisticOfCounts) {
    // With 60 counts on six faces each expects 10. One face only gives (50² + 5 · 10²) / 10 = 300,
    // and the worked example gives (25 + 4 + 1 + 4 + 0 + 100) / 10 = 13.4. All zeros must give 0
    // although the expected count is 0.
    struct Case {
        const char* name;
        std::vector<int64_t> counts;
        double x;
    } cases[] = {
        {"perfectly even", {10, 10, 10, 10, 10, 10}, 0},
        {"nothing counted", {0, 0, 0, 0, 0, 0}, 0},
        {"one face only", {60, 0, 0, 0, 0, 0}, 300},
        {"a worked example", {5, 8, 9, 8, 10, 20}, 13.4},
    };
    for (const Case& c : cases) EXPECT_NEAR(Stats::ChiSquareUniform(c.counts), c.x, 1e-9) << c.name;
}

}  // namespace
