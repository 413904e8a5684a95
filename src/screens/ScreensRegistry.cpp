/*
 * Describes the screen components to the engine's component registry: a name for each class, the
 * base it inherits from where one is given, and field names paired with member pointers.
 * RegisterScreenComponents does this in one pass and then installs the hook through which
 * UIManager sets a text tip's words. No screen is created here; classes such as NewMatchPop and
 * SettingPop bind their handlers to the nodes in these fields later, in OnCreate.
 */
#include "screens/ScreensRegistry.hpp"

#include "engine/data/ComponentRegistry.hpp"
#include "screens/DetailsPop.hpp"
#include "screens/DicePop.hpp"
#include "screens/GameEntry.hpp"
#include "screens/GetGoldPop.hpp"
#include "screens/GoldTip.hpp"
#include "screens/HomeView.hpp"
#include "screens/LeavePop.hpp"
#include "screens/NewMatchPop.hpp"
#include "screens/online/OnlinePop.hpp"
#include "screens/online/RoomPop.hpp"
#include "screens/LoadingScene.hpp"
#include "screens/MenuUI.hpp"
#include "screens/ProgressBar.hpp"
#include "screens/SdkTestView.hpp"
#include "screens/PausePop.hpp"
#include "screens/SettingPop.hpp"
#include "screens/SettlementPop.hpp"
#include "screens/StatsPop.hpp"
#include "screens/TablePop.hpp"
#include "screens/TextTip.hpp"
#include "ui/BaseView.hpp"
#include "ui/UIManager.hpp"

