/*
 * Holds one process-wide match; Set releases the previous one, so a pointer from Current should
 * not be kept across it.
 */
#include "match/online/RemoteMatch.hpp"

namespace match {
namespace {

std::shared_ptr<RemoteMatch>& Slot() {
    static std::shared_ptr<RemoteMatch> current;
    return current;
}

}  // namespace

void RemoteMatch::Set(std::shared_ptr<RemoteMatch> match) {
    Slot() = std::move(match);
}

RemoteMatch* RemoteMatch::Current() {
    return Slot().get();
}

}  // namespace match
