/*
 * Checks which log lines reach stdout and stderr, and which a LogCapture records, under the two
 * global settings of Log: its switch and its mute. Output is caught with GoogleTest's stream
 * captures, which have to start before the write and are read after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.hpp"

using engine::Log;

namespace {

// What each level writes to stdout and stderr with the log's switch on and off.
TEST(LogTest, TheSwitchSilencesOrdinaryLinesButNeverWarningsOrErrors) {
    struct Case {
        const char* name;
        bool enabled;
        engine::LogLevel level;
        const char* out;
        const char* err;
    } cases[] = {
        {"info, on", true, engine::LogLevel::Info, "[info] a line\n", ""},
        {"info, off", false, engine::LogLevel::Info, "", ""},
        {"warning, on", true, engine::LogLevel::Warning, "", "[warning] a line\n"},
        {"warning, off", false, engine::LogLevel::Warning, "", "[warning] a line\n"},
        {"error, off", false, engine::LogLevel::Error, "", "[error] a line\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::SetEnabled(c.enabled);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Log::Write(c.level, "a line");
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(err, c.err);
    }
    // The switch belongs to the whole process and the last case left it off, so it is turned on
    // for whatever test runs next.
    Log::SetEnabled(true);
}

TEST(LogTest, MutedToolsWriteNothingYetCapturesStillRecord) {
    // Created before the line is logged, so it can show that muting stops the output but not the
    // recording.
    engine::LogCapture capture;
    Log::SetMuted(true);
    testing::internal::CaptureStderr();
    Log::Error("garbage in");
    const std::string err = testing::internal::GetCapturedStderr();
    Log::SetMuted(false);
    EXPECT_EQ(err, "");
    EXPECT_TRUE(capture.Contains("garbage in"));
}

}  // namespace
