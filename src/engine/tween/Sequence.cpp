/*
 * Records items as a plain list while the sequence is being built, then plays them by visiting
 * instants in time order. Layout turns the list into times, and Lock freezes them at the first
 * step after the delay; from then on nothing can be added. AdvanceTo maps elapsed time to a pass
 * and a position, and Sweep moves there through ProcessAt, DriveRunning and DriveItem, which steps
 * members on the sequence's clock. A Step other than Running unwinds this chain at once, because a
 * callback may have ended the sequence or a target may be gone.
 */
#include "engine/tween/Sequence.hpp"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/tween/TweenTime.hpp"

namespace engine {
namespace {
double Seconds(float s) {
    return s > 0 ? static_cast<double>(s) : 0.0;
}  // also turns NaN into 0
}  // namespace

Sequence::Sequence(Token) : Tween(0) {
    ease_ = Ease::Linear;
}

// With a null target ManagerFor picks the main host, whatever scenes the members belong to.
// Without a manager the sequence can still be built.
std::shared_ptr<Sequence> MakeSequence() {
    auto s = std::make_shared<Sequence>(Sequence::Token{});
    if (TweenManager* manager = ManagerFor(nullptr))
        manager->Add(s);
    else
        Log::Error("Tween: nothing runs the sequence");
    return s;
}

std::shared_ptr<Sequence> Sequence::Self() {
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

// ---- building

bool Sequence::CanAdd() const {
    if (ended_) {
        Log::Error("Tween: cannot add to a sequence that has ended");
        return false;
    }
    // An outer sequence that has begun has already fixed its layout using this one's length, so a
    // begun ancestor is enough to refuse.
    for (const Sequence* s = this; s;) {
        if (s->begun_) {
            Log::Error("Tween: cannot add to a sequence that has started");
            return false;
        }
        auto parent = s->parent_.lock();
        s = parent.get();
    }
    return true;
}

std::shared_ptr<Sequence> Sequence::AddMember(Kind kind, double arg, TweenPtr tween) {
    if (!tween) {
        Log::Error("Tween: cannot add a missing tween to a sequence");
        return Self();
    }
    if (!CanAdd()) return Self();
    if (tween->member_ || tween->ranAlone_ || tween->ended_) {
        Log::Error("Tween: a tween that has run or belongs to a sequence cannot join another sequence");
        return Self();
    }
    // Climbs to the outermost sequence. If B sits in A, appending A to B meets A on the second
    // turn; letting it in would make Layout recurse without end.
    for (std::shared_ptr<Sequence> s = Self(); s; s = s->parent_.lock()) {
        if (s.get() == tween.get()) {
            Log::Error("Tween: a sequence cannot contain itself or one that contains it");
            return Self();
        }
    }
    // Layout multiplies by loops_, so -1 would give the member a negative length.
    if (tween->loops_ < 0) {
        Log::Warning("Tween: an endless tween plays one loop inside a sequence");
        tween->loops_ = 1;
    }
    tween->member_ = true;
    tween->parent_ = Self();
    items_.push_back({kind, std::move(tween), nullptr, arg});
    return Self();
}

std::shared_ptr<Sequence> Sequence::Append(TweenPtr tween) {
    return AddMember(Kind::Append, 0, std::move(tween));
}
std::shared_ptr<Sequence> Sequence::Join(TweenPtr tween) {
    return AddMember(Kind::Join, 0, std::move(tween));
}
std::shared_ptr<Sequence> Sequence::Insert(float atTime, TweenPtr tween) {
    return AddMember(Kind::Insert, Seconds(atTime), std::move(tween));
}

// An interval counts as the previous item for Join: after a 2 s tween and AppendInterval(1), a
// joined tween starts at 2.
std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    if (CanAdd()) items_.push_back({Kind::Interval, nullptr, nullptr, Seconds(seconds)});
    return Self();
}

std::shared_ptr<Sequence> Sequence::AppendCallback(std::function<void()> fn) {
    if (CanAdd()) items_.push_back({Kind::AppendCallback, nullptr, std::move(fn), 0});
    return Self();
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (CanAdd()) items_.push_back({Kind::InsertCallback, nullptr, std::move(fn), Seconds(atTime)});
    return Self();
}

std::shared_ptr<Sequence> Sequence::SetEase(Ease ease) {
    Tween::SetEase(ease);
    return Self();
}
std::shared_ptr<Sequence> Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return Self();
}
std::shared_ptr<Sequence> Sequence::SetLoops(int count, LoopType type) {
    Tween::SetLoops(count, type);
    return Self();
}
std::shared_ptr<Sequence> Sequence::SetId(std::string id) {
    Tween::SetId(std::move(id));
    return Self();
}
std::shared_ptr<Sequence> Sequence::SetTarget(const Object* target) {
    Tween::SetTarget(target);
    return Self();
}
std::shared_ptr<Sequence> Sequence::OnComplete(std::function<void()> fn) {
    Tween::OnComplete(std::move(fn));
    return Self();
}
std::shared_ptr<Sequence> Sequence::OnKill(std::function<void()> fn) {
    Tween::OnKill(std::move(fn));
    return Self();
}
std::shared_ptr<Sequence> Sequence::OnUpdate(std::function<void()> fn) {
    Tween::OnUpdate(std::move(fn));
    return Self();
}

