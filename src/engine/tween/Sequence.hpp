#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.hpp"

namespace engine {

// A timeline of tweens and callbacks that is itself a tween. Items are added before it starts; a tween added
// here belongs to the sequence and no longer runs on its own.
// Order within one update follows the timeline whatever the frame length: at the same instant, what ends
// there comes before what starts there, and the rest keeps the order it was added in.
// A member's OnComplete runs each time the timeline plays it to its end; its OnKill once, when it ends in the
// last pass or when the sequence ends first. Killing the sequence ends every member that has not ended
// (their OnKill runs, in the order added, before the sequence's own); no OnComplete and no timeline callback
// fires then. If a member's target is gone, the whole sequence (up to the outermost one) ends that way.
// A sequence's own time is linear and its loops restart: SetEase and yoyo loops are refused with a warning.
class Sequence : public Tween {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit Sequence(Token);  // made by MakeSequence

    std::shared_ptr<Sequence> Append(TweenPtr tween);                // at the current end
    std::shared_ptr<Sequence> Join(TweenPtr tween);                  // with the previous item
    std::shared_ptr<Sequence> Insert(float atTime, TweenPtr tween);  // at a given time
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(std::function<void()> fn);
    std::shared_ptr<Sequence> InsertCallback(float atTime, std::function<void()> fn);

    // The base setters, returning the sequence so building can go on.
    std::shared_ptr<Sequence> SetEase(Ease ease);
    std::shared_ptr<Sequence> SetDelay(float seconds);
    std::shared_ptr<Sequence> SetLoops(int count, LoopType type = LoopType::Restart);
    std::shared_ptr<Sequence> SetId(std::string id);
    std::shared_ptr<Sequence> SetTarget(const Object* target);
    std::shared_ptr<Sequence> OnComplete(std::function<void()> fn);
    std::shared_ptr<Sequence> OnKill(std::function<void()> fn);
    std::shared_ptr<Sequence> OnUpdate(std::function<void()> fn);

    bool IsSequence() const override { return true; }
    size_t ItemCount() const { return items_.size(); }

protected:
    Step AdvanceTo(double elapsed) override;
    void Rewind() override;
    double LoopLength() const override;
    void EndMembers() override;
    void ReleaseCallbacks() override;

private:
    enum class Kind { Append, Join, Insert, Interval, AppendCallback, InsertCallback };
    struct Item {
        Kind kind;
        TweenPtr tween;                  // members
        std::function<void()> callback;  // callbacks
        double arg = 0;                  // insert time or interval length
        // Laid out when needed: where it sits, and for a member when it begins (own delay) and ends.
        mutable double at = 0, start = 0, end = 0;
    };

    std::shared_ptr<Sequence> Self();
    std::shared_ptr<Sequence> AddMember(Kind kind, double arg, TweenPtr tween);
    bool CanAdd() const;
    double Layout() const;
    void Lock();
    bool InFinalPass() const;
    void StartNextPass();
    Step Sweep(double to);
    Step ProcessAt(double t, bool finalPass);
    Step DriveRunning(double t, bool finalPass);
    Step DriveItem(Item& item, double t, bool finalPass);

    friend std::shared_ptr<Sequence> MakeSequence();

    std::vector<Item> items_;
    std::vector<double> times_;  // instants where something begins, ends or is called, ascending
    double length_ = 0;          // one pass, fixed when the sequence starts
    bool locked_ = false;
    int64_t pass_ = 0;
    size_t nextTime_ = 0;  // first instant of times_ not reached in this pass
    double passPos_ = -1;  // position reached in this pass; -1 before its start
};

// A sequence registered with the engine's manager; it starts on the next update.
std::shared_ptr<Sequence> MakeSequence();

}  // namespace engine
