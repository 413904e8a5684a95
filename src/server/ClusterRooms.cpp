#include "server/ClusterRooms.hpp"

#include <algorithm>

#include "cluster/ClusterKeys.hpp"

namespace server {

using cluster::AppendResult;
using cluster::LeaseTake;

ClusterRooms::ClusterRooms(Options options, const Clock& clock, cluster::LogSink log)
    : options_(std::move(options)),
      clock_(clock),
      log_(std::move(log)),
      redis_(options_.url, clock_, log_),
      leases_(redis_, clock_, options_.nodeId, log_, options_.leaseMs),
      stream_(redis_),
      codes_(redis_),
      seats_(redis_),
      records_(redis_, options_.recordTtlSeconds),
      nodes_(redis_, std::max(options_.leaseMs, 3000) * 2) {}

ClusterRooms::~ClusterRooms() = default;

bool ClusterRooms::Take(const std::string& code, uint64_t seq) {
    if (leases_.Take(code).result != LeaseTake::Result::Taken) return false;
    held_[code] = Held{seq, leases_.EpochOf(code).value_or(0), false};
    return true;
}

ClusterRooms::Claim ClusterRooms::ClaimRoom(const std::string& code) {
    switch (codes_.Take(code, options_.nodeId)) {
        case cluster::RoomCodes::Claim::InUse:
            return Claim::InUse;
        case cluster::RoomCodes::Claim::Unavailable:
            return Claim::Unavailable;
        case cluster::RoomCodes::Claim::Claimed:
            break;
    }
    // A fresh code has no lease: only the store being away can refuse it now.
    return Take(code, 0) ? Claim::Claimed : Claim::Unavailable;
}

bool ClusterRooms::Reconcile(const std::string& code, Held& h) {
    if (!h.inDoubt) return true;
    auto cut = stream_.Truncate(code, leases_.FenceOf(code), h.seq);
    if (!cut) return false;
    h.inDoubt = false;
    return true;
}

bool ClusterRooms::Append(std::string_view codeView, const RoomEntry& entry) {
    const std::string code(codeView);
    auto it = held_.find(code);
    if (it == held_.end() || !leases_.Holds(code)) return false;
    Held& h = it->second;
    if (!Reconcile(code, h)) return false;
    auto result = stream_.Append({{code, leases_.FenceOf(code), h.seq + 1, {RoomEntry::Encode(code, entry)}}});
    switch (result[0].result) {
        case AppendResult::Result::Written:
            h.seq = result[0].lastSeq;
            // The seats' hashes beside the stream, so a node can check a token without rebuilding the room.
            if (entry.kind == RoomEntry::Kind::Seat || entry.kind == RoomEntry::Kind::Free)
                (void)seats_.StoreHash(code, entry.seat, entry.kind == RoomEntry::Kind::Seat ? entry.tokenHash : "");
            return true;
        case AppendResult::Result::Unavailable:
        case AppendResult::Result::NotReplicated:
            h.inDoubt = true;
            return false;
        default:
            // Another lease, a gap or another entry under the number: the room is no longer this node's to play.
            if (log_) log_("room " + code + " given up: its stream refused entry " + std::to_string(h.seq + 1));
            lost_.push_back(code);
            return false;
    }
}

ClusterRooms::Place ClusterRooms::Locate(const std::string& code) {
    Place place;
    auto record = records_.Fetch(code);
    if (!record) return place;
    if (!record->empty()) {
        place.kind = Place::Kind::Finished;
        return place;
    }
    auto known = codes_.Known(code);
    if (!known) return place;
    if (!*known) {
        place.kind = Place::Kind::Unknown;
        return place;
    }
    LeaseTake take = leases_.Take(code);
    if (take.result == LeaseTake::Result::Unavailable) return place;
    if (take.result == LeaseTake::Result::Held) {
        auto url = nodes_.UrlOf(take.owner);
        // An owner that stopped announcing is gone: its lease runs out within seconds, and the client tries again.
        if (url) {
            place.kind = Place::Kind::Elsewhere;
            place.url = *url;
        }
        return place;
    }
    auto entries = stream_.Read(code);
    if (!entries) {
        leases_.Release(code);
        return place;
    }
    for (const auto& e : *entries) {
        auto line = RoomEntry::Decode(e.payload);
        if (!line || line->code != code) {
            if (log_) log_("room " + code + " not taken over: entry " + std::to_string(e.seq) + " is damaged");
            leases_.Release(code);
            place.kind = Place::Kind::Unknown;
            return place;
        }
        place.entries.push_back(std::move(line->entry));
    }
    if (place.entries.empty()) {
        leases_.Release(code);
        place.kind = Place::Kind::Unknown;
        return place;
    }
    held_[code] = Held{entries->back().seq, leases_.EpochOf(code).value_or(0), false};
    place.kind = Place::Kind::Here;
    return place;
}

void ClusterRooms::Finished(const std::string& code, const std::string& recordText) {
    const std::string fence = leases_.FenceOf(code);
    if (!fence.empty() && records_.Keep(code, fence, recordText) == cluster::FinishedRecords::Kept::Kept)
        leases_.Forget(code);  // deleted with the record
    else
        leases_.Release(code);
    held_.erase(code);
}

void ClusterRooms::Let(const std::string& code) {
    leases_.Release(code);
    held_.erase(code);
}

std::vector<std::string> ClusterRooms::Tick(size_t rooms, size_t connections) {
    std::vector<std::string> gone;
    gone.swap(lost_);
    for (const std::string& code : leases_.Tick()) {
        // Lapsed while the store was away: kept, to be taken again on resuming. Lost to another node: gone.
        auto it = held_.find(code);
        if (it != held_.end() && redis_.Up()) {
            gone.push_back(code);
            held_.erase(it);
        }
    }
    for (const std::string& code : gone) held_.erase(code);
    const int64_t now = clock_.NowMs();
    if (now >= announceAtMs_ && redis_.Up()) {
        announceAtMs_ = now + std::max(options_.leaseMs / 3, 1000);
        (void)nodes_.Announce(
            {options_.nodeId, options_.publicUrl, static_cast<long long>(rooms), static_cast<long long>(connections)});
    }
    return gone;
}

bool ClusterRooms::Resume(const std::string& code) {
    auto it = held_.find(code);
    if (it == held_.end()) return false;
    Held& h = it->second;
    if (!leases_.Holds(code)) {
        const uint64_t before = h.epoch;
        if (leases_.Take(code).result != LeaseTake::Result::Taken) {
            held_.erase(it);
            return false;
        }
        h.epoch = leases_.EpochOf(code).value_or(0);
        // Any other owner in between would have moved the epoch on: then the stream may hold its moves.
        if (h.epoch != before + 1) {
            if (log_) log_("room " + code + " was played elsewhere meanwhile: given up here");
            Let(code);
            return false;
        }
        h.inDoubt = true;  // whatever the store holds past our last entry was never acknowledged
    }
    return Reconcile(code, h);
}

void ClusterRooms::Leave() {
    std::vector<std::string> codes;
    for (const auto& [code, h] : held_) codes.push_back(code);
    for (const auto& code : codes) Let(code);
    (void)nodes_.Leave(options_.nodeId);
}

}  // namespace server
