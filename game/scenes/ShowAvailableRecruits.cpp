/*
 * Fetches the manager's recruits and shows them as a row of cards to swipe through, from which one
 * can be hired or several marked and fired together. onCreate draws the frame and the hidden
 * REFRESH group and requests the list; ShowResults runs on the answer and builds either the
 * carousel or a hint to visit the store. Each carousel move decides which cards exist and what the
 * FIRE button reads. Marks live in the slots, with marked_ as their running count, and reach the
 * firing scene through the shared FiredWrestlers and FireRecruitLoadScene.
 */
#include "game/scenes/ShowAvailableRecruits.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/time/Runtime.h"
#include "game/classes/RecruitedWrestlerCard.h"
#include "game/classes/SwipeCarousel.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Palette.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {

const std::vector<std::string> kHelp = {
    "Here are the recruits your wrestler packs brought in during the past week, ranked by their "
    "average skill.",
    "Besides the skill average, look at the hit points and the age: the younger the better. "
    "Wrestlers age one year every three days, lose skill from their mid-thirties and in the end "
    "retire.",
    "Training Ability sets how likely a wrestler is to improve after a match; 50 is average. Max "
    "Quorvane Training is how many Quorvane Training sessions, at 2500 credits each, he may have in "
    "his career: from 1 to 60, or 61 to 120 for one wrestler in ten.",
    "Affinity is a colour code. With five or more wrestlers of one affinity in your stable, each of "
    "them gets bonuses. A few wrestlers have a wildcard affinity that matches every other.",
    "Traits, good or bad, change how a wrestler performs. Tap a trait to find out what it does.",
    "Rookies with fewer than 5 matches wrestle only other rookies. After that a wrestler may "
    "wrestle once an hour, storing up to five matches as energy.",
};

constexpr double kCardY = 360;  // below the top of the visible screen

// Cards are built only near the centre: two places out a card already stands off screen. A card
// is drawn up to kShownReach places from the centre and kept built up to kKeptReach, so a swipe
// back and forth does not rebuild the same cards.
constexpr int kShownReach = 3;
// The gap between the two limits is the slack. With the centre on 10, cards 7 to 13 are shown
// while 5 to 15 may stay built, and card 5 is dropped only when the centre reaches 11.
constexpr int kKeptReach = 5;

class ShowAvailableRecruitsScene : public GameScene {
  public:
    // An accepted hire reloads the whole record by itself, even after this screen is gone; the
    // hub must not be built under it meanwhile.
    bool blocksBackKey() const override { return hiring_ != nullptr; }

  private:
    // The record is a copy, so a card, a hire or a firing list does not depend on
    // CurrentManager.RecruitedWrestlers staying as it was when the carousel was built.
    struct Recruit {
        RecruitedWrestler record;
        std::shared_ptr<eng::Group> item;             // the carousel's slot
        std::unique_ptr<RecruitedWrestlerCard> card;  // null while the slot is far from the centre
        std::shared_ptr<RecruitCardGroup> mark;       // holds the FIRED mark over the card
    };

    void onCreate() override {
        drawRefreshGroup();
        // Kept in back_ because ShowResults has to lift the button and its caption above whatever
        // the answer added to the view.
        back_ =
            standardFrame({.helpTitle = "Recruit View Help",
                           .helpPages = kHelp,
                           .onBack = [this] { goTo(scene::GameMainMenu, eng::SceneEffect::SlideRight, 700); },
                           .backX = GUIModule::kRoundButtonRightX});
        loading_ = GUIModule::ShowBusyOverlay(view(), "Loading Recruits...", 0.7);
        view()->insert(refresh_);

        // Never the recruits of an earlier answer: a failed fetch leaves this empty list.
        CurrentManager.RecruitedWrestlers = std::vector<RecruitedWrestler>{};
        // The handler ignores its Outcome. ShowResults judges by ServerError and by the list
        // emptied just above, so a failed fetch and a manager without recruits end in the same
        // hint.
        request([] { return ServiceGetRecruits(); }, [this](const Outcome&) { ShowResults(); }, 500);
    }

