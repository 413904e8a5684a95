/*
 * Draws each seat's win chances over a match and lets the player look back at its key turns. Open
 * replays the record into positions, gives them to a ReviewJob and calls Build, which creates the
 * nodes. OnUpdate then pushes the job along and calls Redraw when its ready count changes; once
 * the job has finished, Redraw adds the marks. A tapped mark goes through ShowMark and ShowPoint
 * to the live board, and StepAside swaps the pop-up for a small bar until BackFromBoard.
 */
#include "screens/ReviewPanel.hpp"

#include <algorithm>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/LineRenderer.hpp"
#include "engine/parts/PortraitPose.hpp"
#include "engine/parts/Text.hpp"
#include "match/FeelNodes.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/MatchFeel.hpp"
#include "match/sim/MatchReview.hpp"
#include "ui/UIManager.hpp"

namespace screens {
namespace {

using match::FeelNodes;
using match::sim::MatchReview;

// Chart size in its own space, whose origin is the middle: x runs from -410 to 410 and y from -200
// (chance 0) to 200 (chance 1).
constexpr float PlotW = 820, PlotH = 400;
constexpr float LineWidth = 4;
// The page is slower and plays the review out in the frames: fewer rollouts a position there.
#ifdef __EMSCRIPTEN__
constexpr int32_t DefaultRollouts = 200;
#else
constexpr int32_t DefaultRollouts = MatchReview::DefaultRollouts;
#endif

unsigned& Threads() {
    static unsigned n = 0;
    return n;
}
int32_t& RolloutSetting() {
    static int32_t n = 0;
    return n;
}

// Rounded corners take a third of the shorter side: 300 by 116 gives about 38.7. hit is off by
// default so that decoration, such as a button's Face, does not become a tap target in front of
// the button.
engine::Node* Box(engine::Node* parent, const std::string& name, engine::Vec2 size, engine::Vec3 at, unsigned rgb,
                  float alpha = 1, engine::Shape shape = engine::Shape::Rect, bool hit = false) {
    engine::Image* image = FeelNodes::Shape(parent, name, shape, size, FeelNodes::Hex(rgb, alpha), at);
    image->radius = shape == engine::Shape::RoundRect ? std::min(size.x, size.y) / 3 : 0;
    image->raycastTarget = hit;
    return image->GetNode();
}

engine::Text* Words(engine::Node* parent, const std::string& name, const std::string& words, engine::Vec2 size,
                    float fontSize, unsigned rgb, engine::Vec3 at, bool bold = false) {
    return FeelNodes::Label(parent, name, words, size, fontSize, FeelNodes::Hex(rgb), at, bold);
}

std::string ColorWord(int32_t color) {
    return std::string(match::ColorName(static_cast<match::ColorEnum>(color & 3)));
}

}  // namespace

void ReviewPanel::SetThreads(unsigned threads) {
    Threads() = threads;
}

void ReviewPanel::SetRollouts(int32_t rollouts) {
    // A negative count is stored as 0, so it selects the default instead of reaching the job.
    RolloutSetting() = std::max(0, rollouts);
}

int32_t ReviewPanel::Rollouts() {
    return RolloutSetting() > 0 ? RolloutSetting() : DefaultRollouts;
}

ReviewPanel* ReviewPanel::Open(engine::Node* panel, const match::MatchRecord& record, std::function<void()> onBack) {
    if (!panel) return nullptr;
    engine::Node* node = panel->AddChild(NodeName);
    auto* review = node->AddComponent<ReviewPanel>();
    review->onBack_ = std::move(onBack);
    match::model::RuleSet rules;
    std::string error;
    auto positions = MatchReview::Positions(record, rules, error);
    if (!positions) {
        // job_ stays null and colors_ empty on this path, so the chart gets no lines and
        // ProgressLine returns this text.
        review->problem_ = "This match cannot be reviewed: it " + error;
        engine::Log::Warning("ReviewPanel: the match " + error);
    } else {
        // The colours must be copied before the positions are moved into the job below. Their
        // order is the seat order, which lines_ and the chances of a point share.
        for (int32_t q = 0; q < (*positions)[0].state.SeatCount(); ++q)
            review->colors_.push_back((*positions)[0].state.ColorOf(q));
        review->job_ = std::make_unique<match::sim::ReviewJob>(std::move(*positions), rules, Rollouts());
        if (Threads() > 0) review->job_->Start(Threads());
    }
    // Comes after the job and colours are set, since Build reads both. It runs for a failed record
    // too, so that the problem is shown.
    review->Build(panel);
    return review;
}

void ReviewPanel::Build(engine::Node* panel) {
    engine::Node* root = GetNode();
    // Below the pop-up's header, over the summary: it takes the taps meant for what lies beneath.
    root->AddComponent<engine::LayoutRect>()->size = {960, 790};
    root->SetLocalPosition({0, -55, 0});
    auto* body = root->AddComponent<engine::Image>();
    body->color = FeelNodes::Hex(0xFAFAFA);
    body->shape = engine::Shape::RoundRect;
    body->radius = 28;
    Words(root, "Title", "Chances to win", {900, 56}, 44, 0x263238, {0, 345, 0}, true);
    progress_ = Words(root, "Progress", "", {900, 40}, 28, 0x607D8B, {0, 300, 0})->GetNode();

    engine::Node* chart = root->AddChild("Chart");
    chart->SetLocalPosition({30, 80, 0});
    chart->AddComponent<engine::LayoutRect>()->size = {PlotW, PlotH};
    chart_ = chart;
    Box(chart, "Plot", {PlotW, PlotH}, {}, 0xEEF3F6);
    // Five horizontal rules a quarter apart: q = 1 lies at -200 + 400 * 1 / 4 = -100. Even values
    // of q get a label: 0, 50 and 100 %.
    for (int q = 0; q <= 4; ++q) {
        const float y = -PlotH / 2 + PlotH * static_cast<float>(q) / 4;
        Box(chart, "Grid" + std::to_string(q), {PlotW, 2}, {0, y, 0}, q == 0 || q == 4 ? 0x90A4AE : 0xCFD8DC);
        if (q % 2 == 0)
            Words(chart, "Percent" + std::to_string(q), std::to_string(q * 25) + " %", {90, 30}, 24, 0x607D8B,
                  {-PlotW / 2 - 42, y, 0});
    }
    // Position 0 is the board before any turn, so 41 positions mean 40 turns.
    const size_t turns = job_ && job_->Total() > 0 ? job_->Total() - 1 : 0;
    Words(chart, "From", "start", {200, 30}, 24, 0x607D8B, {-PlotW / 2 + 40, -PlotH / 2 - 24, 0});
    Words(chart, "To", "turn " + std::to_string(turns), {200, 30}, 24, 0x607D8B, {PlotW / 2 - 60, -PlotH / 2 - 24, 0});
    for (size_t q = 0; q < colors_.size(); ++q) {
        engine::Node* line = chart->AddChild("Line" + ColorWord(colors_[q]));
        auto* l = line->AddComponent<engine::LineRenderer>();
        l->startWidth = LineWidth;
        l->endWidth = LineWidth;
        l->color = FeelNodes::Main(static_cast<match::ColorEnum>(colors_[q] & 3));
        lines_.push_back(line);
    }

    engine::Node* back = Box(root, "BackBtn", {300, 116}, {0, -334, 0}, 0x22343D, 1, engine::Shape::RoundRect, true);
    Box(back, "Face", {300, 110}, {0, 3, 0}, 0x37505C, 1, engine::Shape::RoundRect);
    Words(back, "Label", "BACK", {300, 110}, 44, 0xFFFFFF, {0, 3, 0}, true);
    BindButton(
        back,
        [this] {
            GetNode()->SetActive(false);
            if (onBack_) onBack_();
        },
        ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);

    // Over the board while a turn is shown: what it is, and the way back to the review.
    // Beside the board on a wide screen (where the seat panels leave room), below the lower panels on an upright one.
    engine::Node* bar = Box(panel->Parent() ? panel->Parent() : panel, "ReviewTurnBar", {320, 270}, {-785, -30, 0},
                            0x10394B, 0.95f, engine::Shape::RoundRect, true);
    Words(bar, "Label", "", {300, 44}, 32, 0xFFFFFF, {0, 78, 0}, true);
    Words(bar, "Played", "", {300, 40}, 28, 0xCFD8DC, {0, 34, 0});
    engine::Node* barBack = Box(bar, "BackBtn", {240, 120}, {0, -56, 0}, 0xE08E00, 1, engine::Shape::RoundRect, true);
    Box(barBack, "Face", {240, 114}, {0, 3, 0}, 0xFFC107, 1, engine::Shape::RoundRect);
    Words(barBack, "Label", "BACK", {240, 114}, 40, 0x263238, {0, 3, 0}, true);
    BindButton(
        barBack, [this] { BackFromBoard(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    auto* pose = bar->AddComponent<engine::PortraitPose>();
    pose->position = {0, -1010};
    pose->Fit(pose->Portrait());
    // Hidden until StepAside(true). The bar hangs on the panel's parent, when there is one, so
    // that hiding the panel leaves it visible.
    bar->SetActive(false);
    turnBar_ = bar;
    Redraw();
}

void ReviewPanel::OnDestroy() {
    // The bar is a child of the panel or its parent, not of this node, so it has to be destroyed
    // separately.
    if (engine::Node* bar = turnBar_.Get()) engine::Node::Destroy(bar, true);
    job_.reset();  // stops and joins its threads
}

void ReviewPanel::OnUpdate(float) {
    if (!job_) return;
#ifdef __EMSCRIPTEN__
    if (!job_->Finished()) job_->Slice(1 << 20, SliceMs);
#else
    if (!job_->Finished()) job_->Slice(SliceRollouts);
#endif
    if (job_->Ready() != drawn_) Redraw();
}

// The first case that applies wins, a replay problem before all others. The division drops the
// fraction, so 7 of 41 positions ready gives 700 / 41 = 17 %; an empty job counts as 100 to avoid
// dividing by zero.
std::string ReviewPanel::ProgressLine() const {
    if (!problem_.empty()) return problem_;
    if (!job_) return "";
    if (job_->Finished()) return "Marked: the turns that changed most. Tap one to see the board";
    const size_t percent = job_->Total() == 0 ? 100 : 100 * job_->Ready() / job_->Total();
    return "Working out the chances after every turn: " + std::to_string(percent) + " %";
}

// Rebuilds the lines from the job each time. The text is set before the early return because a
// record that cannot be reviewed has no job but still needs its message.
void ReviewPanel::Redraw() {
    if (engine::Node* p = progress_.Get())
        if (auto* t = p->GetComponent<engine::Text>()) t->text = ProgressLine();
    engine::Node* chart = chart_.Get();
    if (!job_ || !chart) return;
    drawn_ = job_->Ready();
    const size_t n = job_->Total();
    // drawn_ follows the total ready count, but the lines go just as far as this run from the
    // start, so they do not read a position still being worked out.
    const size_t known = job_->ReadyFromStart();
    // The lines are drawn in canvas space: through the chart's own transform, so they follow its place.
    const engine::Affine world = chart->WorldMatrix();
    // Maps a position and a chance to canvas space. With 41 positions, position 10 at chance 0.75
    // has the local place x = -410 + 820 * 10 / 40 = -205 and y = -200 + 400 * 0.75 = 100. The max
    // keeps a single position from dividing by zero.
    auto at = [&](size_t i, float chance) {
        const float x = -PlotW / 2 + PlotW * static_cast<float>(i) / static_cast<float>(std::max<size_t>(n - 1, 1));
        return world.Apply(engine::Vec3{x, -PlotH / 2 + PlotH * chance, 0});
    };
    for (size_t q = 0; q < lines_.size(); ++q) {
        auto* line = lines_[q].Get() ? lines_[q].Get()->GetComponent<engine::LineRenderer>() : nullptr;
        if (!line) continue;
        std::vector<engine::Vec3> points;
        points.reserve(known);
        for (size_t i = 0; i < known; ++i) points.push_back(at(i, job_->PointAt(i).chance[q]));
        line->positions = std::move(points);
    }
    // The empty check keeps later redraws from adding the marks twice. Without swings this runs
    // again, and AddMarks adds nothing.
    if (job_->Finished() && markButtons_.empty()) AddMarks();
}

// The strip and dot are child nodes of the chart, so unlike the line points they use its local x
// without the world transform. Dot and button pass ShowMark the same index.
void ReviewPanel::AddMarks() {
    engine::Node* chart = chart_.Get();
    const auto swings = job_->Swings();
    const size_t n = job_->Total();
    for (size_t k = 0; k < swings.size(); ++k) {
        const MatchReview::Swing& s = swings[k];
        const float x =
            -PlotW / 2 + PlotW * static_cast<float>(s.point) / static_cast<float>(std::max<size_t>(n - 1, 1));
        const std::string number = std::to_string(k + 1);
        Box(chart, "Mark" + number, {6, PlotH}, {x, 0, 0}, 0x546E7A, 0.5f);
        engine::Node* dot =
            Box(chart, "MarkDot" + number, {44, 44}, {x, PlotH / 2 - 26, 0}, 0x263238, 1, engine::Shape::Circle, true);
        Words(dot, "Label", number, {44, 44}, 28, 0xFFFFFF, {}, true);
        BindButton(
            dot, [this, k] { ShowMark(k); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
        // Under the chart, a button a finger finds easily for the same mark.
        const int32_t color = colors_[static_cast<size_t>(s.seat)];
        // For k = 0, 1 and 2 the centres are x = -300, 0 and 300; at 280 wide, neighbours leave a
        // gap of 20. A fourth would fall outside the 960 wide panel.
        engine::Node* b =
            Box(GetNode(), "MarkBtn" + number, {280, 120}, {-300.0f + 300.0f * static_cast<float>(k), -224, 0},
                0xB0BEC5, 1, engine::Shape::RoundRect, true);
        Box(b, "Face", {280, 114}, {0, 3, 0}, 0xE3EAEE, 1, engine::Shape::RoundRect);
        Box(b, "Chip", {18, 60}, {-115, 3, 0}, 0, 1, engine::Shape::RoundRect)->GetComponent<engine::Image>()->color =
            FeelNodes::Main(static_cast<match::ColorEnum>(color & 3));
        Words(b, "Label", number + " · turn " + std::to_string(s.point), {240, 114}, 34, 0x263238, {12, 3, 0}, true);
        BindButton(
            b, [this, k] { ShowMark(k); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
        markButtons_.push_back(b);
    }
}

void ReviewPanel::ShowMark(size_t k) {
    if (!job_ || !job_->Finished()) return;
    const auto swings = job_->Swings();
    if (k < swings.size()) ShowPoint(swings[k].point);
}

// Without a live board, for a point past the end or when the board refuses the state, this returns
// before the pop-up or shownPoint_ changes.
void ReviewPanel::ShowPoint(size_t point) {
    match::GameManager* board = match::GameManager::Live();
    if (!job_ || point >= job_->Total() || !board) return;
    const MatchReview::Position& p = job_->Positions()[point];
    if (!board->ShowState(p.state, job_->Rules())) return;  // logged
    // The panels count what this position has home and light the seat to play next; the end's effects go.
    if (match::MatchFeel* feel = board->Feel()) feel->MatchStarts();
    shownPoint_ = point;
    if (engine::Node* bar = turnBar_.Get()) {
        auto say = [bar](const char* part, const std::string& words) {
            if (engine::Node* n = bar->FindChild(part))
                if (auto* t = n->GetComponent<engine::Text>()) t->text = words;
        };
        say("Label", point == 0 ? "At the start" : "After turn " + std::to_string(point));
        say("Played", p.seat >= 0 ? ColorWord(colors_[static_cast<size_t>(p.seat)]) + " played" : "");
    }
    StepAside(true);
}

void ReviewPanel::BackFromBoard() {
    match::GameManager* board = match::GameManager::Live();
    if (board && job_ && job_->Total() > 0 && board->ShowState(job_->Positions().back().state, job_->Rules()))
        if (match::MatchFeel* feel = board->Feel()) feel->MatchStarts();
    // Done even when the board is gone or refuses the last position, so the pop-up still comes
    // back.
    shownPoint_.reset();
    StepAside(false);
}

// The pop-up and its dimming go while the board shows a turn; the bar alone stays.
void ReviewPanel::StepAside(bool aside) {
    if (engine::Node* panel = GetNode()->Parent()) panel->SetActive(!aside);
    if (ui::UIManager* ui = ui::UIManager::inst)
        if (engine::Node* mask = ui->PopLayerMask.Get()) mask->SetActive(!aside);
    if (engine::Node* bar = turnBar_.Get()) bar->SetActive(aside);
}

}  // namespace screens