namespace screens {

void RegisterScreenComponents() {
    using engine::ComponentRegistry;

    // The compiler checks the member pointers but not the strings. Renaming a member breaks the
    // build, while a changed string still compiles, so it has to be kept in step with whatever
    // looks the component or field up by name.
    ComponentRegistry::Register<GameEntry>("GameEntry").Field("logicTimer", &GameEntry::logicTimer);
    ComponentRegistry::Register<HomeView>("HomeView")
        .Inherit<ui::BaseView>()
        .Field("startBtn", &HomeView::startBtn)
        .Field("tableBtn", &HomeView::tableBtn)
        .Field("tableLine", &HomeView::tableLine)
        .Field("continueBtn", &HomeView::continueBtn)
        .Field("onlineBtn", &HomeView::onlineBtn)
        .Field("savedLine", &HomeView::savedLine);
    ComponentRegistry::Register<TablePop>("TablePop")
        .Inherit<ui::BaseView>()
        .Field("closeBtn", &TablePop::closeBtn)
        .Field("startBtn", &TablePop::startBtn)
        .Field("countBtns", &TablePop::countBtns)
        .Field("seatRows", &TablePop::seatRows)
        .Field("ruleRows", &TablePop::ruleRows)
        .Field("summary", &TablePop::summary);
    ComponentRegistry::Register<MenuUI>("MenuUI")
        .Inherit<ui::BaseView>()
        .Field("uiLayer", &MenuUI::uiLayer)
        .Field("settingBtn", &MenuUI::settingBtn)
        .Field("goHomeBtn", &MenuUI::goHomeBtn)
        .Field("currency", &MenuUI::currency)
        .Field("currencyText", &MenuUI::currencyText)
        .Field("cloneText", &MenuUI::cloneText)
        .Field("detailsBtn", &MenuUI::detailsBtn)
        .Field("testBtn", &MenuUI::testBtn)
        .Field("goldIcon", &MenuUI::goldIcon)
        .Field("diceBtn", &MenuUI::diceBtn)
        .Field("statsBtn", &MenuUI::statsBtn);
    // SettingPop::OnCreate tests speedBtn, autoBtn and marksBtn before binding them, so a layout
    // may leave these unset. boardRow and diceRow are not bound as buttons there; they go to
    // boardLooks_ and diceLooks_.
    ComponentRegistry::Register<SettingPop>("SettingPop")
        .Inherit<ui::BaseView>()
        .Field("closeBtn", &SettingPop::closeBtn)
        .Field("bgmBtn", &SettingPop::bgmBtn)
        .Field("sfxBtn", &SettingPop::sfxBtn)
        .Field("speedBtn", &SettingPop::speedBtn)
        .Field("autoBtn", &SettingPop::autoBtn)
        .Field("marksBtn", &SettingPop::marksBtn)
        .Field("boardRow", &SettingPop::boardRow)
        .Field("diceRow", &SettingPop::diceRow);
    // Names SettingPop as its base, not BaseView, because PausePop::OnCreate runs
    // SettingPop::OnCreate first and that works on the inherited button fields. Just the two
    // buttons of its own are listed here.
    ComponentRegistry::Register<PausePop>("PausePop")
        .Inherit<SettingPop>()
        .Field("continueBtn", &PausePop::continueBtn)
        .Field("leaveBtn", &PausePop::leaveBtn);
    ComponentRegistry::Register<LeavePop>("LeavePop")
        .Inherit<ui::BaseView>()
        .Field("closeBtn", &LeavePop::closeBtn)
        .Field("stayBtn", &LeavePop::stayBtn)
        .Field("leaveBtn", &LeavePop::leaveBtn)
        .Field("note", &LeavePop::note);
    ComponentRegistry::Register<NewMatchPop>("NewMatchPop")
        .Inherit<ui::BaseView>()
        .Field("closeBtn", &NewMatchPop::closeBtn)
        .Field("newBtn", &NewMatchPop::newBtn)
        .Field("keepBtn", &NewMatchPop::keepBtn);
    ComponentRegistry::Register<OnlinePop>("OnlinePop").Inherit<ui::BaseView>().Field("closeBtn", &OnlinePop::closeBtn);
    ComponentRegistry::Register<RoomPop>("RoomPop").Inherit<ui::BaseView>().Field("closeBtn", &RoomPop::closeBtn);
    ComponentRegistry::Register<DicePop>("DicePop").Inherit<ui::BaseView>().Field("closeBtn", &DicePop::closeBtn);
    ComponentRegistry::Register<StatsPop>("StatsPop").Inherit<ui::BaseView>().Field("closeBtn", &StatsPop::closeBtn);
    ComponentRegistry::Register<DetailsPop>("DetailsPop")
        .Inherit<ui::BaseView>()
        .Field("closeBtn", &DetailsPop::closeBtn);
    ComponentRegistry::Register<SettlementPop>("SettlementPop")
        .Inherit<ui::BaseView>()
        .Field("closeBtn", &SettlementPop::closeBtn)
        .Field("againBtn", &SettlementPop::againBtn)
        .Field("win", &SettlementPop::win)
        .Field("backBtn", &SettlementPop::backBtn)
        .Field("summary", &SettlementPop::summary)
        .Field("reviewBtn", &SettlementPop::reviewBtn);
    ComponentRegistry::Register<GetGoldPop>("GetGoldPop")
        .Inherit<ui::BaseView>()
        .Field("closeBtn", &GetGoldPop::closeBtn)
        .Field("videoBtn", &GetGoldPop::videoBtn);
    ComponentRegistry::Register<GoldTip>("GoldTip").Inherit<ui::BaseView>().Field("goldText", &GoldTip::goldText);
    ComponentRegistry::Register<TextTip>("TextTip").Field("textLabel", &TextTip::textLabel);
    // elapsed is left out, being a running count kept by OnUpdate and not a reference to fill in.
    // The name TestText starts with a capital, as the member does.
    ComponentRegistry::Register<SdkTestView>("SdkTestView")
        .Inherit<ui::BaseView>()
        .Field("TestText", &SdkTestView::TestText)
        .Field("videoBtn", &SdkTestView::videoBtn)
        .Field("showBannerBtn", &SdkTestView::showBannerBtn)
        .Field("hideBannerBtn", &SdkTestView::hideBannerBtn);
    ComponentRegistry::Register<LoadingScene>("LoadingScene")
        .Field("progressBar", &LoadingScene::progressBar)
        .Field("statusText", &LoadingScene::statusText);
    // fullWidth, fullHeight and progress are not registered: Measure takes the size from the bar's
    // image, and SetProgress computes the progress. With percentLabel unset the bar still works,
    // without a text.
    ComponentRegistry::Register<ProgressBar>("ProgressBar")
        .Field("bar", &ProgressBar::bar)
        .Field("percentLabel", &ProgressBar::percentLabel);

    // Text tips show their text through their own operation.
    ui::UIManager::setTipText = [](engine::Node* tip, const std::string& text) {
        // A null tip or a node without a TextTip is passed over silently. The lambda captures
        // nothing, so it holds no reference that could go stale, and calling this function again
        // installs the same behaviour.
        if (TextTip* t = tip ? tip->GetComponent<TextTip>() : nullptr) t->SetText(text);
    };
}

}  // namespace screens
