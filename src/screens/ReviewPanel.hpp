#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "match/record/MatchRecord.hpp"
#include "match/sim/ReviewJob.hpp"
#include "ui/BaseComponent.hpp"

namespace screens {

// The review in the result pop-up: each seat's chance to win after every turn as a line in its colour, filling
// in while the chances are worked out (on threads of its own in a window, in small slices of the frames
// elsewhere), with the progress said above it. Once all is known, the three turns that changed the chances
// most are marked; a tap on a mark lays the board out as it stood after that turn, the pop-up stepping aside
// until BACK.
class ReviewPanel : public ui::BaseComponent {
public:
    static constexpr const char* NodeName = "Review";
    // Rollouts a frame when the review is worked out in slices: headless runs take exactly this many, so they
    // replay exactly; the page takes what fits in SliceMs, since a phone is several times slower.
    static constexpr int32_t SliceRollouts = 50;
    static constexpr double SliceMs = 4;

    // Threads to work a review out on; 0 works it out in slices of the frames (headless runs, the page).
    static void SetThreads(unsigned threads);
    // Rollouts per position; 0 is the default (the command line's, fewer in the page).
    static void SetRollouts(int32_t rollouts);
    static int32_t Rollouts();

    // Builds the panel over `panel` (the result pop-up's body, below its header) and begins the review of
    // `record`; BACK calls `onBack`. A record that does not replay is said on the panel and in the log.
    static ReviewPanel* Open(engine::Node* panel, const match::MatchRecord& record, std::function<void()> onBack);

    const match::sim::ReviewJob* Job() const { return job_.get(); }
    bool Finished() const { return job_ && job_->Finished(); }
    // The marks' buttons in turn order, once all is known.
    const std::vector<engine::Ref<engine::Node>>& Marks() const { return markButtons_; }
    // The board as it stood after the turn of mark `k`; BackFromBoard puts the end back.
    void ShowMark(size_t k);
    void ShowPoint(size_t point);
    void BackFromBoard();
    std::optional<size_t> ShownPoint() const { return shownPoint_; }
    std::string ProgressLine() const;

protected:
    void OnDestroy() override;
    void OnUpdate(float dt) override;
    bool WantsUpdate() const override { return true; }
    // Every frame while the chances are worked out; afterwards only what the frames' events change.
    double UpdateDueIn() const override { return job_ && !job_->Finished() ? 0 : Forever; }
    void OnCanvasChanged() override { Redraw(); }

private:
    void Build(engine::Node* panel);
    void Redraw();
    void AddMarks();
    void StepAside(bool aside);

    std::unique_ptr<match::sim::ReviewJob> job_;
    std::function<void()> onBack_;
    std::string problem_;
    engine::Ref<engine::Node> chart_, progress_, turnBar_;
    std::vector<engine::Ref<engine::Node>> lines_, markButtons_;
    std::vector<int32_t> colors_;  // each seat's colour
    size_t drawn_ = SIZE_MAX;      // the ready positions last drawn
    std::optional<size_t> shownPoint_;
};

}  // namespace screens