    void drawRefreshGroup() {
        refresh_ = eng::Group::create();
        refresh_->isVisible = false;
        const double y = yMax - 140;
        GUIModule::DisplayButtonWidget("images/Button.png", "images/Button.png", 140, 40, 320, y, refresh_,
                                       [this](const eng::TouchEvent& e) {
                                           if (e.phase == eng::TouchPhase::Ended) fireMarked();
                                       });
        GUIModule::DisplayText(
            {.text = "REFRESH", .x = 320, .y = y, .fontSize = 20, .DisplayGroup = refresh_});
        const char* lines[] = {"You can mark as many Recruits as", "FIRED as you like then tap REFRESH",
                               "to confirm or BACK to cancel all"};
        for (int i = 0; i < 3; ++i)
            GUIModule::DisplayText({.text = lines[i],
                                    .x = 320,
                                    .y = y + 40 + 24.0 * i,
                                    .fontSize = 20,
                                    .color = Palette::White,
                                    .maxWidth = 340,
                                    .DisplayGroup = refresh_});
    }

    // The order of the tests matters: the list is asked whether it is empty only after it is known
    // to be set. The loading overlay goes in either case.
    void ShowResults() {
        if (CurrentManager.ServerError || !CurrentManager.RecruitedWrestlers ||
            CurrentManager.RecruitedWrestlers->empty())
            showNoRecruits();
        else
            showCarousel(*CurrentManager.RecruitedWrestlers);
        if (loading_) loading_->removeSelf();
        loading_ = nullptr;
        // BACK above everything drawn since.
        view()->remove(back_.button.get());
        view()->insert(back_.button);
        view()->remove(back_.caption.get());
        view()->insert(back_.caption);
        // The row last of all: it overlaps no button, and the trait legend a card opens in it
        // then covers the whole screen, buttons included.
        if (carousel_) {
            view()->remove(carousel_->group().get());
            view()->insert(carousel_->group());
        }
    }

    void showNoRecruits() {
        auto g = eng::Group::create();
        view()->insert(g);
        const char* lines[] = {"You don't have any recruits in training...",
                               "Tap the Store icon to Purchase packs"};
        for (int i = 0; i < 2; ++i)
            GUIModule::DisplayEmbossedText({.text = lines[i],
                                            .x = 320,
                                            .y = 380 + 40.0 * i,
                                            .fontSize = 24,
                                            .maxWidth = 600,
                                            .DisplayGroup = g});
        GUIModule::DisplayButtonWidget("images/ButtonCircleStore.png", "images/ButtonCircleStoreDown.png",
                                       120, 120, 320, 540, g, [this](const eng::TouchEvent& e) {
                                           // STORE acts at the first touch.
                                           if (e.phase == eng::TouchPhase::Began) goTo(scene::StoreChoice);
                                       });
        GUIModule::DisplayEmbossedText(
            {.text = "STORE", .x = 320, .y = 620, .fontSize = 18, .DisplayGroup = g});
        // The children are placed around x 320 inside the group, so 0 is its resting place;
        // starting at 700 puts them around 1020 first.
        g->x = 700;  // slides in from the right
        eng::TweenProps slide;
        slide.time = 500;
        slide.delay = 300;
        slide.x = 0;
        eng::Transition::to(g, slide);
    }

    void drawHeader() {
        const double y = yMin + 80;
        GUIModule::DisplayText({.text = "Current Wrestlers: ",
                                .x = xMin + 10,
                                .y = y,
                                .fontSize = 24,
                                .color = Palette::LightGrey,
                                .align = eng::TextAlign::Left,
                                .DisplayGroup = view()});
        const Manager& m = CurrentManager;
        const int counts[] = {m.AffinityRed, m.AffinityGreen, m.AffinityBlue, m.AffinityYellow,
                              m.AffinityWild};
        // The order of counts decides which picture a number stands beside: index 0, the red
        // count, goes with Affinity1.png at x 236, and index 4, the wild count, with Affinity5.png
        // at x 564.
        for (int i = 0; i < 5; ++i) {
            const double x = 236 + 82.0 * i;
            GUIModule::DrawRectangle(x, y, 40, 40, 6, Palette::LightGrey, 1, Palette::Black, view());
            GUIModule::DisplayImage("images/Affinity" + std::to_string(i + 1) + ".png", 34, 34, x, y, view());
            GUIModule::DisplayText({.text = std::to_string(counts[i]),
                                    .x = x + 26,
                                    .y = y,
                                    .fontSize = 22,
                                    .color = Palette::White,
                                    .align = eng::TextAlign::Left,
                                    .DisplayGroup = view()});
        }
    }

