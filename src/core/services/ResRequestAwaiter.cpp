/*
 * Passes a load request's completion to the continuation waiting in a shared slot.
 */
#include "core/services/ResRequestAwaiter.hpp"

namespace core {

ResRequestAwaiter::ResRequestAwaiter(std::shared_ptr<engine::LoadRequest> r)
    : request(std::move(r)), slot_(std::make_shared<Slot>()) {
    if (!request) return;
    std::weak_ptr<Slot> weak = slot_;
    request->OnCompleted([weak] {
        auto slot = weak.lock();
        if (!slot || !slot->continuation) return;
        // Emptied before the call, since resuming may destroy the awaiter or set a new
        // continuation; the local pointer keeps the slot alive.
        auto next = std::move(slot->continuation);
        slot->continuation = nullptr;
        next();
    });
}

void ResRequestAwaiter::OnCompleted(std::function<void()> continuation) { slot_->continuation = std::move(continuation); }

}  // namespace core
