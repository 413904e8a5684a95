// Online play's latency on loopback: two desktop clients (OnlineLink on Beast's WebSocket client) in one room of
// a ludo-server started here on 127.0.0.1. Each iteration is one intent of the player whose turn it is: the time
// from its `roll` or `move` handed to the link to the outcome reaching the OTHER client's link, which is where
// that client's board starts to move. Intents are paced at 70 ms a connection (the server allows 20 a second);
// the wait is not timed. Reported: the median and p99 of moves and of rolls, in microseconds.
#include <algorithm>
#include <chrono>
#include <thread>

#include <benchmark/benchmark.h>

#include "ServerProcess.hpp"
#include "core/services/OnlineLink.hpp"
#include "net/ClientTextSocket.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Table {
    std::unique_ptr<core::OnlineLink> seat[2];
    int64_t lastActMs[2] = {-1000, -1000};
    Clock::time_point start = Clock::now();

    int64_t Now() const { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(); }
    std::string heard;  // the last sentence a client was given, for a run that fails
    void PumpBoth() {
        for (auto& s : seat) {
            s->Pump(Now());
            for (const auto& e : s->TakeEvents())
                if (!e.sentence.empty() && e.kind == online::ClientEvent::Kind::Error) heard = e.sentence;
        }
    }
    // Pumps until `done` or 10 s pass; false on the time-out.
    template <typename F>
    bool Until(F done) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            PumpBoth();
        }
        return true;
    }
    bool Open(const std::string& url) {
        for (auto& s : seat) {
            s = std::make_unique<core::OnlineLink>(core::OnlineLink::Options{},
                                                   std::make_unique<net::ClientTextSocket>());
            s->SetServer(url);
        }
        online::CreateRoom setup;
        setup.seats = {{0, false, ""}, {2, false, ""}};
        setup.turnSeconds = 60;
        setup.name = "Ann";
        seat[0]->Create(setup);
        if (!Until([&] { return !seat[0]->Client().Code().empty(); })) return false;
        seat[1]->Join({seat[0]->Client().Code(), "Bob", std::nullopt});
        if (!Until([&] { return seat[1]->Client().MyColor().has_value(); })) return false;
        seat[0]->Send(online::StartMatch{});
        return Until([&] {
            const auto& r = seat[1]->Client().Room();
            return r && r->phase == "playing";
        });
    }
};

void BM_IntentToOtherClient(benchmark::State& state) {
    net::test::ServerProcess server(LUDO_SERVER_BINARY);
    std::string error;
    if (!server.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Table table;
    if (!table.Open(server.Url())) {
        state.SkipWithError("the room could not be made and started");
        return;
    }
    std::vector<double> moves, rolls;
    for (auto _ : state) {
        const auto& room = table.seat[0]->Client().Room();
        if (!room || room->phase != "playing" || room->match.winner) {
            if (!table.Open(server.Url())) {
                state.SkipWithError("a new room could not be made");
                break;
            }
        }
        const auto& r = *table.seat[0]->Client().Room();
        const int actor = r.match.color == *table.seat[0]->Client().MyColor() ? 0 : 1;
        const int other = 1 - actor;
        // The pace a person could keep at most: the server refuses more than 20 messages a second.
        while (table.Now() - table.lastActMs[actor] < 70) table.PumpBoth();
        const auto& mine = *table.seat[actor]->Client().Room();
        const bool roll = mine.match.pips == 0;
        const uint64_t seq = table.seat[other]->Client().LastSeq();
        const auto sent = Clock::now();
        if (roll)
            table.seat[actor]->Send(online::RollDie{});
        else
            table.seat[actor]->Send(online::MovePiece{mine.match.moves.empty() ? 0 : mine.match.moves.front()});
        table.lastActMs[actor] = table.Now();
        if (!table.Until([&] { return table.seat[other]->Client().LastSeq() > seq; })) {
            const std::string why = "no outcome within 10 s; last heard: " + table.heard;
            state.SkipWithError(why.c_str());
            break;
        }
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
        (roll ? rolls : moves).push_back(us);
        state.SetIterationTime(us / 1e6);
        // Both clients hold the outcome before the next intent.
        table.Until([&] { return table.seat[actor]->Client().LastSeq() == table.seat[other]->Client().LastSeq(); });
    }
    const auto pct = [](std::vector<double> v, double p) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
    };
    state.counters["move_p50_us"] = pct(moves, 0.5);
    state.counters["move_p99_us"] = pct(moves, 0.99);
    state.counters["roll_p50_us"] = pct(rolls, 0.5);
    state.counters["roll_p99_us"] = pct(rolls, 0.99);
    state.counters["moves"] = static_cast<double>(moves.size());
    state.counters["rolls"] = static_cast<double>(rolls.size());
}
BENCHMARK(BM_IntentToOtherClient)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