    void showCarousel(const std::vector<RecruitedWrestler>& list) {
        drawHeader();
        auto row = eng::Group::create();
        view()->insert(row);
        SwipeCarousel::Options options;
        options.scales = {1.f, 0.5f, 0.25f};
        options.y = float(yMin + kCardY);
        options.firstLayout = SwipeCarousel::FirstLayout::Row;
        options.bandY = 480;
        options.bandHeight = 320;
        carousel_ = std::make_unique<SwipeCarousel>(row, options);
        // Each slot gets its mark before any card exists, so marking never depends on a card being
        // built. recruits_ is filled in the same order as the carousel, which is what lets a place
        // counted from 1 find its recruit at index place - 1.
        for (const RecruitedWrestler& r : list) {
            auto item = carousel_->addItem();
            auto mark = RecruitCardGroup::create();
            item->insert(mark);
            recruits_.push_back({r, item, nullptr, mark});
        }
        carousel_->onMove = [this](int) {
            showNearCentre();
            updateFireCaption();
        };
        // The direct call to showNearCentre() builds the first cards whether or not start()
        // reports a move. Running it twice does no harm, since a card already built is left alone.
        carousel_->start(1);
        showNearCentre();

        // HIRE exists only while the roster has room: with MaxWrestlers at 10 and 10 wrestlers it
        // is not made and hire_ stays null, which is why toggleMark tests it. FIRE is offered
        // either way.
        if (CurrentManager.MaxWrestlers > int(CurrentManager.Wrestlers.size())) {
            hire_ = eng::Group::create();
            view()->insert(hire_);
            GUIModule::DisplayRoundButton(hire_, "Hire", "HIRE", 320, [this](const eng::TouchEvent& e) {
                if (e.phase == eng::TouchPhase::Ended) hire();
            });
        }
        fire_ = GUIModule::DisplayRoundButton(view(), "Fire", "FIRE", GUIModule::kRoundButtonLeftX,
                                              [this](const eng::TouchEvent& e) {
                                                  if (e.phase == eng::TouchPhase::Ended) toggleMark();
                                              });
    }

    // Builds the cards that come near the centre and drops those that went far from it; the
    // marks stay with their slots, so a dropped card comes back marked as it was.
    void showNearCentre() {
        const int centre = carousel_->centre();
        for (int i = 1; i <= int(recruits_.size()); ++i) {
            Recruit& r = recruits_[size_t(i - 1)];
            const int reach = std::abs(i - centre);
            if (reach <= kShownReach && !r.card) {
                // The card draws straight into the slot, so its trait legend opens over the row.
                r.card = std::make_unique<RecruitedWrestlerCard>(r.record);
                r.card->create(r.item);
                // The card was drawn into the slot after the mark and would cover it, so the mark
                // is lifted back on top each time a card is built.
                r.item->toFront(r.mark.get());
            } else if (reach > kKeptReach && r.card) {
                // The children are copied first because removeSelf() takes parts out of the slot
                // while the loop runs. Everything but the mark goes, and only then is the card
                // object that drew it released.
                const std::vector<eng::DisplayObjectPtr> parts = r.item->children();
                for (const eng::DisplayObjectPtr& part : parts)
                    if (part != r.mark) part->removeSelf();
                r.card.reset();
            }
            // A slot four or five places out keeps a card it already has but is hidden; coming
            // back within three places only makes it visible again.
            r.item->isVisible = reach <= kShownReach;
        }
    }

