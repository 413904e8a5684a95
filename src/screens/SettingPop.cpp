/*
 * Keeps the settings pop-up's buttons in step with the stored settings. OnCreate binds the
 * handlers, and OnStart calls RefreshSwitches to read the settings and set the looks. The speed,
 * auto and marks handlers store the new value first and then refresh; the two sound handlers
 * change their own look directly and then pass on the new state. PausePop extends this class and
 * runs its OnCreate and OnStart before its own steps.
 */
#include "screens/SettingPop.hpp"

#include "core/services/AudioManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/parts/Text.hpp"
#include "match/GameSettings.hpp"
#include "match/GameSpeed.hpp"

namespace screens {
namespace {
const char* BoolText(bool b) {
    return b ? "True" : "False";
}

// child 0 is the on look, child 1 the off look.
void ShowLook(const engine::Ref<engine::Node>& button, bool off) {
    // An unset button is passed over, as is a missing child, so RefreshSwitches can call this for
    // buttons the layout may lack.
    engine::Node* n = button.Get();
    if (!n) return;
    if (engine::Node* on = n->Child(0)) on->SetActive(!off);
    if (engine::Node* offLook = n->Child(1)) offLook->SetActive(off);
}
}  // namespace

void SettingPop::OnCreate() {
    ui::BaseView::OnCreate();
    BindButton(
        bgmBtn.Get(), [this] { OnBgmClick(); }, ui::BtnTransition::NONE, ui::UIButtonEvent::CLICK);
    BindButton(
        sfxBtn.Get(), [this] { OnSfxClick(); }, ui::BtnTransition::NONE, ui::UIButtonEvent::CLICK);
    BindButton(
        closeBtn.Get(), [this] { PlayClose(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    if (speedBtn.Get()) BindButton(speedBtn.Get(), [this] { OnSpeedClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    if (autoBtn.Get()) BindButton(autoBtn.Get(), [this] { OnAutoClick(); }, ui::BtnTransition::NONE, ui::UIButtonEvent::CLICK);
    if (marksBtn.Get()) BindButton(marksBtn.Get(), [this] { OnMarksClick(); }, ui::BtnTransition::NONE, ui::UIButtonEvent::CLICK);
    boardLooks_.Bind(*this, boardRow.Get());
    diceLooks_.Bind(*this, diceRow.Get());
}

void SettingPop::OnStart() {
    ui::BaseView::OnStart();
    RefreshSwitches();
}

void SettingPop::RefreshSwitches() {
    // The sound switches read the other way round: true means off. AutoMove and ColorBlind are
    // true when on, hence their negation below, since ShowLook takes the off state.
    const bool isSfxOff = core::AudioManager::ReadSwitch("SfxSwitch");
    const bool isBgmOff = core::AudioManager::ReadSwitch("BgmSwitch");
    engine::Log::Info(std::string("isSfxOff:") + BoolText(isSfxOff));
    engine::Log::Info(std::string("isBgmOff:") + BoolText(isBgmOff));
    ShowLook(sfxBtn, isSfxOff);
    ShowLook(bgmBtn, isBgmOff);
    ShowLook(autoBtn, !match::GameSettings::AutoMove());
    ShowLook(marksBtn, !match::GameSettings::ColorBlind());
    if (engine::Node* pill = speedBtn.Get())
        if (auto* text = pill->GetComponentInChildren<engine::Text>())
            text->text = std::string(match::GameSpeed::Name(match::GameSpeed::Current()));
    boardLooks_.Refresh();
    diceLooks_.Refresh();
}

void SettingPop::OnSpeedClick() {
    match::GameSpeed::Set(match::GameSpeed::Next(match::GameSpeed::Current()));
    RefreshSwitches();
}

void SettingPop::OnAutoClick() {
    match::GameSettings::SetAutoMove(!match::GameSettings::AutoMove());
    RefreshSwitches();
}

void SettingPop::OnMarksClick() {
    match::GameSettings::SetColorBlind(!match::GameSettings::ColorBlind());
    RefreshSwitches();
}

void SettingPop::OnSfxClick() {
    const bool old = core::AudioManager::ReadSwitch("SfxSwitch");
    engine::Log::Info(std::string("isSfxOff:") + BoolText(old));
    engine::Log::Info(engine::Format("音效是否静音，修改前:{0}，修改后:{1}", {BoolText(old), BoolText(!old)}));
    ShowLook(sfxBtn, !old);
    SetSfxOff(!old);
}

void SettingPop::OnBgmClick() {
    const bool old = core::AudioManager::ReadSwitch("BgmSwitch");
    engine::Log::Info(engine::Format("bgm 是否静音，修改前:{0}，修改后:{1}", {BoolText(old), BoolText(!old)}));
    ShowLook(bgmBtn, !old);
    SetBgmOff(!old);
    // Music just switched back on while the pop-up is on screen.
    const engine::Node* button = bgmBtn.Get();
    // ShowLook has already run, so an active child 0 means the music was just turned on: old =
    // true gives off = false and playback starts, while old = false hides the child and nothing
    // plays. Without the button or that child, no music is started here.
    const engine::Node* onLook = button ? button->Child(0) : nullptr;
    if (onLook && onLook->ActiveSelf() && GetNode()->ActiveInHierarchy()) PlayBgm("bgm", true);
}

}  // namespace screens