// ---- layout

double Sequence::Layout() const {
    // Replayed from the items so that a member's settings made after it was added still count.
    double end = 0, previous = 0;
    // `end` is the furthest end so far, `previous` the place of the last item. Appending a 2 s
    // tween with a 0.5 s delay gives at 0, start 0.5, end 2.5. Joining a 1 s tween gives at 0, end
    // 1, and the next append still goes to 2.5. An insert moves `end` only if it reaches past it.
    for (const Item& it : items_) {
        double length = 0;
        if (it.tween) length = it.tween->delay_ + static_cast<double>(it.tween->loops_) * it.tween->LoopLength();
        switch (it.kind) {
            case Kind::Append:
                it.at = end;
                break;
            case Kind::Join:
                it.at = previous;
                break;
            case Kind::Insert:
            case Kind::InsertCallback:
                it.at = it.arg;
                break;
            case Kind::Interval:
            case Kind::AppendCallback:
                it.at = end;
                break;
        }
        previous = it.at;
        it.start = it.tween ? it.at + it.tween->delay_ : it.at;
        it.end = it.at + (it.kind == Kind::Interval ? it.arg : length);
        end = std::max(end, it.end);
    }
    return end;
}

double Sequence::LoopLength() const {
    // Before the start each call lays the items out again; once locked, changed member settings no
    // longer move the timeline.
    return locked_ ? length_ : Layout();
}

void Sequence::Lock() {
    length_ = Layout();
    locked_ = true;
    times_.clear();
    // Members at 0 to 2 and 2 to 3 give 0, 2, 2, 3, which sorting and unique reduce to 0, 2, 3. An
    // interval only adds length, so it has no instant.
    for (const Item& it : items_) {
        if (it.kind == Kind::Interval) continue;
        times_.push_back(it.start);
        if (it.tween) times_.push_back(it.end);
    }
    std::sort(times_.begin(), times_.end());
    times_.erase(std::unique(times_.begin(), times_.end()), times_.end());
}

bool Sequence::InFinalPass() const {
    // Members may end for good only when no enclosing sequence will replay them, so an endless one
    // at any level gives false.
    if (loops_ < 0 || pass_ != loops_ - 1) return false;
    auto parent = parent_.lock();
    return !parent || parent->InFinalPass();
}

// ---- playing

Tween::Step Sequence::AdvanceTo(double elapsed) {
    if (ended_) return Step::Ended;
    if (!begun_ && elapsed + TimeEpsilon < delay_) return Step::Running;
    if (!TargetAlive()) return Step::TargetLost;
    if (!begun_) {
        begun_ = true;
        Lock();
        // Because pos_ becomes 0 here, a first step exactly at the start plays its instants but
        // runs no OnUpdate.
        pos_ = 0;
    }
    double p = elapsed > delay_ ? elapsed - delay_ : 0.0;
    bool finish = false;
    if (loops_ >= 0 && p + TimeEpsilon >= static_cast<double>(loops_) * length_) {
        p = static_cast<double>(loops_) * length_;
        finish = true;
    }
    int64_t targetPass;
    double targetPos;
    // With three passes of 2 s, p = 5 is pass 2 at 1.0. At p = 6 the division would give pass 3,
    // which does not exist, so finishing uses pass 2 at its full length.
    if (length_ > 0) {
        targetPass = finish ? loops_ - 1 : static_cast<int64_t>(std::floor(p / length_));
        targetPos = finish ? length_ : p - static_cast<double>(targetPass) * length_;
    } else {  // an empty timeline: one pass per update when endless
        // A passPos_ of -1 means the current pass is still unplayed, so the first update stays on
        // it. A finite count plays all its passes in this one update.
        targetPass = finish ? loops_ - 1 : (passPos_ >= 0 ? pass_ + 1 : pass_);
        targetPos = 0;
    }
    // Long frames run through every pass they cover, callbacks included.
    while (pass_ < targetPass) {
        if (const Step s = Sweep(length_); s != Step::Running) return s;
        StartNextPass();
    }
    if (const Step s = Sweep(targetPos); s != Step::Running) return s;
    const bool moved = p != pos_;
    pos_ = p;
    if (moved && onUpdate_) {
        auto fn = onUpdate_;
        fn();
        if (ended_) return Step::Ended;
    }
    if (finish && !atEnd_) {
        atEnd_ = true;
        return Step::Finished;
    }
    return Step::Running;
}

