/*
 * Loads resources by kind and by a path without extension, and pins down the outcome: the asset,
 * the exact error text, the log lines and the moment a load completes. ResourcesTest runs on the
 * fixture folder, while tests that need special files build a temporary folder and start their own
 * engine on it. Background loads go through LoadAsync, then WaitForWorker, then Frames: the wait
 * ends the reading, and the next frame hands the result to the request and its listeners. A check
 * placed between those two calls therefore sees a request that is not done yet.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Resources.hpp"
#include "engine/time/Task.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestEngine;
namespace fs = std::filesystem;

namespace {

// The build must define LUDO_TEST_FIXTURES as a path string. The tests only read below this
// folder; those that write use a TempDir.
const fs::path FixtureAssets = fs::path(LUDO_TEST_FIXTURES) / "resources";

// Only the root and the worker switch differ from the default options. With worker false the
// engine has no loader thread, which the test without a worker relies on.
EngineOptions WithAssets(fs::path root, bool worker = true) {
    EngineOptions o;
    o.assetsRoot = std::move(root);
    o.loaderThread = worker;
    return o;
}

// The stream is a temporary, so the file is flushed and closed before the function returns and can
// be read or copied at once. Binary mode keeps the bytes as given, which the MP3 data needs on
// platforms that translate line ends.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class ResourcesTest : public ::testing::Test {
protected:
    TestEngine engine{WithAssets(FixtureAssets)};
    // Refers into the engine above, so it must stay declared after it: members are initialised in
    // the order of their declaration.
    Resources& res = engine->Res();
};

TEST_F(ResourcesTest, SyncLoadReadsEveryKind) {
    struct Case {
        ResourceKind kind;
        std::string path;
        std::string file;
        // Gets the base type and casts it down with static_cast, which checks nothing at run time.
        // Each entry must therefore cast to the asset type that belongs to its kind.
        std::function<void(const Resource&)> check;
    };
    const std::vector<Case> cases = {
        {ResourceKind::Template, "Prefabs/Plain", "Prefabs/Plain.json",
         [](const Resource& r) {
             EXPECT_EQ((*static_cast<const TemplateAsset&>(r).root)["children"][0]["name"], "Inner");
         }},
        {ResourceKind::Sprite, "Sprites/dot", "Sprites/dot.png",
         [](const Resource& r) {
             auto& s = static_cast<const SpriteAsset&>(r);
             EXPECT_EQ(s.width, 2);
             EXPECT_EQ(s.height, 3);
             EXPECT_FALSE(s.bytes.empty());
         }},
        {ResourceKind::AudioClip, "Audios/beep", "Audios/beep.wav",
         [](const Resource& r) { EXPECT_FLOAT_EQ(static_cast<const AudioClipAsset&>(r).seconds, 0.05f); }},
        {ResourceKind::Material, "Material/Grey", "Material/Grey.mat.json",
         [](const Resource& r) {
             auto& m = *static_cast<const MaterialAsset&>(r).material;
             EXPECT_EQ(m.shader, "grey");
             EXPECT_EQ(m.floats.at("amount"), 1.0f);
         }},
        {ResourceKind::Skeleton, "Skeletons/hero", "Skeletons/hero.skel.json",
         [](const Resource& r) { EXPECT_EQ((*static_cast<const SkeletonAsset&>(r).data)["bones"].size(), 2u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts with text in it, so the check below proves that a successful load clears the
        // error and does not merely leave it alone.
        std::string error = "untouched";
        auto r = res.LoadSync(c.kind, c.path, &error);
        // Fatal, because the lines below dereference r. It leaves the whole test, so later cases
        // do not run after a failed load.
        ASSERT_NE(r, nullptr) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(r->kind, c.kind);
        EXPECT_EQ(r->path, c.path);
        // The path is what the caller asked for; the file is relative to the root and carries the
        // extension of the kind, as "Material/Grey" becomes "Material/Grey.mat.json".
        EXPECT_EQ(r->file, c.file);
        c.check(*r);
    }
}

TEST_F(ResourcesTest, AnotherKindOrNoFileAtThePathIsAbsentWithoutALogLine) {
    struct Case {
        ResourceKind kind;
        std::string path;
        std::string error;
    };
    // Each message names the one file tried, which is the path plus the extension of the kind.
    // "Prefabs" exists as a folder, but the lookup is for Prefabs.json, so it is absent like the
    // others.
    const std::vector<Case> cases = {
        {ResourceKind::Sprite, "Prefabs/Plain", "no Sprite at \"Prefabs/Plain\" (looked for Prefabs/Plain.png)"},
        {ResourceKind::Template, "Sprites/dot", "no Template at \"Sprites/dot\" (looked for Sprites/dot.json)"},
        {ResourceKind::AudioClip, "Material/Grey", "no AudioClip at \"Material/Grey\" (looked for Material/Grey.wav)"},
        {ResourceKind::Material, "Prefabs/Plain",
         "no Material at \"Prefabs/Plain\" (looked for Prefabs/Plain.mat.json)"},
        {ResourceKind::Skeleton, "Prefabs/Plain",
         "no Skeleton at \"Prefabs/Plain\" (looked for Prefabs/Plain.skel.json)"},
        // The material's and skeleton's files end in .json too: asked as templates they stay absent.
        {ResourceKind::Template, "Material/Grey.mat",
         "no Template at \"Material/Grey.mat\" (looked for Material/Grey.mat.json)"},
        {ResourceKind::Template, "Skeletons/hero.skel",
         "no Template at \"Skeletons/hero.skel\" (looked for Skeletons/hero.skel.json)"},
        {ResourceKind::Template, "Prefabs/Nothing",
         "no Template at \"Prefabs/Nothing\" (looked for Prefabs/Nothing.json)"},
        {ResourceKind::Template, "Prefabs", "no Template at \"Prefabs\" (looked for Prefabs.json)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case, so the check for no lines covers this case's LoadSync and
        // Resolve alone.
        LogCapture log;
        std::string error;
        EXPECT_EQ(res.LoadSync(c.kind, c.path, &error), nullptr);
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(res.Resolve(c.kind, c.path).has_value());
        EXPECT_TRUE(log.Lines().empty()) << "absence is for the caller to judge";
    }
}

TEST_F(ResourcesTest, BrokenFilesAreAbsentWithTheFileNamedInOneErrorLine) {
    struct Case {
        ResourceKind kind;
        std::string path;
        std::string error;
    };
    const std::vector<Case> cases = {
        {ResourceKind::Template, "Broken/bad",
         "Broken/bad.json: line 2, column 31: syntax error while parsing value - unexpected ']'; expected '[', '{', or "
         "a literal"},
        {ResourceKind::Sprite, "Broken/notpng", "Broken/notpng.png: not a PNG image"},
        {ResourceKind::AudioClip, "Broken/silent", "Broken/silent.wav: the audio back end cannot decode it"},
        {ResourceKind::Material, "Broken/noshader", "Broken/noshader.mat.json: a material needs a \"shader\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        std::string error;
        EXPECT_EQ(res.LoadSync(c.kind, c.path, &error), nullptr);
        EXPECT_EQ(error, c.error);
        // Fatal, since the next lines index the first entry. Exactly one line also means that the
        // failure is not reported twice on its way up.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text, c.error);
    }
}

TEST_F(ResourcesTest, AsyncLoadCompletesOnTheMainThreadInALaterFrame) {
    auto request = res.LoadAsync(ResourceKind::Sprite, "Sprites/dot");
    int calls = 0;
    bool onMain = false;
    // The listener captures locals by reference, which works because it runs inside Frames below,
    // while they are still alive.
    request->OnCompleted([&] {
        ++calls;
        onMain = engine->IsMainThread();
    });
    EXPECT_FALSE(request->IsDone());
    // Without this wait, a request that is not done could just mean a slow read. After it the read
    // is over, so only the frame is still lacking.
    res.WaitForWorker();
    EXPECT_FALSE(request->IsDone()) << "read, but handed over only at the next frame";
    EXPECT_EQ(calls, 0);
    engine.Frames(1);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    ASSERT_NE(request->Result(), nullptr);
    EXPECT_EQ(request->Result()->kind, ResourceKind::Sprite);
    EXPECT_EQ(request->Error(), "");

    engine.Frames(2);
    EXPECT_EQ(calls, 1) << "one notification only";
    int late = 0;
    // No frame runs between this call and the check, so the listener must be called from within
    // OnCompleted itself.
    request->OnCompleted([&] { ++late; });
    EXPECT_EQ(late, 1) << "a listener that comes after the end hears of it at once";
}

TEST_F(ResourcesTest, AsyncLoadsCompleteInTheOrderAskedAndMissingOnesFail) {
    // The missing template stands second on purpose: its failure must keep its place in the order,
    // neither overtaking the first load nor holding up the two after it.
    const std::vector<std::pair<ResourceKind, std::string>> asked = {
        {ResourceKind::Template, "Prefabs/Plain"},
        {ResourceKind::Template, "Prefabs/Missing"},
        {ResourceKind::Material, "Material/Grey"},
        {ResourceKind::AudioClip, "Audios/beep"},
    };
    std::vector<std::string> order;
    std::vector<std::shared_ptr<LoadRequest>> requests;
    for (const auto& [kind, path] : asked) {
        requests.push_back(res.LoadAsync(kind, path));
        // The path is copied into the lambda under its own name, because C++17 does not let a
        // lambda capture a structured binding directly.
        requests.back()->OnCompleted([&order, path = path] { order.push_back(path); });
    }
    res.WaitForWorker();
    engine.Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"Prefabs/Plain", "Prefabs/Missing", "Material/Grey", "Audios/beep"}));
    EXPECT_EQ(requests[1]->Result(), nullptr);
    EXPECT_EQ(requests[1]->Error(), "no Template at \"Prefabs/Missing\" (looked for Prefabs/Missing.json)");
    // Index 1 is left out, being the missing template checked above.
    for (size_t i : {0u, 2u, 3u}) EXPECT_NE(requests[i]->Result(), nullptr) << asked[i].second;
}

// Long music is played from its file: the loader hands over where the file is, not its bytes.
TEST_F(ResourcesTest, AStreamedClipComesWithItsFileInsteadOfItsBytes) {
    // Streaming is marked by path before the load. Marking does not need a usable file: one of
    // these is broken and one does not exist, and both show it only when loaded.
    res.StreamAudio("Audios/beep");
    res.StreamAudio("Broken/silent");
    res.StreamAudio("Audios/none");
    EXPECT_TRUE(res.IsStreamed("Audios/beep"));
    // One letter short of a marked path: the match is on the whole path, not on a prefix.
    EXPECT_FALSE(res.IsStreamed("Audios/bee"));

    auto request = res.LoadAsync(ResourceKind::AudioClip, "Audios/beep");
    res.WaitForWorker();
    engine.Frames(1);
    auto clip = std::dynamic_pointer_cast<AudioClipAsset>(request->Result());
    ASSERT_NE(clip, nullptr) << request->Error();
    EXPECT_TRUE(clip->streamed);
    EXPECT_TRUE(clip->bytes.empty());
    // The source is a full path with links resolved, so the expected side is made canonical too;
    // otherwise a fixture folder reached through a link would fail the comparison.
    EXPECT_EQ(fs::path(clip->source), fs::canonical(FixtureAssets / "Audios" / "beep.wav"));
    EXPECT_FLOAT_EQ(clip->seconds, 0.05f) << "the length is read from the file's headers";
    EXPECT_EQ(clip->file, "Audios/beep.wav");

    // A broken or missing streamed clip fails the way a decoded one does.
    LogCapture log;
    std::string error;
    EXPECT_EQ(res.LoadSync(ResourceKind::AudioClip, "Broken/silent", &error), nullptr);
    EXPECT_EQ(error, "Broken/silent.wav: the audio back end cannot decode it");
    EXPECT_EQ(log.Lines().size(), 1u);
    // Drops the line of the broken clip, so that the last check sees only what the missing one
    // logs, which is nothing.
    log.Clear();
    EXPECT_EQ(res.LoadSync(ResourceKind::AudioClip, "Audios/none", &error), nullptr);
    EXPECT_EQ(error, "no AudioClip at \"Audios/none\" (looked for Audios/none.wav)");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ResourcesMp3Test, AClipMayComeAsMp3AndTheWavFileWinsWhereBothLie) {
    testing_support::TempDir dir;
    std::string frame("\xFF\xF3\x58\xC0", 4);  // MPEG-2 layer III, 40 kbit/s, 16,000 Hz, mono: 180 bytes
    // Pads the four header bytes with zeros to the full frame length: 72 * 40,000 / 16,000 = 180
    // bytes. With another length the next header would not lie where a decoder looks for it.
    frame.resize(180, '\0');
    std::string mp3;
    // Such a frame holds 576 samples, or 576 / 16,000 = 0.036 s, so ten of them give the 0.36 s
    // expected below.
    for (int i = 0; i < 10; ++i) mp3 += frame;
    WriteFile(dir.Path() / "Audios" / "music.mp3", mp3);
    WriteFile(dir.Path() / "Audios" / "both.mp3", mp3);
    // The copy needs the Audios folder, which the WriteFile calls above have made. The two sounds
    // differ in length, so 0.05 s instead of 0.36 s shows that the WAV data was really read.
    fs::copy_file(FixtureAssets / "Audios" / "beep.wav", dir.Path() / "Audios" / "both.wav");
    WriteFile(dir.Path() / "Audios" / "odd.mp3", "not a sound");
    // Declared after dir and so destroyed before it: the folder is still there while the engine
    // shuts down.
    TestEngine engine{WithAssets(dir.Path())};
    Resources& res = engine->Res();
    struct Case {
        const char* path;
        const char* file;  // null: refused
        float seconds;
    };
    for (const Case& c : std::vector<Case>{{"Audios/music", "Audios/music.mp3", 0.36f},
                                           {"Audios/both", "Audios/both.wav", 0.05f},
                                           {"Audios/odd", nullptr, 0}}) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        std::string error;
        auto clip = std::dynamic_pointer_cast<const AudioClipAsset>(res.LoadSync(ResourceKind::AudioClip, c.path, &error));
        if (!c.file) {
            EXPECT_EQ(clip, nullptr);
            // The message names the .mp3 file, because that is the one found; a clip with neither
            // file is reported as absent instead.
            EXPECT_EQ(error, std::string(c.path) + ".mp3: the audio back end cannot decode it");
            continue;
        }
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->file, c.file);
        EXPECT_NEAR(clip->seconds, c.seconds, 1e-4);
    }
    // Other kinds never fall back to a sound's other file.
    EXPECT_EQ(res.LoadSync(ResourceKind::Template, "Audios/music"), nullptr);
}

// Callers see the same timing with or without a thread: the request stays open after WaitForWorker
// and completes in the next frame.
TEST(ResourcesWithoutWorkerTest, AsyncLoadStillCompletesInTheNextFrame) {
    TestEngine engine{WithAssets(FixtureAssets, false)};
    auto request = engine->Res().LoadAsync(ResourceKind::Template, "Prefabs/Plain");
    engine->Res().WaitForWorker();
    EXPECT_FALSE(request->IsDone());
    engine.Frames(1);
    ASSERT_TRUE(request->IsDone());
    EXPECT_NE(request->Result(), nullptr);
}

// Standalone resources (a tool) read synchronously; a background load has no frame to finish in and fails at once
// instead of waiting forever. Audio needs a decoder.
TEST(ResourcesStandaloneTest, WithoutAFrameLoopBackgroundLoadsFailAndSyncLoadsWork) {
    LogCapture log;
    Resources res(FixtureAssets, false);
    EXPECT_NE(res.LoadSync(ResourceKind::Template, "Prefabs/Plain"), nullptr);
    auto request = res.LoadAsync(ResourceKind::Template, "Prefabs/Plain");
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), nullptr);
    EXPECT_FALSE(request->Error().empty());
    // Counted before the audio load below, so it covers just the two loads above: the synchronous
    // one succeeds silently and the background one logs its failure.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("Prefabs/Plain"), std::string::npos) << "names what could not load";
    std::string error;
    // The same clip loads in ResourcesTest, where an engine is present, so the failure here comes
    // from the lack of a decoder and not from the file.
    EXPECT_EQ(res.LoadSync(ResourceKind::AudioClip, "Audios/beep", &error), nullptr);
    EXPECT_NE(error.find("cannot decode"), std::string::npos) << error;
}

TEST(ResourcePathTest, PathsThatLeaveTheAssetsOpenNothing) {
    // assets/ holds a template and an alias of it; next to it lie files that must stay out of reach.
    TempDir dir;
    const fs::path root = dir.Path() / "assets";
    // A valid template, so a load that did reach one of these files would succeed and fail the
    // test, instead of passing for a broken file.
    const std::string secret = R"({"name": "Secret"})";
    WriteFile(root / "Prefabs" / "ok.json", R"({"name": "Ok"})");
    WriteFile(dir.Path() / "outside" / "secret.json", secret);
    WriteFile(dir.Path() / "assets2" / "secret.json", secret);
    WriteFile(dir.Path() / "secret.json", secret);
    fs::create_directory_symlink(dir.Path() / "outside", root / "link");
    // A plain text comparison would take ".../assets2/secret.json" as lying under ".../assets".
    // The check has to compare whole folder names.
    fs::create_directory_symlink(dir.Path() / "assets2", root / "near");  // shares the root's name as a prefix
    fs::create_symlink(dir.Path() / "outside" / "secret.json", root / "Prefabs" / "escape.json");
    fs::create_symlink(root / "Prefabs" / "ok.json", root / "Prefabs" / "alias.json");

    TestEngine engine{WithAssets(root)};
    Resources& res = engine->Res();
    // Given without .json, since the lookup adds it; with the extension it names a file that
    // exists, so only the rule against absolute paths keeps it closed.
    const std::string absolute = (dir.Path() / "outside" / "secret").string();
    // Two kinds of refusal. "resource path ..." is judged from the text alone, so even
    // "./Prefabs/ok", which would stay inside, is refused. "resource ... resolves outside" needs
    // the links followed and names the file with its extension. The length 24 of the last entry
    // (10 + 1 + 13) keeps what follows the NUL; without it the string would end as the good path
    // "Prefabs/ok".
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"", "resource path is empty"},
        {absolute, "resource path \"" + absolute + "\" is absolute"},
        {"..", "resource path \"..\" has a \".\" or \"..\" name"},
        {"../secret", "resource path \"../secret\" has a \".\" or \"..\" name"},
        {"../outside/secret", "resource path \"../outside/secret\" has a \".\" or \"..\" name"},
        {"a/../../secret", "resource path \"a/../../secret\" has a \".\" or \"..\" name"},
        {"Prefabs/../../secret", "resource path \"Prefabs/../../secret\" has a \".\" or \"..\" name"},
        {"./Prefabs/ok", "resource path \"./Prefabs/ok\" has a \".\" or \"..\" name"},
        {"link/secret", "resource \"link/secret.json\" resolves outside the assets"},
        {"near/secret", "resource \"near/secret.json\" resolves outside the assets"},
        {"Prefabs/escape", "resource \"Prefabs/escape.json\" resolves outside the assets"},
        {"Prefabs\\ok", "resource path \"Prefabs\\ok\" has a backslash"},
        {"Prefabs//ok", "resource path \"Prefabs//ok\" has an empty folder or file name"},
        {"Prefabs/ok/", "resource path \"Prefabs/ok/\" has an empty folder or file name"},
        {std::string("Prefabs/ok\0/../../secret", 24), "resource path has a NUL character"},
    };
    std::vector<std::shared_ptr<LoadRequest>> requests;
    for (const auto& [path, why] : refused) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(res.Resolve(ResourceKind::Template, path).has_value());
        std::string error;
        EXPECT_EQ(res.LoadSync(ResourceKind::Template, path, &error), nullptr);
        EXPECT_EQ(error, why);
        // Unlike an absent resource, a refused path is logged. Contains is used instead of a
        // count, as both Resolve and LoadSync have run by now.
        EXPECT_TRUE(log.Contains(why));
        requests.push_back(res.LoadAsync(ResourceKind::Template, path));
    }
    res.WaitForWorker();
    engine.Frames(1);
    // Requests were added in the order of the table, so index i pairs each one with its path and
    // reason. The background route must give the same text as the synchronous one.
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(refused[i].first);
        EXPECT_TRUE(requests[i]->IsDone());
        EXPECT_EQ(requests[i]->Result(), nullptr);
        EXPECT_EQ(requests[i]->Error(), refused[i].second);
    }

    // Links that stay inside are fine.
    for (const char* path : {"Prefabs/ok", "Prefabs/alias"}) {
        SCOPED_TRACE(path);
        auto t = std::dynamic_pointer_cast<TemplateAsset>(res.LoadSync(ResourceKind::Template, path));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ((*t->root)["name"], "Ok");
    }
}

TEST(ResourcesShutdownTest, PendingLoadsNotifyNoOneAfterTheEngineIsGone) {
    // Taken before any work starts, so the last check compares with this count and does not assume
    // that it is zero.
    const size_t baseline = LiveTaskFrames();
    bool notified = false, resumed = false;
    // Declared outside the block, like the two flags, so that the request outlives the engine and
    // the listeners never point at dead locals.
    std::shared_ptr<LoadRequest> kept;
    {
        TestEngine engine{WithAssets(FixtureAssets)};
        kept = engine->Res().LoadAsync(ResourceKind::Template, "Prefabs/Plain");
        kept->OnCompleted([&] { notified = true; });
        // The request and the flag come in as parameters, which are copied into the coroutine
        // frame and so remain valid while it is suspended. Captures would live in the lambda
        // object instead.
        auto wait = [](std::shared_ptr<LoadRequest> r, bool* resumed) -> Task<void> {
            co_await r;
            *resumed = true;
        };
        wait(kept, &resumed);
        for (int i = 0; i < 20; ++i) engine->Res().LoadAsync(ResourceKind::Sprite, "Sprites/dot");
        engine->Res().WaitForWorker();  // their completions wait in the engine's queue
    }
    // Leaving the block destroyed the engine before any frame ran, so the completed reads were
    // never handed over: no listener was called, no coroutine resumed, and the request stays not
    // done.
    EXPECT_FALSE(notified);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(kept->IsDone());
    // Still allowed without an engine. As the request is not done, the listener is not called at
    // once, unlike one added after completion.
    kept->OnCompleted([&] { notified = true; });
    EXPECT_FALSE(notified);
    // The coroutine that was waiting on the request must have been destroyed, not left suspended,
    // although kept still holds that request.
    EXPECT_EQ(LiveTaskFrames(), baseline);
}

}  // namespace
