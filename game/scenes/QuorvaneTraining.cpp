/*
 * Works out how much training a wrestler may still get, reads the server's reply and runs the
 * screen that sells the sessions. The scene goes one way: onCreate draws the offers, train()
 * covers the screen and sends the request, trained() shows the gains and asks for the manager
 * record, and reloaded() adds the DONE button. A server error at either answer leads to the error
 * screen instead. The three free functions hold the rules and touch no screen state.
 */
#include "game/scenes/QuorvaneTraining.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "game/classes/SlicePanel.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Numbers.h"
#include "game/libs/Palette.h"
#include "game/libs/WrestlerFunctions.h"
#include "game/libs/WrestlerWebFunctions.h"
#include "game/scenes/GameScene.h"

namespace game {

TrainingCaps WorkOutTrainingCaps(const Wrestler& w) {
    TrainingCaps c;
    c.careerLeft = w.MaxQuorvaneTraining - w.CurrentQuorvaneTraining;
    // Example: a career cap of 50 with 45 used, 10 of them this year, leaves 5. The year cap is
    // then min(30, 5 + 10) = 15 and the year has 5 left. With plenty of career room the cap is 30,
    // so 25 sessions this year leave 5.
    c.yearCap = std::min(30, c.careerLeft + w.QuorvaneTrainingThisYear);
    c.yearLeft = c.yearCap - w.QuorvaneTrainingThisYear;
    return c;
}

bool TrainingOfferAvailable(const TrainingCaps& caps, long long credits, int sessions) {
    // Exact amounts are enough: 12500 credits buy 5 sessions if both caps have at least 5 left. A
    // cap that is already overrun gives a negative remainder and refuses every offer.
    return credits >= kTrainingPrice * sessions && caps.careerLeft >= sessions && caps.yearLeft >= sessions;
}

TrainingGains ReadTrainingReply(const std::optional<std::vector<double>>& reply) {
    TrainingGains g;
    // The early returns hand back the default of 13 zeros, so callers may index the gains even
    // when nothing was trained.
    if (!reply || reply->size() != 13) return g;
    // A first entry below 0: the server trained nothing.
    if ((*reply)[0] < 0) return g;
    // A first entry of 0 still counts as trained: only a negative one marks a refusal, and the
    // other entries are not checked.
    g.trained = true;
    g.gains = *reply;
    return g;
}

namespace {

constexpr const eng::Color& kWhite = Palette::White;
constexpr const eng::Color& kYellow = Palette::Amber;
constexpr const eng::Color& kGrey = Palette::Grey;

struct Offer {
    int sessions;
    const char* line;
    const char* caption;
};
// The prices are written out in the texts, while availability is worked out from kTrainingPrice. A
// change of price or session count has to be made in both places.
const Offer kOffers[] = {{1, "Train once for 2500", "TRAIN x1"},
                         {2, "Train twice for 5000", "TRAIN x2"},
                         {5, "Train five times for 12500", "TRAIN x5"},
                         {10, "Train ten times for 25000", "TRAIN x10"}};

// One visit trains at most once: busy_ is set by train() and not cleared again, so another
// training needs a new scene.
class QuorvaneTrainingScene : public GameScene {
  private:
    void onCreate() override {
        wrestler_ = CurrentManager.CurrentWrestler;
        standardFrame({.onBack = [this] {
            // Once training has started BACK does nothing; the way out is then DONE or the error
            // screen.
            if (!busy_) goTo(scene::GameMainMenu, eng::SceneEffect::SlideLeft, 300);
        }});
        const long long credits = CurrentManager.Credits;
        GUIModule::DisplayImage("images/SimpleCoin.png", 30, 30, 470, yMin + 90, view());
        GUIModule::EmbossedLine(view(), std::to_string(credits), 492, yMin + 90, 26, kWhite,
                                eng::TextAlign::Left, 140);
        // Without a current wrestler the screen stays at the frame and the credits, and no offers
        // are drawn.
        if (!wrestler_) return;
        const Wrestler& w = *wrestler_;
        caps_ = WorkOutTrainingCaps(w);

        SlicePanel panel(170, 170, 110, yMin + 120, "Blue");
        panel.create(view());
        auto holder = eng::Group::create();
        holder->x = 110;
        holder->y = float(yMin + 120);
        view()->insert(holder);
        picture_ = std::make_unique<WrestlerPicture>(154, 154, w.Picture, false, true);
        picture_->create(holder);
        GUIModule::EmbossedLine(view(), w.WrestlerName, 210, yMin + 140, 30, kWhite, eng::TextAlign::Left,
                                410);

        double y = yMin + 240;
        GUIModule::EmbossedLine(view(),
                                "Quorvane Training Sessions Used: " + NumberText(w.CurrentQuorvaneTraining) +
                                    " of " + NumberText(w.MaxQuorvaneTraining),
                                320, y, 24);
        GUIModule::EmbossedLine(
            view(),
            "Quorvane Training Used This Year: " + NumberText(w.QuorvaneTrainingThisYear) + " of " +
                NumberText(caps_.yearCap),
            320, y + 34, 24);
        GUIModule::EmbossedLine(view(), "Select the number of credits to spend", 320, y + 86, 24, kYellow);
        GUIModule::EmbossedLine(view(), "on Quorvane Training", 320, y + 116, 24, kYellow);

        y += 170;
        for (const Offer& offer : kOffers) {
            // Availability is fixed at drawing time from the caps and credits read above. The
            // offers start 410 below yMin and follow every 100, so the fourth is at 710.
            drawOffer(offer, y, TrainingOfferAvailable(caps_, credits, offer.sessions));
            y += 100;
        }
    }