    // Needs a recruit in the list, as centre() 1 maps to index 0. toggleMark and hire return early
    // on an empty list, and onMove is set only by showCarousel, which is called with at least one
    // recruit.
    Recruit& centred() { return recruits_[size_t(carousel_->centre() - 1)]; }

    void updateFireCaption() {
        // The caption is tested because a carousel move can come before the FIRE button has been
        // created.
        if (fire_.caption) fire_.caption->setText(centred().mark->Fired ? "CANCEL" : "FIRE");
    }

    // Flips the centred recruit's mark and moves marked_ by one with it, so the count equals the
    // number of marks set. After two marks it is 2, REFRESH shows and HIRE is hidden; both marks
    // must be cancelled before that turns round again.
    void toggleMark() {
        if (!carousel_ || recruits_.empty()) return;
        Recruit& r = centred();
        r.mark->setFired(!r.mark->Fired);
        marked_ += r.mark->Fired ? 1 : -1;
        updateFireCaption();
        refresh_->isVisible = marked_ > 0;
        if (hire_) hire_->isVisible = marked_ == 0;
    }

    // Copies the marked records in carousel order. Recruits whose cards were dropped are included
    // too, because the mark belongs to the slot and not to the card.
    std::vector<RecruitedWrestler> markedRecruits() const {
        std::vector<RecruitedWrestler> list;
        for (const Recruit& r : recruits_)
            if (r.mark->Fired) list.push_back(r.record);
        return list;
    }

    // Nothing is sent from here: the list and the return name are left in shared state for the
    // firing scene. The name is "Recruits" on this path and "Main" after a hire.
    void fireMarked() {
        FiredWrestlers = markedRecruits();
        FireRecruitLoadScene = "Recruits";
        goTo(scene::FireRecruits);
    }

    void hire() {
        // hiring_ is both the overlay and the busy flag. It is set before the request goes out, so
        // a second tap returns here and blocksBackKey() holds the back key.
        if (hiring_ || recruits_.empty()) return;
        // Written even when nothing is marked, so that hired() does not find a list left over from
        // an earlier visit.
        FiredWrestlers = markedRecruits();
        hiring_ = eng::Group::create();
        view()->insert(hiring_);
        GUIModule::DrawModalBlocker(hiring_, 0.8, 3);
        GUIModule::DisplayEmbossedText(
            {.text = "Hiring Wrestler...", .x = 320, .y = 480, .fontSize = 20, .DisplayGroup = hiring_});
        // Copied at the tap, so the request and its answer speak of the same recruit without
        // asking the carousel again.
        const std::string name = centred().record.WrestlerName;
        request([name] { return ManagerHireRecruit(name); }, [this, name](const Outcome&) { hired(name); });
    }

    void hired(const std::string& name) {
        if (CurrentManager.ServerError) return showServerError();
        // The hub centres on him by name; the record is the reloaded wrestler, not the recruit.
        CurrentManager.CurrentWrestler = nullptr;
        // Null entries are skipped and the first wrestler of that name is taken; without a match
        // CurrentWrestler stays null.
        for (const WrestlerPtr& w : CurrentManager.Wrestlers)
            if (w && w->WrestlerName == name) {
                CurrentManager.CurrentWrestler = w;
                break;
            }
        // Any marked recruits are fired after the hire has succeeded, so the way to the main menu
        // then leads through the firing scene.
        if (!FiredWrestlers.empty()) {
            FireRecruitLoadScene = "Main";
            goTo(scene::FireRecruits);
            return;
        }
        goTo(scene::GameMainMenu);
    }

    GUIModule::RoundButton back_, fire_;
    std::shared_ptr<eng::Group> refresh_, hire_, loading_, hiring_;
    std::unique_ptr<SwipeCarousel> carousel_;
    std::vector<Recruit> recruits_;
    int marked_ = 0;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_ShowAvailableRecruits() {
    return std::make_unique<ShowAvailableRecruitsScene>();
}

}  // namespace game
