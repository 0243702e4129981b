#include "game/scenes/HubPrompts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/time/Runtime.h"
#include "game/classes/ManagerEventPopup.h"
#include "game/classes/SlicePanel.h"
#include "game/config.h"
#include "game/libs/Conversation.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"

namespace game {

namespace {

constexpr const char* kCardsDone = event::AllManagerEvents_Completed;

const std::vector<std::string> kFirstTimeTalk = {
    "Welcome, Manager! The manager ranking puts every manager in the world in order by the credits "
    "earned this week. It starts again every Sunday night.",
    "There are three ways to earn credits. Win matches: 5 credits a win at first, and up to hundreds "
    "as your wrestlers improve. Play every day for 50 free credits. And enter the weekly tournament, "
    "which starts every Tuesday and pays by how far your wrestler gets.",
    "Spend your credits in the Store on new recruits and on staff upgrades.",
    "Each wrestler stores up to 5 matches of energy, shown as green squares under his card, and "
    "gains 1 energy every hour.",
    "Tap WRESTLE under your new recruit to start a match. WRESTLE ALL sends every wrestler with "
    "energy into a match at once and shows you a summary.",
};

const std::vector<std::string> kFireAdvice = {
    "One of your wrestlers is not up to par. You should think about firing him.",
    "Firing a wrestler with no hope opens a spot in your stable, and your next recruit could become "
    "a world champion!",
    "To fire a wrestler, tap DETAILS under his card and then FIRE.",
};

// A full-screen layer that swallows taps and touches, for under a run of cards.
std::shared_ptr<eng::Group> DimLayer(const std::shared_ptr<eng::Group>& parent, const eng::Color& colour) {
    auto layer = eng::Group::create();
    parent->insert(layer);
    auto rect = GUIModule::DrawRectangle(_W / 2, _H / 2, VisibleWidth(), VisibleHeight(), 0, colour, 0,
                                         {0, 0, 0, 1}, layer);
    rect->addTouchListener([](const eng::TouchEvent&) { return true; });
    rect->addTapListener([](const eng::TapEvent&) { return true; });
    return layer;
}

void RemoveGroup(std::weak_ptr<eng::Group>& weak) {
    if (auto g = weak.lock()) g->removeSelf();
    weak.reset();
}

}  // namespace

bool FireAdviceQualifies(int wins, int losses) {
    const int games = wins + losses;
    const double ratio = double(losses) / (double(losses) + double(wins) + 0.1);
    return (games > 5 && ratio >= 0.75) || (games > 10 && ratio >= 0.65);
}

void HubPrompts::start(const std::shared_ptr<eng::Group>& view) {
    view_ = view;
    if (!view) return;
    scope_.setOwner(view.get());
    scope_.reopen();

    const Manager& m = CurrentManager;
    if (!GetPreference(pref::FirstTimeMessage_MainMenu)) startFirstTimeTalk();

    if (!GetPreference(pref::ShownRatingDialog) && m.Wrestlers.size() > 4 && m.RatedApp.has_value() &&
        !*m.RatedApp && m.Wrestlers.front() && m.Wrestlers.front()->Wins > 10)
        startRatePrompt();

    if (!FireWrestlerMessageShown) {
        const bool anyLosing = std::any_of(m.Wrestlers.begin(), m.Wrestlers.end(), [](const WrestlerPtr& w) {
            return w && FireAdviceQualifies(w->Wins, w->Losses);
        });
        if (anyLosing) startFireAdvice();
    }

    const bool anyNew =
        std::any_of(m.ManagerEvents.begin(), m.ManagerEvents.end(),
                    [](const ManagerEvent& e) { return e.ManagerEventID > MaxManagerEventID; });
    if (anyNew) startNewsFeed();
}

void HubPrompts::stop() {
    scope_.close();
    // The prompt lies over the whole app, not in the hub's view, so it must go by hand.
    RemoveGroup(ratePrompt_);
}

void HubPrompts::startFirstTimeTalk() {
    auto view = view_.lock();
    auto group = eng::Group::create();
    view->insert(group);
    PlayConversation(kFirstTimeTalk, group, true);
    // The fire advice may run at the same time and writes the same stage; it lies on top and
    // has only three bubbles, so it is over before this talk can pass its fourth.
    talkWatch_ = scope_.after(
        100,
        [this] {
            if (ConversationStage > 4) {
                talkWatch_.cancel();
                SetPreference(pref::FirstTimeMessage_MainMenu, "1");
            }
        },
        0);
}

void HubPrompts::startFireAdvice() {
    auto view = view_.lock();
    auto group = eng::Group::create();
    view->insert(group);
    PlayConversation(kFireAdvice, group, true);
    fireWatch_ = scope_.after(
        100,
        [this] {
            if (ConversationStage > 2) {
                fireWatch_.cancel();
                SetPreference(pref::FirstTimeMessage_FireWrestler, "1");
                FireWrestlerMessageShown = true;
            }
        },
        0);
}

void HubPrompts::startRatePrompt() {
    eng::App* app = eng::App::current();
    if (!app) return;
    auto prompt = eng::Group::create();
    app->stage()->insert(prompt);
    ratePrompt_ = prompt;

    GUIModule::DrawModalBlocker(prompt, 0.8);
    SlicePanel(600, 320, 320, 480, "Grey").create(prompt);
    const char* lines[] = {"Please take a moment to rate", "Quorvane Wrestling and earn", "     500!"};
    for (int i = 0; i < 3; ++i) {
        GUIModule::DisplayEmbossedText({.text = lines[i],
                                        .x = 320,
                                        .y = 375 + 42.0 * i,
                                        .font = "Lato-Bold",
                                        .fontSize = 32,
                                        .maxWidth = 560,
                                        .DisplayGroup = prompt});
    }
    // The coin stands in the blanks before the figure, clear of its first digit.
    const double lineRight = 320 + eng::measureText("Lato-Bold", 32, lines[2]).width / 2.0;
    const double figureLeft = lineRight - eng::measureText("Lato-Bold", 32, "500!").width;
    GUIModule::DisplayImage("images/SimpleCoin.png", 36, 36, figureLeft - 22, 459, prompt);

    // Each button acts once, at the first touch. The prompt goes at once, yet the same finger
    // lifting must not tap the hub or the talk under it.
    auto answered = std::make_shared<bool>(false);
    auto closing = [this](const eng::TouchEvent& e) {
        if (auto p = ratePrompt_.lock()) GUIModule::ClosePopupOnTouch(p, e.phase);
    };
    auto onNo = [answered, closing](const eng::TouchEvent& e) {
        if (*answered) return closing(e);
        if (e.phase != eng::TouchPhase::Began) return;
        *answered = true;
        SetPreference(pref::ShownRatingDialog, "1");
        closing(e);
    };
    auto onYes = [this, answered, closing](const eng::TouchEvent& e) {
        if (*answered) return closing(e);
        if (e.phase != eng::TouchPhase::Began) return;
        *answered = true;
        SetPreference(pref::ShownRatingDialog, "1");
        OpenWebAddress(config::StorePageAddress);
        closing(e);
        // Not tied to the hub: the player said yes, so the reward is asked for even if he
        // leaves at once; only a hub still shown shows it.
        eng::performWithDelay(50, [onReply = scope_.guard([this](const Outcome&) { onRewardReply(); })] {
            ServiceRatedApp().then(onReply);
        });
    };
    GUIModule::DisplayButtonWidget("images/ButtonCircleNo.png", "images/ButtonCircleNoDown.png", 100, 100,
                                   180, 565, prompt, onNo);
    GUIModule::DisplayEmbossedText({.text = "No Thanks",
                                    .x = 180,
                                    .y = 620,
                                    .font = "Lato-Bold",
                                    .fontSize = 18,
                                    .DisplayGroup = prompt});
    GUIModule::DisplayButtonWidget("images/ButtonCircleOk.png", "images/ButtonCircleOkDown.png", 100, 100,
                                   460, 565, prompt, onYes);
    GUIModule::DisplayEmbossedText(
        {.text = "YES!", .x = 460, .y = 620, .font = "Lato-Bold", .fontSize = 18, .DisplayGroup = prompt});
}

void HubPrompts::onRewardReply() {
    auto view = view_.lock();
    if (!view) return;

    // The server may have failed to credit it; the screen grants it all the same until the
    // next load brings the server's figures.
    std::weak_ptr<eng::Group> dim = DimLayer(view, {0, 0, 0, 0.7f});
    const long long run = ManagerEventPopup::NewRunId();
    ManagerEventPopup(std::string("Incentive_Rate"), 1, 1, run).create(view);
    CurrentManager.Credits += 500;
    CurrentManager.WeeklyCredits += 500;

    scope_.listen(kCardsDone, Listener([this, run, dim](Event& e) mutable {
                      // The news feed's last card sends the same event; only our own card counts.
                      if (ManagerEventPopup::ClosingRunId() != run) return;
                      scope_.stopListening(kCardsDone, e.target);
                      RemoveGroup(dim);
                  }));
}

void HubPrompts::startNewsFeed() {
    auto view = view_.lock();
    std::vector<ManagerEvent> fresh;
    for (const auto& e : CurrentManager.ManagerEvents)
        if (e.ManagerEventID > MaxManagerEventID) fresh.push_back(e);
    const int n = int(fresh.size());
    long long highest = MaxManagerEventID;
    for (const auto& e : fresh) highest = std::max(highest, e.ManagerEventID);

    std::weak_ptr<eng::Group> dim = DimLayer(view, {0.3f, 0.3f, 0.3f, 0.8f});
    const long long run = ManagerEventPopup::NewRunId();
    // Last card first, so card 1 lies on top and the player reads them in list order.
    for (int i = n; i >= 1; --i) ManagerEventPopup(fresh[size_t(i - 1)], n, i, run).create(view);

    scope_.listen(kCardsDone, Listener([this, run, highest, dim](Event& e) mutable {
                      // Closing the rate reward's card sends the same event; it must not mark these read.
                      if (ManagerEventPopup::ClosingRunId() != run) return;
                      scope_.stopListening(kCardsDone, e.target);
                      RemoveGroup(dim);
                      ManagerEventPopup::MarkNewsRead(highest);
                  }));
}

}  // namespace game
