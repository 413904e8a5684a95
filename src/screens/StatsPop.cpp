/*
 * Lists saved player records, latest played first. OnStart calls Refresh, which reads the records
 * from the engine's preferences, sorts a copy and writes it into the row nodes found by name.
 * Calling Refresh again reads everything anew.
 */
#include "screens/StatsPop.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/parts/Text.hpp"
#include "match/PlayerRecords.hpp"

namespace screens {
namespace {

// "4:05" for a quick win, "–" before the first.
std::string Clock(double seconds) {
    // A best time of zero or less stands for no win yet.
    if (seconds <= 0) return "-";
    // Rounding to whole seconds before the split keeps the seconds below 60: 59.6 becomes 60 and
    // reads "1:00". 245 reads "4:05", and there is no hour part, so 3725 reads "62:05".
    const auto total = static_cast<int64_t>(std::lround(seconds));
    const int64_t rest = total % 60;
    return std::to_string(total / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

}  // namespace

void StatsPop::OnCreate() {
    ui::BaseView::OnCreate();
    BindButton(
        closeBtn.Get(), [this] { PlayClose(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
}

void StatsPop::OnStart() {
    ui::BaseView::OnStart();
    Refresh();
}

void StatsPop::Refresh() {
    const match::PlayerRecords records = match::PlayerRecords::Read(engine::Engine::Get().GetPrefs());
    std::vector<std::pair<std::string, match::PlayerRecords::Record>> rows(records.All().begin(), records.All().end());
    // Records with equal lastPlayed may come out in either order.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.second.lastPlayed > b.second.lastPlayed; });
    engine::Node* root = GetNode();
    const auto set = [](engine::Node* row, const char* part, const std::string& words) {
        if (engine::Node* n = row ? row->FindChild(part) : nullptr)
            if (auto* t = n->GetComponent<engine::Text>()) t->text = words;
    };
    // People past the last row are left out, which after the sort are those seen longest ago.
    for (size_t i = 0; i < Rows; ++i) {
        engine::Node* row = root->FindInDescendants("Row" + std::to_string(i + 1));
        if (!row) continue;
        row->SetActive(i < rows.size());
        if (i >= rows.size()) continue;
        const match::PlayerRecords::Record& r = rows[i].second;
        set(row, "Name", rows[i].first);
        set(row, "Matches", std::to_string(r.matches));
        set(row, "Wins", std::to_string(r.Wins()));
        set(row, "Easy", std::to_string(r.winsOver[0]));
        set(row, "Normal", std::to_string(r.winsOver[1]));
        set(row, "Hard", std::to_string(r.winsOver[2]));
        set(row, "Expert", std::to_string(r.winsOver[3]));
        set(row, "Best", Clock(r.bestSeconds));
    }
    // Shown in place of rows when nobody has a record.
    if (engine::Node* empty = root->FindInDescendants("Empty")) empty->SetActive(rows.empty());
}

}  // namespace screens
