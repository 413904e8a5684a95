#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.hpp"
#include "engine/base/Math.hpp"

namespace engine {

class Object;
class Node;
class Sequence;

enum class LoopType { Restart, Yoyo };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// An animation on the engine's scaled clock: one value, or (Sequence) a timeline of tweens and callbacks.
// Registered tweens start on the manager's next update; "from" values are read when the tween starts, after
// its delay. Callback contract: OnComplete at most once per run to the end, OnKill exactly once when the tween
// ends for any reason, and nothing touches the target once it is gone. Callbacks may create, kill and complete
// tweens, this one included.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    TweenPtr SetEase(Ease ease);
    TweenPtr SetDelay(float seconds);
    // count loops (-1: endless). Yoyo plays every second loop backwards along the same curve.
    TweenPtr SetLoops(int count, LoopType type = LoopType::Restart);
    TweenPtr SetId(std::string id);
    // What KillTarget and IsTweening match. A tween whose target is destroyed ends without completing.
    TweenPtr SetTarget(const Object* target);
    TweenPtr OnComplete(std::function<void()> fn);  // when it plays to its end (all loops)
    TweenPtr OnKill(std::function<void()> fn);      // once, when it ends: completed, killed or target gone
    TweenPtr OnUpdate(std::function<void()> fn);    // after each applied step
    // Steps a second this tween is content with (0, the default: every display frame). A window that shows
    // nothing else moving may then run its frames this slowly. The tween itself follows whatever steps it gets.
    TweenPtr SetPace(float stepsPerSecond);

    // Ends the tween now. complete=false leaves the value where it stands and runs only OnKill; complete=true
    // jumps to the end (an endless tween to the end of its current loop), then runs OnComplete and OnKill.
    // Called from the tween's own callback, the completion happens as soon as that callback returns.
    void Kill(bool complete = false);

    bool IsActive() const { return !ended_; }
    bool IsComplete() const { return complete_; }
    const std::string& Id() const { return id_; }
    uint64_t TargetId() const { return targetId_; }
    float Duration() const;  // one loop, seconds
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    LoopType GetLoopType() const { return loopType_; }
    Ease GetEase() const { return ease_; }
    float Pace() const { return pace_; }
    virtual bool IsSequence() const { return false; }

protected:
    explicit Tween(float duration);

    enum class Step { Running, Finished, TargetLost, Ended };

    // Moves to `elapsed` seconds since this tween's own start (its delay included); never backwards.
    virtual Step AdvanceTo(double elapsed);
    // Back to the start values without callbacks (a looping sequence starting its next pass).
    virtual void Rewind();
    virtual double LoopLength() const { return duration_; }
    virtual void EndMembers() {}
    virtual void ReleaseCallbacks() {}
    // Value tweens: read the start value, write the value at an eased progress.
    virtual void Capture() {}
    virtual void Apply(float eased) { (void)eased; }

    bool TargetAlive() const;
    void MarkTargetMissing() { targetMissing_ = true; }
    float LoopProgress(double position) const;  // progress on the curve before easing, yoyo mirrored
    double CurrentLoop() const;

    float duration_ = 0;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::Default;
    float pace_ = 0;
    std::function<void()> onUpdate_;
    double pos_ = -1;  // position (delay excluded) last applied; -1 before the start
    bool begun_ = false;
    bool atEnd_ = false;
    bool complete_ = false;
    bool ended_ = false;

private:
    friend class Sequence;
    friend class TweenManager;

    void StepAlone(float dt);
    Step Drive(double elapsed);
    void CompleteNow();
    void ReachEnd(bool final);
    void End();
    void KillRoot();

    std::string id_;
    const Object* target_ = nullptr;
    uint64_t targetId_ = 0;
    std::function<void()> onComplete_;
    std::function<void()> onKill_;
    std::weak_ptr<Sequence> parent_;
    double elapsed_ = 0;  // own clock while it runs on its own
    bool member_ = false;
    bool registered_ = false;
    bool ranAlone_ = false;
    bool advancing_ = false;
    bool jumpToEnd_ = false;
    bool targetMissing_ = false;
};

// Factories: the tween is registered with the manager of the node's scene (ManagerFor), targets the node (or the given
// object) and starts on the next update. A missing node or accessor is logged; the tween then ends at its first update
// (OnKill runs, OnComplete never).
TweenPtr MoveLocal(Node* node, Vec3 to, float duration);
TweenPtr MoveLocalX(Node* node, float to, float duration);
TweenPtr MoveLocalY(Node* node, float to, float duration);
TweenPtr MoveLocalZ(Node* node, float to, float duration);
TweenPtr MoveWorldX(Node* node, float to, float duration);
TweenPtr ScaleLocal(Node* node, Vec3 to, float duration);
TweenPtr RotateZ(Node* node, float toDegrees, float duration);

// Generic values, with the object that owns them as target (may be null).
TweenPtr ToFloat(const Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration);
// The value is (int)std::round of the interpolated value, halves away from zero.
TweenPtr ToInt(const Object* target, std::function<int32_t()> get, std::function<void(int32_t)> set, int32_t to,
               float duration);
TweenPtr ToVec3(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                float duration);
TweenPtr ToColor(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                 float duration);

}  // namespace engine
