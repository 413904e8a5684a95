/*
 * Runs a whole match without a window, for tests to drive by taps. Build() writes an assets folder
 * of real and fixture files, starts an engine on it and loads what the views need; EnterGame()
 * then opens the board. From there Roll() and Move() tap nodes and tick frames until the match
 * waits again, while Place() and TurnTo() arrange positions. The board is looked up anew through
 * the UI on each query instead of being cached, so queries follow a change of view. Time is
 * simulated and advances by the frame step.
 */
#include "match/MatchTable.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/services/AudioManager.hpp"
#include "core/CoreRegistry.hpp"
#include "core/services/EventCenter.hpp"
#include "core/utils/Random.hpp"
#include "core/services/ResLoader.hpp"
#include "engine/data/ComponentRegistry.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/data/Template.hpp"
#include "match/GameManager.hpp"
#include "match/GameSettings.hpp"
#include "match/GameView.hpp"
#include "match/MatchRegistry.hpp"
#include "match/Piece.hpp"
#include "ui/UIManager.hpp"
#include "ui/UiRegistry.hpp"

namespace matchtest {
namespace {

namespace fs = std::filesystem;
using match::ColorEnum;

// A file that cannot be read yields an empty string and no error here; it shows up later, when the
// text fails to parse or load.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the engine looks for it.
void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A silent 8 kHz mono clip: enough for the null back end to know its length.
std::string SilentWav() {
    // Writes the low byte first, as RIFF requires: 8000 is 0x1F40, so its two lowest bytes come
    // out as 40 1F.
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // In unsigned 8-bit sound 0x80 is the middle level, hence silence. Eighty samples at 8000 a
    // second last 10 ms, and the RIFF size becomes 36 + 80 = 116.
    const std::string data(80, '\x80');
    return "RIFF" + le(36 + static_cast<uint32_t>(data.size()), 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) +
           le(8000, 4) + le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(static_cast<uint32_t>(data.size()), 4) + data;
}

// Null when the engine runs another audio back end, so callers must check the result.
engine::NullAudio* Null(engine::Engine& e) {
    return dynamic_cast<engine::NullAudio*>(&e.Audio());
}

}  // namespace

MatchTable::MatchTable(float frameStep, const std::function<void(std::string&)>& editBoard) : step(frameStep) {
    Build(editBoard, {});
}

MatchTable::MatchTable(float frameStep, const fs::path& dataDir) : step(frameStep) {
    Build({}, dataDir);
}

// The order matters: files are written before the engine starts on their folder, component types
// are registered before a template is instantiated, and the assets are loaded before a view is
// opened. Failures are recorded with EXPECT, so building carries on after one.
void MatchTable::Build(const std::function<void(std::string&)>& editBoard, const fs::path& dataDir) {
    const fs::path root = assets_.Path();
    // The board comes from the game's own assets, so tests meet the real layout; editBoard may
    // change its text before it is written. The home view and the settlement pop are fixtures.
    std::string board = ReadFile(fs::path(LUDO_SOURCE_ASSETS_DIR) / "Prefabs/Views/GameView.json");
    if (editBoard) editBoard(board);
    WriteFile(root / "Prefabs/Views/GameView.json", board);
    WriteFile(root / "Prefabs/Views/HomeView.json", ReadFile(fs::path(LUDO_TEST_FIXTURES) / "match/HomeView.json"));
    WriteFile(root / "Prefabs/Pops/SettlementPop.json",
              ReadFile(fs::path(LUDO_TEST_FIXTURES) / "match/SettlementPop.json"));
    // The seat panels show the people's avatars.
    WriteFile(root / "Prefabs/Entity/Avatars.json",
              ReadFile(fs::path(LUDO_SOURCE_ASSETS_DIR) / "Prefabs/Entity/Avatars.json"));
    for (const char* clip : {"bgm", "click", "pieceMove", "eat", "right", "dice", "six", "win"})
        WriteFile(root / "Audios" / (std::string(clip) + ".wav"), SilentWav());
    WriteFile(root / "Looks/Looks.json", ReadFile(fs::path(LUDO_SOURCE_ASSETS_DIR) / "Looks/Looks.json"));

    engine::EngineOptions options;
    options.assetsRoot = root;
    options.dataDir = dataDir;
    // Without a loader thread the loads requested below finish in the engine's own ticks, so the
    // single frame after them is enough.
    options.loaderThread = false;
    engine_ = std::make_unique<testing_support::TestEngine>(options);
    Engine().SetRenderingEnabled(false);
    // The board's tests make every pick themselves: a roll waits for its tap unless a test switches moving
    // alone on.
    if (!Engine().GetPrefs().HasKey(match::GameSettings::AutoMoveKey)) match::GameSettings::SetAutoMove(false);
    // Listeners and loaded assets live in static stores that outlast a table. Clearing them keeps
    // those of an earlier test out of this one.
    core::EventCenter::Clear();
    core::ResLoader::Clear();
    engine::RegisterEngineComponents();
    core::RegisterCoreComponents();
    ui::RegisterUiComponents();
    match::RegisterMatchComponents();

    std::string error;
    auto table =
        engine::ParseTemplate(ReadFile(fs::path(LUDO_TEST_FIXTURES) / "match/Table.json"), "Table.json", &error);
    EXPECT_TRUE(table) << error;
    canvas_ = table ? engine::Instantiate(*table, nullptr, &error) : nullptr;
    EXPECT_TRUE(canvas_) << error;
    for (const char* path :
         {"Prefabs/Views/GameView", "Prefabs/Views/HomeView", "Prefabs/Pops/SettlementPop", "Prefabs/Entity/Avatars"})
        core::ResLoader::LoadAsync<engine::TemplateAsset>(path);
    for (const char* clip : {"Audios/bgm", "Audios/click", "Audios/pieceMove", "Audios/eat", "Audios/right",
                             "Audios/dice", "Audios/six", "Audios/win"})
        core::ResLoader::LoadAsync<engine::AudioClipAsset>(clip);
    Frames(1);
    EXPECT_TRUE(core::ResLoader::Get<engine::TemplateAsset>("Prefabs/Views/GameView")) << "the board template loads";
    core::AudioManager::Init();
    // Drops calls recorded during the build, so Played() starts from zero.
    ClearSounds();
}

// Releases a fixed seed even when the test left early at a failed ASSERT.
MatchTable::~MatchTable() {
    core::Random::Unfix();
}

void MatchTable::Frames(int count) {
    for (int i = 0; i < count; ++i) Engine().Tick(step);
}

void MatchTable::Run(double seconds) {
    engine_->Run(seconds, step);
}

// The condition is tested before the first tick and once more after the last, so one that already
// holds costs no frame. The limit is in simulated seconds, and the step must be above zero for the
// loop to end.
bool MatchTable::RunUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t <= seconds; t += step) {
        if (done()) return true;
        Engine().Tick(step);
    }
    return done();
}

