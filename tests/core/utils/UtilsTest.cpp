/*
 * Covers the small helpers for numbers, strings, time and random draws, plus the SDKManager
 * singleton. Range tests draw many times and compare the set of values seen, which catches both a
 * value outside the range and one that is not reached. The seed and the ad provider are state
 * shared by the process, so the tests that set them also put them back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "core/utils/NumUtils.hpp"
#include "core/utils/Random.hpp"
#include "core/utils/RandomPick.hpp"
#include "core/services/SDKManager.hpp"
#include "core/utils/StringUtils.hpp"
#include "core/utils/TimeUtils.hpp"

using namespace core;

namespace {

TEST(NumUtilsTest, RandomIntStaysInsideItsHalfOpenRange) {
    // The upper bound is excluded, so {0, 4} yields 0 to 3, and an empty range such as {5, 5}
    // yields its minimum. The last case sits at the top of int32_t, where careless arithmetic on
    // the bounds would overflow.
    struct Case {
        int32_t min, max;
        std::set<int32_t> expected;  // every value seen over many draws
    } cases[] = {
        {5, 5, {5}},
        {0, 1, {0}},
        {0, 4, {0, 1, 2, 3}},
        {-3, -1, {-3, -2}},
        {INT32_MAX - 1, INT32_MAX, {INT32_MAX - 1}},
    };
    for (const auto& c : cases) {
        std::set<int32_t> seen;
        // With at most four possible values, 400 draws make missing one of them practically
        // impossible.
        for (int i = 0; i < 400; ++i) seen.insert(NumUtils::RandomInt(c.min, c.max));
        EXPECT_EQ(seen, c.expected) << c.min << ".." << c.max;
    }
}

TEST(NumUtilsTest, ReversedRangeGivesMinInsteadOfUndefinedDraws) { EXPECT_EQ(NumUtils::RandomInt(4, 1), 4); }

TEST(NumUtilsTest, Distance2DIgnoresZ) {
    EXPECT_FLOAT_EQ(NumUtils::Distance2D({0, 0, 0}, {3, 4, 100}), 5.0f);
    EXPECT_FLOAT_EQ(NumUtils::Distance2D({-1, -1, 0}, {-1, -1, -7}), 0.0f);
}

TEST(NumUtilsTest, AlphabetIsDigitsThenLowerThenUpper) {
    // The checks sit on the edges of the three runs: 0 to 9 digits, 10 to 35 lower case, 36 to 61
    // upper case.
    EXPECT_EQ(NumUtils::Alphabet[0], "0");
    EXPECT_EQ(NumUtils::Alphabet[9], "9");
    EXPECT_EQ(NumUtils::Alphabet[10], "a");
    EXPECT_EQ(NumUtils::Alphabet[35], "z");
    EXPECT_EQ(NumUtils::Alphabet[36], "A");
    EXPECT_EQ(NumUtils::Alphabet[61], "Z");
}

TEST(StringUtilsTest, LettersOnlyKeepsLettersOfAnyScript) {
    // Bad UTF-8 loses only the broken bytes, so the letter after a cut-off sequence survives. The
    // bytes C1 81 are an overlong form of "A" and must not turn into that letter. One literal is
    // split before "e" because the hex escape would otherwise take the e as another digit.
    struct Case {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"digits stripped", "Yellow12", "Yellow"},
        {"digits only", "12", ""},
        {"empty", "", ""},
        {"punctuation and spaces", "Red_3 (a)!", "Reda"},
        {"Chinese stays", "音效1不存在", "音效不存在"},
        {"accents and Greek", "Été-Ωμέγα 2", "ÉtéΩμέγα"},
        {"full-width digits go", "Ａ１ｂ", "Ａｂ"},
        {"beyond the BMP goes", "a\xF0\x9D\x90\x80z", "az"},  // U+1D400, a surrogate pair in 16 bits
        {"malformed bytes go", "B\xFF\xC3lu\xE4\xB8" "e", "Blue"},
        {"overlong encoding goes", "x\xC1\x81y", "xy"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::LettersOnly(c.in), c.out) << c.name;
}

TEST(TimeUtilsTest, NowMillisIsUnixTimeInMilliseconds) {
    using namespace std::chrono;
    // Two readings of the system clock bracket the call, so no tolerance is needed.
    const int64_t before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const int64_t now = TimeUtils::NowMillis();
    const int64_t after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(RandomPickTest, EmptyOrAbsentGivesTheEmptyValueOneElementGivesIt) {
    const std::vector<int> none;
    EXPECT_EQ(RandomPick::PickRandom(none), 0);
    // The cast gives the template its element type, which a bare nullptr could not; the empty
    // value is then an empty string, as it is 0 for int above.
    EXPECT_EQ(RandomPick::PickRandom(static_cast<const std::vector<std::string>*>(nullptr)), "");
    EXPECT_EQ(RandomPick::PickRandom(std::vector<std::string>{"only"}), "only");
    std::set<int> seen;
    const std::vector<int> three{7, 8, 9};
    for (int i = 0; i < 300; ++i) seen.insert(RandomPick::PickRandom(three));
    EXPECT_EQ(seen, (std::set<int>{7, 8, 9}));
}

TEST(RandomTest, FixedSeedReplaysEveryKindOfDraw) {
    // Mixes four kinds of draw in one sequence, so a source that ignored the fixed seed would make
    // the replay differ.
    auto draw = [] {
        std::vector<double> v;
        for (int i = 0; i < 20; ++i) {
            v.push_back(NumUtils::RandomInt(0, 1000));
            v.push_back(RandomPick::PickRandom(std::vector<int>{1, 2, 3, 4, 5, 6}));
            v.push_back(Random::PlatformRange(1, 7));
            v.push_back(Random::PlatformRangeFloat(-1.0f, 1.0f));
        }
        return v;
    };
    Random::FixSeed(42);
    const auto first = draw();
    // Fixing the same seed again restarts the sequence from its beginning.
    Random::FixSeed(42);
    const auto again = draw();
    Random::FixSeed(43);
    const auto other = draw();
    // Done before the checks so that later tests in this process do not inherit the seed.
    Random::Unfix();
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_FALSE(Random::IsFixed());
}

TEST(RandomTest, PlatformDrawsStayInRange) {
    for (int i = 0; i < 500; ++i) {
        const int32_t d = Random::PlatformRange(1, 7);
        EXPECT_GE(d, 1);
        // The integer range leaves out its upper bound, while the float range below may return it.
        EXPECT_LT(d, 7);
        const float f = Random::PlatformRangeFloat(-2.5f, 2.5f);
        EXPECT_GE(f, -2.5f);
        EXPECT_LE(f, 2.5f);
    }
    EXPECT_EQ(Random::PlatformRange(3, 3), 3);
}

// Calls back before returning, so the test can read its flag straight after the request.
struct RecordingProvider : AdProvider {
    int shown = 0;
    void ShowRewardVideo(std::function<void()> callback) override {
        ++shown;
        callback();
    }
};

TEST(SDKManagerTest, OneInstanceAndNoProviderMeansNoCallback) {
    EXPECT_EQ(SDKManager::Instance(), SDKManager::Instance());
    bool called = false;
    // Relies on no provider being set yet: the request is dropped and the reward callback does not
    // run.
    SDKManager::Instance()->ShowRewardVideo([&] { called = true; });
    EXPECT_FALSE(called);

    auto provider = std::make_shared<RecordingProvider>();
    SDKManager::Instance()->provider = provider;
    SDKManager::Instance()->ShowRewardVideo([&] { called = true; });
    // The singleton outlives this test, so its provider is removed; the local pointer keeps the
    // object alive for the count below.
    SDKManager::Instance()->provider.reset();
    EXPECT_EQ(provider->shown, 1);
    EXPECT_TRUE(called);
}

}  // namespace
