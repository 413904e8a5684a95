/*
 * Carries a tween from setup to its end and builds the ready-made tweens for nodes and values. A
 * tween on its own is stepped by StepAlone, a member by its sequence; both go through Drive to
 * AdvanceTo, which turns elapsed time into a position, writes the eased value and reports a Step.
 * The caller acts on that Step: ReachEnd runs OnComplete, and End releases the callbacks and runs
 * OnKill. Callbacks may call Kill along the way, so advancing_, jumpToEnd_ and ended_ decide
 * whether it acts now, later or not at all.
 */
#include "engine/tween/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/SceneHost.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/TweenTime.hpp"
#include "engine/tween/ValueTween.hpp"

namespace engine {

// A negative or NaN duration becomes 0; such a tween takes its end value in the first step after
// the delay.
Tween::Tween(float duration) : duration_(duration > 0 ? duration : 0) {}

Tween::~Tween() = default;

TweenPtr Tween::SetEase(Ease ease) {
    if (IsSequence() && ease != Ease::Linear && ease != Ease::Default)
        Log::Warning("Tween: a sequence runs on linear time; its members carry the easing");
    else
        ease_ = ease;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int count, LoopType type) {
    if (type == LoopType::Yoyo && IsSequence()) {
        Log::Warning("Tween: a sequence cannot play backwards; its loops restart");
        type = LoopType::Restart;
    }
    // AddMember makes the same change when the endless setting came first, so a member's length in
    // the layout stays finite.
    if (count < 0 && member_) {
        Log::Warning("Tween: an endless tween plays one loop inside a sequence");
        count = 1;
    }
    loops_ = count < 0 ? -1 : (count == 0 ? 1 : count);
    loopType_ = type;
    return shared_from_this();
}

TweenPtr Tween::SetId(std::string id) {
    id_ = std::move(id);
    return shared_from_this();
}

TweenPtr Tween::SetTarget(const Object* target) {
    target_ = target;
    targetId_ = target ? target->Id() : 0;
    return shared_from_this();
}

TweenPtr Tween::OnComplete(std::function<void()> fn) {
    // After the end a new callback is dropped: nothing would call it, and its captures could keep
    // the tween alive.
    if (!ended_) onComplete_ = std::move(fn);
    return shared_from_this();
}

TweenPtr Tween::OnKill(std::function<void()> fn) {
    if (!ended_) onKill_ = std::move(fn);
    return shared_from_this();
}

TweenPtr Tween::OnUpdate(std::function<void()> fn) {
    if (!ended_) onUpdate_ = std::move(fn);
    return shared_from_this();
}

TweenPtr Tween::SetPace(float stepsPerSecond) {
    pace_ = stepsPerSecond > 0 ? stepsPerSecond : 0;  // also NaN
    return shared_from_this();
}

float Tween::Duration() const {
    return static_cast<float>(LoopLength());
}

void Tween::Kill(bool complete) {
    if (ended_) return;
    if (complete)
        CompleteNow();
    else
        End();
}

bool Tween::TargetAlive() const {
    if (targetMissing_) return false;
    if (!target_) return true;
    // Looking up by id avoids dereferencing target_ when the object may be gone; the pointer is
    // only compared until the object is found.
    const Object* o = Object::Find(targetId_);
    return o == target_ && !o->IsDestroying();
}

float Tween::LoopProgress(double position) const {
    const double d = duration_;
    if (!(d > 0)) return 1.0f;
    // With a duration of 2, position 2.5 is loop 1 at t = 0.5, so u is 0.25, or 0.75 under yoyo.
    // With three loops, position 6 would count as loop 3, so it is taken as loop 2 at t = 2 and u
    // is 1.
    double loop = std::floor(position / d);
    double t = position - loop * d;
    if (loops_ >= 0 && loop >= loops_) {  // exactly at the end of the last loop
        loop = loops_ - 1;
        t = d;
    }
    double u = t / d;
    const double half = loop * 0.5;  // parity without a cast that a huge loop count would overflow
    if (loopType_ == LoopType::Yoyo && half != std::floor(half)) u = 1.0 - u;
    return static_cast<float>(u);
}

double Tween::CurrentLoop() const {
    const double d = LoopLength();
    if (!begun_ || !(d > 0) || pos_ <= 0) return 0;
    return std::floor(pos_ / d);
}

Tween::Step Tween::AdvanceTo(double elapsed) {
    if (ended_) return Step::Ended;
    if (!begun_ && elapsed + TimeEpsilon < delay_) return Step::Running;
    if (!TargetAlive()) return Step::TargetLost;
    if (!begun_) {
        begun_ = true;
        Capture();
    }
    double p = elapsed > delay_ ? elapsed - delay_ : 0.0;
    bool finish = false;
    if (loops_ >= 0) {
        const double length = static_cast<double>(loops_) * duration_;
        // Snapping to the exact length makes the last write land on the end of the curve. Endless
        // tweens do not get here and never finish by time.
        if (p + TimeEpsilon >= length) {
            p = length;
            finish = true;
        }
    }
    // pos_ starts at -1, so the first step writes a value even at position 0. Later, a step that
    // does not move writes nothing and runs no OnUpdate.
    if (p != pos_) {
        pos_ = p;
        Apply(Evaluate(ease_, LoopProgress(p)));
        if (onUpdate_) {
            auto fn = onUpdate_;  // the callback may replace itself
            fn();
            if (ended_) return Step::Ended;
        }
    }
    if (finish && !atEnd_) {
        atEnd_ = true;
        return Step::Finished;
    }
    return Step::Running;
}

void Tween::Rewind() {
    // begun_ stays set, so Capture does not run again and each pass of the sequence starts from
    // the value read in the first one.
    atEnd_ = false;
    complete_ = false;
    if (!begun_ || ended_ || !TargetAlive()) return;
    pos_ = 0;
    Apply(Evaluate(ease_, LoopProgress(0)));
}

void Tween::StepAlone(float dt) {
    // From here on AddMember refuses this tween, since its own clock has moved.
    ranAlone_ = true;
    elapsed_ += dt;
    const Step s = Drive(elapsed_);
    if (s == Step::Finished)
        ReachEnd(true);
    else if (s == Step::TargetLost)
        End();
}

Tween::Step Tween::Drive(double elapsed) {
    // While advancing_ is set, CompleteNow only sets jumpToEnd_, so AdvanceTo is not entered again
    // from its own callback.
    advancing_ = true;
    const Step s = AdvanceTo(elapsed);
    advancing_ = false;
    if (!jumpToEnd_ || ended_) return s;
    // Kill(true) from one of its own callbacks: the step above has played up to now; finish from here.
    jumpToEnd_ = false;
    if (s == Step::TargetLost) return s;
    // If the step reached the end by itself, only the callbacks are left to run; otherwise
    // CompleteNow plays the rest. Both end the tween for good, even a member in an earlier pass.
    if (s == Step::Finished)
        ReachEnd(true);
    else
        CompleteNow();
    return Step::Ended;
}

void Tween::CompleteNow() {
    if (ended_) return;
    if (advancing_) {
        jumpToEnd_ = true;
        return;
    }
    if (complete_) {  // inside its own OnComplete, or a member already at its end in this pass
        End();
        return;
    }
    // Gives an endless tween a last loop: with 2 s loops at position 5, CurrentLoop is 2, loops_
    // becomes 3 and the end lies 6 s after the delay. The cap keeps the + 1 within int.
    if (loops_ < 0) loops_ = static_cast<int>(std::min(CurrentLoop(), double{std::numeric_limits<int>::max() - 1})) + 1;
    const double end = delay_ + static_cast<double>(loops_) * LoopLength();
    if (!member_ && elapsed_ < end) elapsed_ = end;
    advancing_ = true;
    const Step s = AdvanceTo(end);
    advancing_ = false;
    jumpToEnd_ = false;
    if (s == Step::Finished)
        ReachEnd(true);
    else if (s == Step::TargetLost)
        KillRoot();
    else if (s == Step::Running)
        End();
}

void Tween::ReachEnd(bool final) {
    // Set before the callback, so Kill(true) inside OnComplete goes straight to End and does not
    // run it twice.
    complete_ = true;
    if (onComplete_) {
        auto fn = onComplete_;  // a looping sequence plays its members again; keep the callback
        fn();
    }
    if (final) End();
}

void Tween::End() {
    if (ended_) return;
    // Set first, so a Kill from an OnKill callback returns at once. Members end before this
    // tween's own OnKill, which waits in a local until the other callbacks are released.
    ended_ = true;
    jumpToEnd_ = false;
    EndMembers();
    auto onKill = std::move(onKill_);
    onKill_ = nullptr;
    onComplete_ = nullptr;
    onUpdate_ = nullptr;
    ReleaseCallbacks();  // drops captures, which may hold this tween
    if (onKill) onKill();
}

void Tween::KillRoot() {
    // A strong pointer is held on the way up, so the root stays alive through its own End.
    TweenPtr root = shared_from_this();
    while (auto parent = root->parent_.lock()) root = parent;
    root->End();
}

}  // namespace engine

