#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "core/utils/Random.hpp"

namespace core {

class RandomPick {
public:
    // A uniformly chosen element, drawn by a freshly seeded generator; T{} for an absent or empty list.
    template <class T>
    static T PickRandom(const std::vector<T>* list) {
        if (!list || list->empty()) return T{};
        std::mt19937_64 gen(Random::FreshSeed());
        std::uniform_int_distribution<size_t> d(0, list->size() - 1);
        return (*list)[d(gen)];
    }
    template <class T>
    static T PickRandom(const std::vector<T>& list) {
        return PickRandom(&list);
    }
};

}  // namespace core