void Sequence::StartNextPass() {
    ++pass_;
    nextTime_ = 0;
    passPos_ = -1;
    // Last member first, so a value that several members animate ends at the first one's start.
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].tween) items_[i].tween->Rewind();
}

void Sequence::Rewind() {
    // Cleared even for a sequence that has not begun, since DriveItem skips a member with atEnd_
    // set. The locked layout is kept for the replay.
    atEnd_ = false;
    complete_ = false;
    if (!begun_ || ended_) return;
    pass_ = 0;
    nextTime_ = 0;
    passPos_ = -1;
    pos_ = 0;
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].tween) items_[i].tween->Rewind();
}

Tween::Step Sequence::Sweep(double to) {
    const bool finalPass = InFinalPass();
    // With instants 0, 1 and 3, going from 0.5 to 2 processes 1 and then drives the running
    // members on to 2.
    while (nextTime_ < times_.size() && times_[nextTime_] <= to + TimeEpsilon) {
        const double t = times_[nextTime_++];
        if (const Step s = ProcessAt(t, finalPass); s != Step::Running) return s;
        passPos_ = t;
    }
    // Never behind an instant already played (it may lie up to the slack past `to`).
    const double at = std::max(to, passPos_);
    if (at > passPos_) {
        if (const Step s = DriveRunning(at, finalPass); s != Step::Running) return s;
        passPos_ = at;
    }
    return Step::Running;
}

Tween::Step Sequence::ProcessAt(double t, bool finalPass) {
    // What is under way reaches t first, so ends come before starts at the same instant.
    if (const Step s = DriveRunning(t, finalPass); s != Step::Running) return s;
    // times_ holds copies of these same doubles, so == is exact. DriveRunning took members with
    // start < t, so one that begins here is driven once, even if it has no length.
    for (Item& it : items_) {
        if (it.tween) {
            if (it.start == t)
                if (const Step s = DriveItem(it, t, finalPass); s != Step::Running) return s;
        } else if (it.kind != Kind::Interval && it.at == t) {
            if (it.callback) {
                auto fn = it.callback;  // kept for the next pass
                fn();
            }
            if (ended_) return Step::Ended;
        }
    }
    return Step::Running;
}

Tween::Step Sequence::DriveRunning(double t, bool finalPass) {
    for (Item& it : items_)
        if (it.tween && it.start < t)
            if (const Step s = DriveItem(it, t, finalPass); s != Step::Running) return s;
    return Step::Running;
}

Tween::Step Sequence::DriveItem(Item& it, double t, bool finalPass) {
    Tween& m = *it.tween;
    if (m.ended_ || m.atEnd_) return Step::Running;
    // The member's clock includes its delay: placed at 2 with a 0.5 s delay, it is first driven at
    // t = 2.5 and gets 0.5.
    const Step s = m.Drive(t - it.at);
    if (ended_) return Step::Ended;
    if (s == Step::TargetLost) return s;
    // An ended member cannot be rewound, so passes before the final one run OnComplete without
    // ending it.
    if (s == Step::Finished) m.ReachEnd(finalPass);
    return ended_ ? Step::Ended : Step::Running;
}

// ---- ending

void Sequence::EndMembers() {
    for (Item& it : items_)
        if (it.tween && !it.tween->ended_) it.tween->End();
}

void Sequence::ReleaseCallbacks() {
    // The items themselves stay, since a loop over items_ may still be on the stack when a
    // callback ends the sequence.
    for (Item& it : items_) it.callback = nullptr;
}

}  // namespace engine