match::GameView* MatchTable::EnterGame() {
    ui::UIManager* ui = ui::UIManager::inst;
    view_ = ui ? ui->EnterView("GameView") : nullptr;
    EXPECT_TRUE(view_) << "GameView opens";
    Run(ui::BaseView::AnimTime + step);  // the opening animation, then OnOpen starts the match
    return View();
}

void MatchTable::LeaveForHome() {
    ui::UIManager* ui = ui::UIManager::inst;
    EXPECT_TRUE(ui && ui->EnterView("HomeView"));
    view_ = nullptr;
}

// The last child of the view layer is the one on top. The result is null without a UI, with an
// empty layer, or when the top view is not the board, and Manager() passes that null on.
match::GameView* MatchTable::View() const {
    ui::UIManager* ui = ui::UIManager::inst;
    engine::Node* layer = ui ? ui->ViewLayer.Get() : nullptr;
    engine::Node* v = layer && layer->ChildCount() ? layer->Child(layer->ChildCount() - 1) : nullptr;
    return v ? v->GetComponent<match::GameView>() : nullptr;
}

match::GameManager* MatchTable::Manager() const {
    match::GameView* v = View();
    return v ? v->gameManager.Get() : nullptr;
}

std::vector<match::Piece*> MatchTable::AllPieces() const {
    std::vector<match::Piece*> out;
    if (match::GameManager* m = Manager())
        for (const auto& ref : m->pieceNodeArr)
            if (engine::Node* n = ref.Get())
                if (auto* p = n->GetComponent<match::Piece>()) out.push_back(p);
    return out;
}

match::Piece* MatchTable::PieceOf(ColorEnum color, int index) const {
    for (match::Piece* p : AllPieces())
        if (p->color == color && p->pieceIndex == index) return p;
    return nullptr;
}

std::vector<match::Piece*> MatchTable::Highlighted() const {
    std::vector<match::Piece*> out;
    for (match::Piece* p : AllPieces())
        if (p->IsClickable()) out.push_back(p);
    return out;
}

// Both conditions are needed: while a match is being set up the die node is hidden, and that must
// not count as waiting.
bool MatchTable::WaitingForRoll() const {
    match::GameManager* m = Manager();
    engine::Node* d = m ? m->dice.Get() : nullptr;
    return d && d->ActiveInHierarchy() && m->CanRollDice();
}

bool MatchTable::Over() const {
    return match::GameData::Instance()->GetState() == match::GameState::End;
}

void MatchTable::Tap(const engine::Node* node) {
    engine::Tap(node);
}