    void drawOffer(const Offer& offer, double y, bool available) {
        GUIModule::EmbossedLine(view(), offer.line, 305, y, 24, kWhite, eng::TextAlign::Center, 560);
        const double lineWidth = std::min<double>(560, eng::measureText("Lato-Bold", 24, offer.line).width);
        GUIModule::DisplayImage("images/SimpleCoin.png", 24, 24, 305 + lineWidth / 2 + 18, y, view());
        const int n = offer.sessions;
        GUIModule::DisplayButtonWidget("images/Button_Gold.png", "images/Button_Gold.png", 220, 46, 320,
                                       y + 44, view(), [this, n, available](const eng::TouchEvent& e) {
                                           // An offer that can't be bought keeps its button; the
                                           // touch is ignored and only the dim caption shows the
                                           // difference.
                                           if (e.phase == eng::TouchPhase::Ended && available) train(n);
                                       });
        GUIModule::DisplayTextShadow({.text = offer.caption,
                                      .x = 320,
                                      .y = y + 44,
                                      .font = "Lato-Bold",
                                      .fontSize = 24,
                                      .color = available ? kWhite : Palette::DimGrey,
                                      .DisplayGroup = view(),
                                      .ShadowColor = {0, 0, 0, 0.6f},
                                      .ShadowDepth = 2});
    }

    void train(int sessions) {
        // Stops a second tap from sending another paid request, and a tap that comes while the
        // screen is already being left.
        if (busy_ || leaving() || !wrestler_) return;
        busy_ = true;
        sessions_ = sessions;
        // The blocker, the spinner, the summary and DONE all go into this one group, which stays
        // up for the rest of the visit and keeps the offers covered.
        cover_ = eng::Group::create();
        view()->insert(cover_);
        GUIModule::DrawModalBlocker(cover_, 0.9);
        spinner_ = GUIModule::ShowBusyOverlay(cover_, "Performing Intense Training...");
        // The session count is copied into the request, which goes out 3 s later, so the overlay
        // shows for at least that long.
        request([sessions] { return ServiceQuorvaneTraining(sessions); },
                [this](const Outcome&) { trained(); }, 3000);
    }

    void trained() {
        if (CurrentManager.ServerError) return showServerError();
        // Only the spinner goes; the blocker stays as the background of the summary.
        if (spinner_) spinner_->removeSelf();
        // The reply is read and drawn before the reload is requested, so the summary does not
        // depend on how the reload turns out.
        drawSummary(ReadTrainingReply(CurrentManager.LastWebRequest));
        request([] { return LoadManagerDetailsFromServer(); }, [this](const Outcome&) { reloaded(); }, 100);
    }

    void drawSummary(const TrainingGains& result) {
        double y = yMin + 90;
        GUIModule::EmbossedLine(cover_, "Training Summary for " + wrestler_->WrestlerName, 320, y, 28, kWhite,
                                eng::TextAlign::Center, 600);
        GUIModule::EmbossedLine(
            cover_, "Training Sessions: " + std::to_string(result.trained ? sessions_ : 0), 320, y + 40, 24);
        y += 95;
        for (int code = 1; code <= 13; ++code) {
            // Codes count from 1 and the gains from 0: code 5 reads gains[4], and code 13, the hit
            // points, reads gains[12].
            const double gain = result.trained ? result.gains[size_t(code - 1)] : 0;
            const std::string name = code <= 12 ? GetSkillName(code).value_or("") : "Hit Points";
            // The icon's file name is built from the displayed name, spaces included, so renaming
            // a skill also changes the image that is looked up.
            GUIModule::DisplayImage("images/SkillIcon" + name + ".png", 34, 34, 150, y, cover_);
            if (gain > 0)
                GUIModule::EmbossedLine(cover_, name + " improved by " + NumberText(gain), 180, y, 22, kWhite,
                                        eng::TextAlign::Left, 400);
            else
                GUIModule::EmbossedLine(cover_, name + " no improvement", 180, y, 22, kGrey,
                                        eng::TextAlign::Left, 400);
            y += 40;
        }
    }

    void reloaded() {
        if (CurrentManager.ServerError) return showServerError();
        // DONE appears only after the record has been reloaded, so the player can't return to the
        // hub with the figures from before the training.
        GUIModule::DisplayRoundButton(cover_, "Next", "DONE", GUIModule::kRoundButtonRightX,
                                      [this](const eng::TouchEvent& e) {
                                          if (e.phase == eng::TouchPhase::Ended)
                                              goTo(scene::GameMainMenu, eng::SceneEffect::SlideLeft, 300);
                                      });
    }

    WrestlerPtr wrestler_;
    TrainingCaps caps_;
    std::unique_ptr<WrestlerPicture> picture_;
    std::shared_ptr<eng::Group> cover_, spinner_;
    // Kept for the summary's headline, as the reply holds gains but no session count.
    int sessions_ = 0;
    bool busy_ = false;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_QuorvaneTraining() { return std::make_unique<QuorvaneTrainingScene>(); }

}  // namespace game
