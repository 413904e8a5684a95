/*
 * Fills the pop-up's texts with roll counts by colour and face, and a fairness line each for this
 * match and for all time. Texts are found by node name, so the names built here must agree with
 * the template's. One flag serves both fairness lines: a tap on either switches both, and Refresh
 * then reads the counts afresh and rewrites all the texts.
 */
#include "screens/DicePop.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/parts/Text.hpp"
#include "match/DiceStats.hpp"

namespace screens {
namespace {

constexpr match::ColorEnum Colors[] = {match::ColorEnum::Yellow, match::ColorEnum::Blue, match::ColorEnum::Red,
                                       match::ColorEnum::Green};

}  // namespace

void DicePop::OnCreate() {
    ui::BaseView::OnCreate();
    BindButton(closeBtn.Get(), [this] { PlayClose(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    // A tap on either fairness line shows the figure behind the words, another hides it.
    for (const char* name : {"MatchFair", "AllTimeFair"})
        if (engine::Node* line = GetNode()->FindInDescendants(name))
            BindButton(
                line,
                [this] {
                    // Flipped before Refresh, which reads it to choose between the figure and the
                    // hint.
                    figures_ = !figures_;
                    Refresh();
                },
                ui::BtnTransition::NONE, ui::UIButtonEvent::CLICK);
}

void DicePop::OnStart() {
    ui::BaseView::OnStart();
    Refresh();
}

void DicePop::Refresh() {
    engine::Node* root = GetNode();
    // Gathered over all the texts, so a template lacking several gives one warning per Refresh
    // instead of one for each; the texts that exist are still filled.
    bool missing = false;
    auto put = [&](const std::string& name, const std::string& words) {
        engine::Node* n = root->FindInDescendants(name);
        engine::Text* t = n ? n->GetComponent<engine::Text>() : nullptr;
        if (t)
            t->text = words;
        else
            missing = true;
    };
    const match::DiceStats& stats = match::DiceStats::Instance();
    for (match::ColorEnum c : Colors) {
        const auto now = stats.ThisMatch(c);
        const auto ever = match::DiceStats::AllTime(c);
        for (int f = 0; f < match::DiceStats::Faces; ++f) {
            // Counts are indexed from 0 but names carry the pips: index 5 of red's counts goes to
            // "MatchRed6" and "AllTimeRed6".
            const std::string suffix = std::string(match::ColorName(c)) + std::to_string(f + 1);
            put("Match" + suffix, std::to_string(now[static_cast<size_t>(f)]));
            put("AllTime" + suffix, std::to_string(ever[static_cast<size_t>(f)]));
        }
    }
    auto fairness = [&](const match::DiceStats::Counts& counts) {
        const std::string figure = match::DiceStats::FairnessFigure(counts);
        std::string words = match::DiceStats::FairnessLine(counts);
        // Without a figure the words stand alone, so no tap is offered that would show nothing.
        if (!figure.empty()) words += figures_ ? " (" + figure + ")" : " · tap for the figure";
        return words;
    };
    put("MatchFair", fairness(stats.ThisMatchTotal()));
    put("AllTimeFair", fairness(match::DiceStats::AllTimeTotal()));
    if (missing) engine::Log::Warning("DicePop: the template lacks some count texts; those stay blank");
}

}  // namespace screens