// The face counts from zero, so 0 is a one and 5 a six. A failed ASSERT leaves only this function,
// which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
void MatchTable::Roll(std::optional<int32_t> face) {
    match::GameManager* m = Manager();
    ASSERT_TRUE(m && WaitingForRoll()) << "the die is not waiting for a tap";
    m->ForceNextFace(face);
    Tap(m->dice.Get());
    Frames(1);
    ASSERT_FALSE(m->CanRollDice()) << "the tap did not reach the die";
    // A roll ends in one of three ways: a piece must be chosen, the die waits again after a pass
    // or a finished move, or the match is over.
    ASSERT_TRUE(RunUntil([&] { return Choosing() || WaitingForRoll() || Over(); }, 5)) << "the roll never ended";
}

void MatchTable::Move(match::Piece* piece) {
    ASSERT_TRUE(piece && piece->IsClickable()) << "the piece is not highlighted";
    Tap(piece->GetNode());
    Frames(1);
    ASSERT_FALSE(piece->IsClickable()) << "the tap did not reach the piece";
    // Choosing is no way out here, since the next choice comes only after another roll.
    ASSERT_TRUE(RunUntil([&] { return WaitingForRoll() || Over(); }, 30)) << "the move never ended";
}

// Changes one step in a copy of the state and shows the whole position anew. Each call is checked
// by itself, so when several pieces are placed, every position in between must be sound too.
void MatchTable::Place(match::Piece* piece, int32_t step) {
    match::GameManager* m = Manager();
    const auto ref = m->Placer().RefOf(*piece);
    ASSERT_TRUE(ref) << "the piece takes no part in the match";
    match::model::MatchState s = m->State();
    // Steps lie in one flat array, seat after seat: with four pieces a seat, piece 1 of seat 2 is
    // at 2 * 4 + 1 = 9.
    s.steps[static_cast<size_t>(ref->seat * match::model::MatchState::PiecesPerSeat + ref->piece)] =
        static_cast<uint8_t>(step);
    ASSERT_TRUE(m->ShowState(s, m->RuleOptions())) << "no sound position";
}

// Passes the other seats with ones until the wanted seat is to roll; it returns without rolling if
// that seat already is. Eight tries cover two rounds of four seats.
void MatchTable::TurnTo(ColorEnum color) {
    match::GameManager* m = Manager();
    for (int guard = 0; guard < 8; ++guard) {
        ASSERT_TRUE(RunUntil([&] { return WaitingForRoll(); }, 5));
        if (m->CurrentSeat()->color == color) return;
        // A roll that moves nothing of the seat playing now: pieces at home only, so pass with a 1.
        Roll(0);
        ASSERT_FALSE(Choosing()) << "TurnTo needs the other seats to have nothing on the board";
    }
    FAIL() << "never reached the seat";
}

// Counts one-shot plays since the last ClearSounds(); it is 0 without the null back end.
size_t MatchTable::Played(const std::string& clip) const {
    const auto* a = Null(engine_->Get());
    return a ? a->Count("oneshot", "Audios/" + clip) : 0;
}

void MatchTable::ClearSounds() {
    if (auto* a = Null(Engine())) a->calls.clear();
}

size_t MatchTable::OpenPops() const {
    ui::UIManager* ui = ui::UIManager::inst;
    engine::Node* pops = ui ? ui->PopLayer.Get() : nullptr;
    size_t n = 0;
    // Starts at 1 because the layer's first child is not counted as a pop. Pops already being
    // destroyed are left out as well.
    if (pops)
        for (size_t i = 1; i < pops->ChildCount(); ++i) n += !pops->Child(i)->IsDestroying();
    return n;
}

// Announces the new match first, then closes the top pop if there is one, and runs long enough for
// the closing animation to end.
void MatchTable::Replay() {
    core::EventCenter::Dispatch("AgainGame", {});
    ui::UIManager* ui = ui::UIManager::inst;
    engine::Node* pops = ui ? ui->PopLayer.Get() : nullptr;
    if (engine::Node* top = pops && pops->ChildCount() > 1 ? pops->Child(pops->ChildCount() - 1) : nullptr)
        if (auto* v = top->GetComponent<ui::BaseView>()) v->PlayClose();
    Run(ui::BaseView::AnimTime + step);
}

// Asks the live manager, not a table, so it needs only the piece. The result is -1 without a match
// or a piece, which stays distinct from 0, the yard.
int32_t StepOf(const match::Piece* piece) {
    const match::GameManager* m = match::GameManager::Live();
    return m && piece ? m->ShownStep(*piece) : -1;
}

std::optional<int32_t> CellOf(const match::Piece* piece) {
    const int32_t step = StepOf(piece);
    // Covers both the yard at 0 and the -1 of StepOf; neither has a cell on the path.
    if (step <= 0) return std::nullopt;
    return match::model::Board::PathIndexOf(static_cast<int32_t>(piece->color), step);
}

}  // namespace matchtest
