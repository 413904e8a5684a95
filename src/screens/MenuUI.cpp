/*
 * Drives the top bar mostly from events: the view on top decides which buttons show, and a balance
 * change runs the counter and its floating label. Going home ends the match state and enters the
 * home view, either straight from the button or through the BackHome event once the player has
 * confirmed. A coin burst passes from PlayCoinAnim to FlyCoins, which names each coin by its place
 * in the order, and CoinArrived reads that name to find the last one. Callbacks that run later
 * hold nodes and texts by Ref and check them again, because these may be gone by then.
 */
#include "screens/MenuUI.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "core/services/PreloadEvent.hpp"
#include "core/utils/Random.hpp"
#include "core/services/ResLoader.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Resource.hpp"
#include "engine/data/Template.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/Sequence.hpp"
#include "match/GameData.hpp"
#include "ui/UIManager.hpp"

namespace screens {

// TopView is not in this list; OnCreate adds its listener by itself.
LUDO_PRELOAD_EVENTS(MenuUI, {core::events::BackHome, &MenuUI::BackHome},
                    {core::events::UpdateGold, &MenuUI::UpdateGold}, {core::events::LabelTip, &MenuUI::LabelTip},
                    {core::events::PlayCoinAnim, &MenuUI::PlayCoinAnim},
                    {core::events::PauseRequested, &MenuUI::PauseRequested});

namespace {
engine::TweenManager& TweensOf() {
    return engine::Engine::Get().Tweens();
}

// An unset reference is ignored, so buttons that a template lacks need no check at the call.
void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (engine::Node* n = node.Get()) n->SetActive(active);
}

std::string IntText(int64_t v) {
    return std::to_string(v);
}
}  // namespace