// ---- factories

namespace engine {

TweenManager* ManagerFor(const Object* target) {
    // A node's tweens run with its scene; anything else with the main loop.
    const Node* node = dynamic_cast<const Node*>(target);
    if (!node)
        if (auto* c = dynamic_cast<const Component*>(target)) node = c->GetNode();
    // A node without a host gives null; only a target with no node falls back to the main host.
    SceneHost* host = node ? node->Host() : SceneHost::Main();
    return host ? &host->Tweens() : nullptr;
}

namespace {

// Without a getter or setter the tween has nothing to animate: it ends at its first update.
template <class V>
TweenPtr Make(const char* what, const Object* target, std::function<V()> get, std::function<void(V)> set, V to,
              float duration) {
    if (!get || !set) Log::Error(std::string("Tween: ") + what + " has nothing to animate (missing node or accessor)");
    auto t = std::make_shared<ValueTween<V>>(std::move(get), std::move(set), to, duration);
    t->SetTarget(target);
    // The manager is chosen once, from this target; a later SetTarget does not move the tween to
    // another.
    if (TweenManager* manager = ManagerFor(target))
        manager->Add(t);
    else
        Log::Error(std::string("Tween: nothing runs tweens for ") + what);
    return t;
}

// Node accessors; the tween checks that the node is alive before every call.
template <class V, class G, class S>
TweenPtr MakeNode(const char* what, Node* node, G get, S set, V to, float duration) {
    std::function<V()> g;
    std::function<void(V)> s;
    if (node) {
        g = [node, get] { return get(*node); };
        s = [node, set](V v) { set(*node, v); };
    }
    return Make<V>(what, node, std::move(g), std::move(s), to, duration);
}

}  // namespace

TweenPtr MoveLocal(Node* node, Vec3 to, float duration) {
    return MakeNode<Vec3>(
        "MoveLocal", node, [](Node& n) { return n.LocalPosition(); }, [](Node& n, Vec3 v) { n.SetLocalPosition(v); },
        to, duration);
}

TweenPtr MoveLocalX(Node* node, float to, float duration) {
    return MakeNode<float>(
        "MoveLocalX", node, [](Node& n) { return n.LocalPosition().x; },
        [](Node& n, float v) {
            // The whole vector is read again on each step and one component replaced, so tweens on
            // x, y and z can run together without undoing each other.
            Vec3 p = n.LocalPosition();
            p.x = v;
            n.SetLocalPosition(p);
        },
        to, duration);
}

TweenPtr MoveLocalY(Node* node, float to, float duration) {
    return MakeNode<float>(
        "MoveLocalY", node, [](Node& n) { return n.LocalPosition().y; },
        [](Node& n, float v) {
            Vec3 p = n.LocalPosition();
            p.y = v;
            n.SetLocalPosition(p);
        },
        to, duration);
}

TweenPtr MoveLocalZ(Node* node, float to, float duration) {
    return MakeNode<float>(
        "MoveLocalZ", node, [](Node& n) { return n.LocalPosition().z; },
        [](Node& n, float v) {
            Vec3 p = n.LocalPosition();
            p.z = v;
            n.SetLocalPosition(p);
        },
        to, duration);
}

TweenPtr MoveWorldX(Node* node, float to, float duration) {
    return MakeNode<float>(
        "MoveWorldX", node, [](Node& n) { return n.WorldPosition().x; },
        [](Node& n, float v) {
            // World y and z are read back each step too, so movement on those axes from elsewhere
            // is kept.
            Vec3 p = n.WorldPosition();
            p.x = v;
            n.SetWorldPosition(p);
        },
        to, duration);
}

TweenPtr ScaleLocal(Node* node, Vec3 to, float duration) {
    return MakeNode<Vec3>(
        "ScaleLocal", node, [](Node& n) { return n.LocalScale(); }, [](Node& n, Vec3 v) { n.SetLocalScale(v); }, to,
        duration);
}

// The angle is handed on as a plain float; nothing here wraps it or picks the shorter way round.
TweenPtr RotateZ(Node* node, float toDegrees, float duration) {
    return MakeNode<float>(
        "RotateZ", node, [](Node& n) { return n.LocalRotation(); }, [](Node& n, float v) { n.SetLocalRotation(v); },
        toDegrees, duration);
}

// A null target puts the tween on the main host's manager and leaves it without an object whose
// destruction would end it.
TweenPtr ToFloat(const Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration) {
    return Make<float>("ToFloat", target, std::move(get), std::move(set), to, duration);
}

TweenPtr ToInt(const Object* target, std::function<int32_t()> get, std::function<void(int32_t)> set, int32_t to,
               float duration) {
    return Make<int32_t>("ToInt", target, std::move(get), std::move(set), to, duration);
}

TweenPtr ToVec3(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                float duration) {
    return Make<Vec3>("ToVec3", target, std::move(get), std::move(set), to, duration);
}

TweenPtr ToColor(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                 float duration) {
    return Make<Color>("ToColor", target, std::move(get), std::move(set), to, duration);
}

}  // namespace engine
