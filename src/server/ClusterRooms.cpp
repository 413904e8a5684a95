/*
 * Keeps this node's rooms in the shared store, under leases. Append only queues entries in held_;
 * Flush writes them to each room's stream, then the seat hashes, then any finished records waiting
 * in records_to_keep_. A room enters held_ through ClaimRoom or Locate, both after taking its
 * lease, and leaves it when finished, let go or lost. pending_ must equal the total of all queues,
 * so a queue is dropped through Forget.
 */
#include "server/ClusterRooms.hpp"

#include <algorithm>

#include "cluster/ClusterKeys.hpp"

namespace server {

using cluster::AppendResult;
using cluster::LeaseTake;

// Later members read options_, as the parameter has been moved from. Members are initialised in
// the order the class declares them, so redis_ must stay declared ahead of those built on it.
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

// seq is the last number already in the stream; the first flush writes from seq + 1.
bool ClusterRooms::Take(const std::string& code, uint64_t seq) {
    if (leases_.Take(code).result != LeaseTake::Result::Taken) return false;
    held_[code] = Held{seq, leases_.EpochOf(code).value_or(0), {}, {}};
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

// False means the entry was not queued, because the room is not held or its lease has lapsed. True
// promises only that it waits for Flush.
bool ClusterRooms::Append(std::string_view codeView, const RoomEntry& entry) {
    const std::string code(codeView);
    auto it = held_.find(code);
    if (it == held_.end() || !leases_.Holds(code)) return false;
    Held& h = it->second;
    h.queued.push_back(RoomEntry::Encode(code, entry));
    ++pending_;
    if (entry.kind == RoomEntry::Kind::Seat || entry.kind == RoomEntry::Kind::Free)
        h.seats.push_back({entry.seat, entry.kind == RoomEntry::Kind::Seat ? entry.tokenHash : ""});
    return true;
}

// Drops only local state, unsent entries included; the lease is the caller's to release or forget.
void ClusterRooms::Forget(const std::string& code) {
    auto it = held_.find(code);
    if (it == held_.end()) return;
    pending_ -= it->second.queued.size();
    held_.erase(it);
}

// Sends one batch for all rooms with queued entries and matches the results to it by index. A room
// at seq 7 sends from number 8.
ClusterRooms::Flushed ClusterRooms::Flush() {
    Flushed out;
    std::vector<cluster::StreamAppend> batch;
    for (auto& [code, h] : held_) {
        if (h.queued.empty()) continue;
        // A lease that lapsed while the store was away is taken again on resuming; until then its room waits.
        if (!leases_.Holds(code)) {
            out.written = false;
            continue;
        }
        batch.push_back({code, leases_.FenceOf(code), h.seq + 1, h.queued});
    }
    auto results = stream_.Append(batch);
    std::vector<cluster::SeatTokens::SeatHash> seats;
    for (size_t i = 0; i < batch.size(); ++i) {
        const std::string& code = batch[i].code;
        Held& h = held_[code];
        switch (results[i].result) {
            case AppendResult::Result::Written:
                h.seq = results[i].lastSeq;
                pending_ -= h.queued.size();
                h.queued.clear();
                // Hashes are collected only once their entries are written, so a refused entry
                // leaves no hash behind.
                for (const SeatHash& seat : h.seats) seats.push_back({code, seat.seat, seat.hash});
                h.seats.clear();
                break;
            // The queue and seq stay as they are, so the next flush sends the same entries under
            // the same numbers.
            case AppendResult::Result::Unavailable:
            case AppendResult::Result::NotReplicated:
                out.written = false;
                break;
            default:
                // Another lease, a gap or another entry under a number: the room is no longer this node's.
                if (log_)
                    log_("room " + code + " given up: its stream refused entries from " + std::to_string(h.seq + 1));
                out.lost.push_back(code);
                Forget(code);
                records_to_keep_.erase(code);
                leases_.Forget(code);
                break;
        }
    }
    // The seats' hashes beside the streams, so a node can check a token without rebuilding the room.
    (void)seats_.StoreHashes(seats);
    // Runs after the queues have drained, since a record waits while its room still has entries to
    // write.
    KeepRecords();
    return out;
}

// Tries each waiting record. It stays for a later call while its room has queued entries or the
// store is unavailable; any other result ends the room here. An empty fence means no lease to
// write under, so it is treated as Fenced without asking the store.
void ClusterRooms::KeepRecords() {
    for (auto it = records_to_keep_.begin(); it != records_to_keep_.end();) {
        const std::string& code = it->first;
        auto h = held_.find(code);
        if (h != held_.end() && !h->second.queued.empty()) {
            ++it;
            continue;
        }
        const std::string fence = leases_.FenceOf(code);
        auto kept = fence.empty() ? cluster::FinishedRecords::Kept::Fenced : records_.Keep(code, fence, it->second);
        if (kept == cluster::FinishedRecords::Kept::Unavailable) {
            ++it;
            continue;
        }
        if (kept == cluster::FinishedRecords::Kept::Kept)
            leases_.Forget(code);  // deleted with the record
        else
            leases_.Release(code);
        // Must come before the erase: code refers to the key inside the erased element.
        Forget(code);
        it = records_to_keep_.erase(it);
    }
}

// Finds where a room is, taking it over if nobody holds it. Finished records are checked first,
// then whether the code is known, then the lease. A failed store call returns the place with its
// default kind, which keeps "could not tell" apart from Unknown.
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
    // The lease is taken before the stream is read, so that the entries are read as the owner.
    // Every failure after this point must release it.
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
        // One undecodable entry, or one naming another room, rejects the whole takeover rather
        // than rebuilding from part of the moves.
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
    // Numbering goes on from the stream's last entry: after 12, the next flush starts at 13.
    held_[code] = Held{entries->back().seq, leases_.EpochOf(code).value_or(0), {}, {}};
    place.kind = Place::Kind::Here;
    return place;
}

// Tries at once; with entries still queued, the record waits for the Flush that writes them.
void ClusterRooms::Finished(const std::string& code, const std::string& recordText) {
    records_to_keep_[code] = recordText;
    KeepRecords();
}

// Unsent entries and a waiting record are dropped, so flush first if they matter.
void ClusterRooms::Let(const std::string& code) {
    leases_.Release(code);
    Forget(code);
    records_to_keep_.erase(code);
}

// Returns the rooms lost to other nodes, already forgotten here, so the caller only has to drop
// its own copies.
std::vector<std::string> ClusterRooms::Tick(size_t rooms, size_t connections) {
    std::vector<std::string> gone;
    for (const std::string& code : leases_.Tick()) {
        // Lapsed while the store was away: kept, to be taken again on resuming. Lost to another node: gone.
        if (held_.count(code) && redis_.Up()) gone.push_back(code);
    }
    for (const std::string& code : gone) {
        Forget(code);
        records_to_keep_.erase(code);
    }
    const int64_t now = clock_.NowMs();
    if (now >= announceAtMs_ && redis_.Up()) {
        // With a lease of 9000 ms the node announces every 3000 ms; below 3000 the floor of 1000
        // applies. The time is set before the call, so a failed announcement waits a full period
        // too.
        announceAtMs_ = now + std::max(options_.leaseMs / 3, 1000);
        (void)nodes_.Announce(
            {options_.nodeId, options_.publicUrl, static_cast<long long>(rooms), static_cast<long long>(connections)});
    }
    return gone;
}

// Settles whether a held room may go on after the store was away. A lease still held needs nothing
// more.
bool ClusterRooms::Resume(const std::string& code) {
    auto it = held_.find(code);
    if (it == held_.end()) return false;
    Held& h = it->second;
    if (!leases_.Holds(code)) {
        const uint64_t before = h.epoch;
        if (leases_.Take(code).result != LeaseTake::Result::Taken) {
            Forget(code);
            return false;
        }
        h.epoch = leases_.EpochOf(code).value_or(0);
        // Any other owner in between would have moved the epoch on: then the stream may hold its moves.
        if (h.epoch != before + 1) {
            if (log_) log_("room " + code + " was played elsewhere meanwhile: given up here");
            // Let rather than Forget, because the lease was just taken and must be given back.
            Let(code);
            return false;
        }
    }
    // What is still queued goes with the next flush: a batch whose reply was lost is written once all the same.
    return true;
}

// Flushes first, because Let drops whatever is still queued.
void ClusterRooms::Leave() {
    (void)Flush();
    // The codes are copied because Let erases from held_, which would break a loop running over
    // it.
    std::vector<std::string> codes;
    for (const auto& [code, h] : held_) codes.push_back(code);
    for (const auto& code : codes) Let(code);
    (void)nodes_.Leave(options_.nodeId);
}

}  // namespace server
