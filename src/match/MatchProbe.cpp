/*
 * Takes a snapshot of the running match as plain values, turns such a snapshot into JSON, and lets
 * a caller fix the next roll. Dump, AwaitsPlayer and ForceNextFace each ask Find for the
 * controller afresh and keep nothing between calls, so each has its own answer for when there is
 * none. ToJson works from the snapshot alone and needs no match.
 */
#include "match/MatchProbe.hpp"

#include <nlohmann/json.hpp>

#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"
#include "engine/input/Pointer.hpp"
#include "match/GameManager.hpp"
#include "match/Piece.hpp"

namespace match {
namespace {

const char* StateName(GameState s) {
    switch (s) {
        case GameState::None: return "None";
        case GameState::Start: return "Start";
        case GameState::End: return "End";
        case GameState::Pause: return "Pause";
    }
    return "None";
}

nlohmann::json Vec(engine::Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
nlohmann::json Vec(engine::Vec2 v) { return nlohmann::json::array({v.x, v.y}); }

}  // namespace

GameManager* MatchProbe::Find() { return GameManager::Live(); }

bool MatchProbe::ForceNextFace(int32_t face) {
    GameManager* m = Find();
    if (!m || face < 0 || face > 5) {
        engine::Log::Warning("MatchProbe: cannot force face " + std::to_string(face) + (m ? "" : " without a match"));
        return false;
    }
    m->ForceNextFace(face);
    return true;
}

bool MatchProbe::AwaitsPlayer() {
    GameManager* m = Find();
    // Without a match, or in a state other than Start, the answer is true, so a caller that polls
    // until the board is still does not wait for ever.
    if (!m || GameData::Instance()->GetState() != GameState::Start) return true;
    engine::Node* d = m->dice.Get();
    // Permission to roll is not enough: a die hidden by itself or by a parent does not count as
    // waiting, and the pieces are looked at instead.
    if (m->CanRollDice() && d && d->ActiveInHierarchy()) return true;
    const LudoPlayerData* seat = m->CurrentSeat();
    if (!seat) return true;
    for (Piece* p : m->SeatPieces(*seat))
        if (p->IsClickable()) return true;
    return false;
}

MatchProbe::State MatchProbe::Dump() {
    State s;
    // Read before the controller is looked for, so a snapshot with live false still carries the
    // game state beside the default values.
    s.gameState = GameData::Instance()->GetState();
    GameManager* m = Find();
    if (!m) return s;
    s.live = true;
    s.seat = m->CurrPlayerIndex();
    if (const LudoPlayerData* seat = m->CurrentSeat()) s.seatColor = seat->color;
    s.lastFace = m->currDiceIndex;
    s.canRollDice = m->CanRollDice();
    if (engine::Node* d = m->dice.Get()) {
        s.diceShown = d->ActiveInHierarchy();
        s.diceCanvasPosition = engine::CanvasPositionOf(d);
    }
    for (const auto& ref : m->pieceNodeArr) {
        engine::Node* n = ref.Get();
        Piece* p = n ? n->GetComponent<Piece>() : nullptr;
        // Nodes that are gone, have no Piece, or whose piece has not been given its data by
        // ResetToHome are left out, so a place in the result need not match the place in
        // pieceNodeArr.
        if (!p || !p->GetData()) continue;
        PieceState ps;
        ps.color = p->color;
        ps.index = p->pieceIndex.value_or(0);
        ps.name = n->Name();
        ps.step = m->ShownStep(*p);
        // At step 0 the cell stays empty, which ToJson writes as null.
        if (ps.step != 0) ps.cell = model::Board::PathIndexOf(static_cast<int32_t>(p->color), ps.step);
        ps.localPosition = n->LocalPosition();
        ps.localScale = n->LocalScale();
        ps.canvasPosition = engine::CanvasPositionOf(n);
        ps.shown = n->ActiveInHierarchy();
        ps.highlighted = p->IsClickable();
        s.pieces.push_back(std::move(ps));
    }
    return s;
}

nlohmann::json MatchProbe::ToJson(const State& s) {
    nlohmann::json j;
    j["live"] = s.live;
    j["gameState"] = StateName(s.gameState);
    j["seat"] = s.seat;
    j["seatColor"] = s.seatColor ? nlohmann::json(std::string(ColorName(*s.seatColor))) : nlohmann::json();
    j["lastFace"] = s.lastFace;
    // Faces count from 0, so a lastFace of 5 is written as 6 pips.
    j["pips"] = s.lastFace + 1;
    j["canRollDice"] = s.canRollDice;
    j["diceShown"] = s.diceShown;
    j["diceCanvasPosition"] = Vec(s.diceCanvasPosition);
    // The array is assigned before the loop so that a snapshot without pieces gives [] rather than
    // null.
    nlohmann::json& pieces = j["pieces"] = nlohmann::json::array();
    for (const auto& p : s.pieces) {
        pieces.push_back({{"color", std::string(ColorName(p.color))},
                               {"index", p.index},
                               {"name", p.name},
                               {"step", p.step},
                               {"cell", p.cell ? nlohmann::json(*p.cell) : nlohmann::json()},
                               {"localPosition", Vec(p.localPosition)},
                               {"localScale", Vec(p.localScale)},
                               {"canvasPosition", Vec(p.canvasPosition)},
                               {"shown", p.shown},
                               {"highlighted", p.highlighted}});
    }
    return j;
}

}  // namespace match
