#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/services/EventCenter.hpp"
#include "core/utils/StringUtils.hpp"

namespace {

struct Receiver : engine::Object {
    int hits = 0;
    void Hit(const engine::Args&) { ++hits; }
};

// One dispatch to `n` targets with one listener each: the snapshot is taken on every dispatch.
void BM_Dispatch(benchmark::State& state) {
    core::EventCenter::Clear();
    std::vector<std::unique_ptr<Receiver>> receivers;
    for (int i = 0; i < state.range(0); ++i) {
        receivers.push_back(std::make_unique<Receiver>());
        core::EventCenter::AddListener("Bench", core::EventHandler::Of<&Receiver::Hit>(receivers.back().get()),
                                       receivers.back().get());
    }
    const engine::Args args{int32_t{5000}, int32_t{5100}};
    for (auto _ : state) core::EventCenter::Dispatch("Bench", args);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    core::EventCenter::Clear();
}
BENCHMARK(BM_Dispatch)->Arg(1)->Arg(10)->Arg(100);

// Subscribing and unsubscribing one component's handler, as enabling and disabling a view does.
void BM_AddRemove(benchmark::State& state) {
    core::EventCenter::Clear();
    Receiver r;
    for (auto _ : state) {
        core::EventCenter::AddListener("Bench", core::EventHandler::Of<&Receiver::Hit>(&r), &r);
        core::EventCenter::RemoveListener("Bench", core::EventHandler::Of<&Receiver::Hit>(&r), &r);
    }
    core::EventCenter::Clear();
}
BENCHMARK(BM_AddRemove);

// The colour read back from a piece's node name.
void BM_LettersOnly(benchmark::State& state) {
    const std::string name = "Yellow3";
    for (auto _ : state) benchmark::DoNotOptimize(core::StringUtils::LettersOnly(name));
}
BENCHMARK(BM_LettersOnly);

}  // namespace
