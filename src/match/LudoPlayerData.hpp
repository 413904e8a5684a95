#pragma once

#include <array>
#include <cstddef>

#include "engine/scene/Object.hpp"
#include "match/GameData.hpp"

namespace match {

class Piece;

// One seat: its colour and its four pieces, indexed by their pieceIndex.
struct LudoPlayerData {
    ColorEnum color = ColorEnum::Yellow;
    std::array<engine::Ref<Piece>, 4> pieces{};
};

// A seat's pieces that are still there, in pieceIndex order. Asked for every frame: no allocation.
class SeatPieceList {
public:
    void Add(Piece* p) { at_[size_++] = p; }
    Piece* const* begin() const { return at_.data(); }
    Piece* const* end() const { return at_.data() + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Piece* operator[](size_t i) const { return at_[i]; }

private:
    std::array<Piece*, 4> at_{};
    size_t size_ = 0;
};

}  // namespace match