void MenuUI::OnCreate() {
    ui::BaseView::OnCreate();
    // Added once at creation, apart from the registering that OnEnable and OnDisable do.
    core::EventCenter::AddListener(core::events::TopView, core::EventHandler::Of<&MenuUI::RefreshButtons>(this), this);
    BindButton(
        settingBtn.Get(), [this] { OnSettingClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    BindButton(
        detailsBtn.Get(), [this] { OnDetailsClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    BindButton(
        goHomeBtn.Get(), [this] { OnHomeClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    if (diceBtn.Get())
        BindButton(
            diceBtn.Get(),
            [] {
                if (ui::UIManager::inst) ui::UIManager::inst->OpenUniDialogAsync("DicePop", ui::VIEWTYPE::Pop, {});
            },
            ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    if (statsBtn.Get())
        BindButton(
            statsBtn.Get(),
            [] {
                if (ui::UIManager::inst) ui::UIManager::inst->OpenUniDialogAsync("StatsPop", ui::VIEWTYPE::Pop, {});
            },
            ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
}

void MenuUI::OnEnable() {
    ui::BaseView::OnEnable();
    // Registered before PublishGold, so that an update it causes finds this bar already listening.
    RegisterEvents();
    PublishGold();
}

void MenuUI::OnDisable() {
    UnregisterEvents();
    ui::BaseView::OnDisable();
}

void MenuUI::PublishGold() {
    match::GameData::Instance()->ChangeGold(0, true);
}

// Hides the children from last to first. The test comes before the decrement, so 3 children give
// 2, 1, 0, and with none the unsigned index never wraps into use.
void MenuUI::HideButtonGroup() {
    engine::Node* group = uiLayer.Get();
    if (!group) return;
    for (size_t i = group->ChildCount(); i-- > 0;) group->Child(i)->SetActive(false);
}

// Everything is hidden first, then the buttons of the view on top are shown. A missing argument,
// one that is not a node, or a view of another name leaves the whole group hidden.
void MenuUI::RefreshButtons(const engine::Args& args) {
    HideButtonGroup();
    const engine::Node* top = args.empty() ? nullptr : engine::AsNode(args[0]);
    if (!top) return;
    if (top->Name() == "HomeView") {
        SetActive(settingBtn, true);
        SetActive(statsBtn, true);
    } else if (top->Name() == "GameView") {
        SetActive(goHomeBtn, true);
        SetActive(diceBtn, true);
    }
}

// Only the state Start opens the pop-up; in any other state the request is dropped.
void MenuUI::PauseRequested(const engine::Args&) {
    if (ui::UIManager::inst && match::GameData::Instance()->GetState() == match::GameState::Start)
        ui::UIManager::inst->OpenUniDialogAsync("PausePop", ui::VIEWTYPE::Pop, {});
}

void MenuUI::BackHome(const engine::Args&) {
    // Set before the view changes, so whatever entering the home view runs already finds the match
    // ended.
    match::GameData::Instance()->SetState(match::GameState::End);
    if (ui::UIManager::inst) ui::UIManager::inst->EnterView("HomeView", {});
}

void MenuUI::OnSettingClick() {
    if (ui::UIManager::inst) ui::UIManager::inst->OpenUniDialogAsync("SettingPop", ui::VIEWTYPE::Pop, {});
}

void MenuUI::OnDetailsClick() {
    if (ui::UIManager::inst) ui::UIManager::inst->OpenUniDialogAsync("DetailsPop", ui::VIEWTYPE::Pop, {});
}

// A running match is given up only when the player says so.
void MenuUI::OnHomeClick() {
    // A paused match counts as running here, so it too asks through LeavePop, whose leave button
    // dispatches BackHome.
    const match::GameState state = match::GameData::Instance()->GetState();
    if (ui::UIManager::inst && (state == match::GameState::Start || state == match::GameState::Pause))
        ui::UIManager::inst->OpenUniDialogAsync("LeavePop", ui::VIEWTYPE::Pop, {});
    else
        BackHome({});
}

// Restarts the count from the old balance to the new one over a second. If they differ, it also
// floats the difference up from the counter. Both arguments must be integers, otherwise nothing
// changes but the log.
void MenuUI::UpdateGold(const engine::Args& args) {
    const int32_t* oldGold = args.size() > 0 ? engine::AsInt(args[0]) : nullptr;
    const int32_t* newGold = args.size() > 1 ? engine::AsInt(args[1]) : nullptr;
    if (!oldGold || !newGold) {
        engine::Log::Warning("MenuUI: \"UpdateGold\" needs the old and the new balance");
        return;
    }
    const int32_t from = *oldGold, to = *newGold;
    // In 64 bits: the balance has no bounds, so the difference may not fit.
    const int64_t diff = std::llabs(static_cast<int64_t>(to) - static_cast<int64_t>(from));
    engine::Log::Info(
        engine::Format("缓动数字 ，diff:{0},currGold:{1},targetGold:{2}", {IntText(diff), IntText(from), IntText(to)}));

    // An earlier count may still be running; left alive, both tweens would write to the same text.
    TweensOf().Kill(GoldTweenId, false);
    engine::Text* counter = currencyText.Get();
    engine::Ref<engine::Text> counterRef = counter;
    engine::ToInt(
        counter, [from] { return from; },
        [counterRef](int32_t v) {
            if (engine::Text* t = counterRef.Get()) t->text = std::to_string(v);
        },
        to, 1.0f)
        ->SetEase(engine::Ease::OutCubic)
        ->SetId(GoldTweenId);

    // Equal balances still rewrite the counter above, but there is no gain or loss to float.
    if (to == from) return;
    engine::Text* label = cloneText.Get();
    if (!label || !counter) return;
    engine::Node* labelNode = label->GetNode();
    engine::Node* counterNode = counter->GetNode();
    labelNode->SetActive(true);
    // A label still rising from the last change is stopped before it is put back, or the old tween
    // would go on moving it.
    TweensOf().KillTarget(labelNode, false);
    labelNode->SetLocalPosition(counterNode->LocalPosition());
    // The label shows no sign, only a colour: 100 to 70 reads "30" in red, 70 to 100 reads "30" in
    // green.
    label->text = IntText(diff);
    label->color = from < to ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};

    // Rises 50 units in the parent's space: a counter at y = 20 sends the label to 70.
    const float targetY = counterNode->LocalPosition().y + 50;
    engine::Log::Info(engine::Format("targetY:{0}", {engine::ToText(engine::Value{targetY})}));
    engine::Ref<engine::Node> labelRef = labelNode;
    engine::Ref<engine::Node> counterNodeRef = counterNode;
    engine::MoveLocalY(labelNode, targetY, 0.5f)
        ->SetEase(engine::Ease::OutSine)
        ->OnComplete([labelRef, counterNodeRef] {
            // Puts the label back on the counter, wherever that is now, and hides it until the
            // next change.
            engine::Node* n = labelRef.Get();
            if (!n) return;
            engine::Engine::Get().Tweens().KillTarget(n, false);
            if (const engine::Node* c = counterNodeRef.Get()) n->SetLocalPosition(c->LocalPosition());
            n->SetActive(false);
        });
}

// Whatever value arrives is turned into text; without arguments the tip is empty.
void MenuUI::LabelTip(const engine::Args& args) {
    const std::string text = args.empty() ? std::string() : engine::ToText(args[0]);
    if (ui::UIManager::inst) ui::UIManager::inst->ShowTextTip(engine::Format("{0}", {text}));
}

void MenuUI::PlayCoinAnim(const engine::Args& args) {
    engine::Node* source = args.empty() ? nullptr : engine::AsNode(args[0]);
    engine::Node* icon = goldIcon.Get();
    if (!source || !icon) {
        engine::Log::Warning("MenuUI: \"PlayCoinAnim\" needs a node to fly from and a gold icon");
        return;
    }
    // Stays empty when no second argument came or it is not a callback; CoinArrived tests for that
    // before calling.
    std::function<void()> callback;
    if (args.size() >= 2)
        if (const engine::Callback* cb = engine::AsCallback(args[1])) callback = *cb;
    const int32_t count = core::Random::PlatformRange(17, 37);
    // Coins are made as children of the icon, so both ends are converted into its space; the end
    // comes out as the icon's own origin.
    const engine::Vec3 start = icon->WorldToLocal(source->WorldPosition());
    const engine::Vec3 end = icon->WorldToLocal(icon->WorldPosition());
    FlyCoins(count, start, end, 130, std::move(callback));
}

std::vector<engine::Vec3> MenuUI::RingPoints(float radius, engine::Vec3 centre, int32_t count, float scatter) {
    std::vector<engine::Vec3> points;
    if (count <= 0) return points;
    // Rounded half to even, so 7 coins step by 51 degrees and 16 by 22.
    const float step = std::nearbyint(360.0f / static_cast<float>(count));
    constexpr float DegToRad = 3.14159265358979f / 180.0f;
    for (int32_t i = 0; i < count; ++i) {
        const float rx = core::Random::PlatformRangeFloat(0, scatter);
        const float ry = core::Random::PlatformRangeFloat(0, scatter);
        const float theta = step * static_cast<float>(i) * DegToRad;
        // Sine for x and cosine for y put point 0 straight up. With radius 130, centre 0 and 7
        // points, point 0 is at (0, 130) and point 1, at 51 degrees, near (101, 82), before the
        // scatter. Inserting at the front leaves the highest index first.
        points.insert(points.begin(), engine::Vec3{centre.x + radius * std::sin(theta) + rx,
                                                   centre.y + radius * std::cos(theta) + ry, 0});
    }
    return points;
}

void MenuUI::FlyCoins(int32_t count, engine::Vec3 start, engine::Vec3 end, float radius,
                      std::function<void()> callback) {
    engine::Node* icon = goldIcon.Get();
    if (!icon) return;
    // Get does not wait for a load, so the template has to be in memory before the burst.
    const auto tpl = core::ResLoader::Get<engine::TemplateAsset>(CoinPath);
    if (!tpl) {
        engine::Log::Warning(engine::Format("MenuUI: the coin template \"{0}\" is not loaded", {CoinPath}));
        return;
    }
    std::vector<CoinFlight> flights;
    // A count of 0 or less yields no points, and so no coins.
    for (const engine::Vec3& p : RingPoints(radius, start, count, 60)) {
        std::string error;
        engine::Node* coin = engine::Instantiate(*tpl, icon, &error);
        if (!coin) {
            engine::Log::Warning(engine::Format("MenuUI: cannot make a coin: {0}", {error}));
            // One failure ends the making, but the coins made so far still fly.
            break;
        }
        coin->SetLocalPosition(start);
        coin->SetLocalScale({1, 1, 1});
        flights.push_back({coin, start, p, end, (end - p).Length()});
    }
    // Coins whose ring point lies nearest the icon leave first; equal distances keep their ring
    // order.
    std::stable_sort(flights.begin(), flights.end(),
                     [](const CoinFlight& a, const CoinFlight& b) { return a.distance < b.distance; });

    // Every flight starts on the same update, so together they play as one burst.
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    // Counts the coins really made, not those asked for, and is captured by value because the list
    // is gone when they land.
    const size_t burstSize = flights.size();
    for (size_t k = 0; k < flights.size(); ++k) {
        engine::Node* coin = flights[k].coin.Get();
        if (!coin) continue;
        TweensOf().KillTarget(coin, false);
        // The name carries the coin's place in the sorted order to CoinArrived, so it must stay a
        // plain number.
        coin->SetName(std::to_string(k));
        coin->SetLocalPosition(flights[k].from);
        engine::Ref<engine::Node> coinRef = coin;
        // Coin k waits k * 0.01 s, takes 0.3 s to its ring point and 0.5 s to the icon. Coin 0
        // lands after about 0.8 s and coin 16 after 0.96 s, so the highest index lands last.
        engine::MakeSequence()
            ->AppendInterval(static_cast<float>(k) * 0.01f)
            ->Append(engine::MoveLocal(coin, flights[k].ringPoint, 0.3f))
            ->Append(engine::MoveLocal(coin, flights[k].to, 0.5f)->SetEase(engine::Ease::OutCubic))
            ->SetTarget(coin)
            ->OnComplete([this, coinRef, burstSize, shared] {
                if (engine::Node* c = coinRef.Get()) CoinArrived(c, burstSize, *shared);
            });
    }
}

void MenuUI::CoinArrived(engine::Node* coin, size_t burstSize, const std::function<void()>& callback) {
    engine::Engine::Get().Tweens().KillTarget(coin, false);
    // Stays -1 when the name is not a number, which matches no last index, since a burst that
    // lands has at least one coin.
    int64_t k = -1;
    const std::string& name = coin->Name();
    std::from_chars(name.data(), name.data() + name.size(), k);
    PlaySfx("gold", false);
    // Indices start at 0, so in a burst of 17 the coin named "16" runs the callback.
    if (k == static_cast<int64_t>(burstSize) - 1) {
        engine::Log::Info("金币动画，执行回调");
        if (callback) callback();
    }
    // Comes last, because the name read above belongs to the coin.
    engine::Node::Destroy(coin, true);
}

}  // namespace screens
