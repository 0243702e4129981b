/*
 * Draws three staff posts one above the other, each with its large card, the cards held for it
 * and, where a held card beats the present member, an upgrade offer. onCreate ties each Post to
 * its entry in kPosts, and drawPost reads level and expiry from CurrentManager through member
 * pointers, so the same code serves all three. A hire sends the id of the best card to the server
 * and on success redraws the large card and the time line of that post. The posts share hiring_,
 * so one hire runs at a time.
 */
#include "game/scenes/Staff.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/classes/StaffCard.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Palette.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/WrestlerFunctions.h"
#include "game/scenes/GameScene.h"

namespace game {

std::string StaffTimeLeftText(std::optional<long long> seconds) {
    // A member whose term ran out after the load, or a date the server garbled, has no time left.
    if (!seconds || *seconds < 0) return "0 minutes";
    // Min2Day is given minutes: 3600 seconds become 60.0. The division is done in double, so 90
    // seconds are passed on as 1.5.
    return Min2Day(double(*seconds) / 60.0);
}

namespace {

// The large card is drawn at this scale so that three posts fit 220 units apart with room for
// UPGRADE under a card.
constexpr double kLargeScale = 0.7;
constexpr double kSmallScale = 0.4;
constexpr double kCardX = 100;
constexpr double kTextX = 190;
constexpr double kSmallX = 215;
constexpr double kSmallStep = 30;
constexpr double kFirstPostY = 235;
// With the first post at 235 the three lie at yMin + 235, 455 and 675; the offsets inside a post
// are all counted from that y.
constexpr double kPostStep = 220;

// level and expiry are pointers to members of Manager, so m.*(info->level) reads the trainer's
// level for one post and the scout's for another without a switch. role selects the held cards,
// and name is both passed to StaffCard and put into the offer texts.
struct PostInfo {
    int role;
    const char* name;
    const char* title;
    int Manager::*level;
    std::string Manager::*expiry;
    std::array<const char*, 2> description;
};

// The order here is the order on the screen. onCreate walks posts_ and this table with one index,
// so the table needs an entry for each element of posts_.
const PostInfo kPosts[] = {
    {1,
     "Trainer",
     "TRAINER",
     &Manager::TrainerLevel,
     &Manager::TrainerExpiry,
     {"Trainers increase the chance that your wrestler's skills will", "increase after a match"}},
    {2,
     "Recruiter",
     "RECRUITER",
     &Manager::RecruiterLevel,
     &Manager::RecruiterExpiry,
     {"Recruiters improve the quality of wrestlers when opening", "Wrestler Packs"}},
    {3,
     "Scout",
     "SCOUT",
     &Manager::ScoutLevel,
     &Manager::ScoutExpiry,
     {"Scouts look for weaknesses in your opponents, increasing",
      "the chance they will have a consistency penalty"}},
};

const std::vector<std::string> kHelp = {
    "There are three kinds of staff member: Trainers, Recruiters and Scouts. You find them in the "
    "Manager Packs in the Store.",
    "A Trainer raises the chance that your wrestlers improve their skills after a match.",
    "A Recruiter brings better wrestlers out of the Wrestler Packs you buy in the Store.",
    "A Scout raises the chance that your opponents come to a match with a Consistency Penalty and "
    "lower skills.",
    "A staff member you hire stays with you for one week.",
};

// The card of the highest quality; the first of equals.
std::optional<Card> BestCard(const std::vector<Card>& cards) {
    // Only a strictly higher quality replaces the choice: of 2, 4, 4 the second card is returned.
    // An empty list gives no card, which drawPost and hire both test for.
    std::optional<Card> best;
    for (const Card& c : cards)
        if (!best || c.CardQuality > best->CardQuality) best = c;
    return best;
}

// Measures against the server's time stored in the record, so the clock of the device plays no
// part. If either date is unreadable there is no value, and a term already over gives a negative
// number; StaffTimeLeftText turns both into "0 minutes".
std::optional<long long> SecondsLeft(const std::string& expiry) {
    auto end = makeTimeStamp(expiry);
    auto now = makeTimeStamp(CurrentManager.ServerDateTime);
    if (!end || !now) return std::nullopt;
    return *end - *now;
}

class StaffScene : public GameScene {
  private:
    // Touch listeners and the answer to a hire hold a reference to a Post, so it must not move;
    // posts_ is a fixed array in the scene for that reason to hold. The display pointers are kept
    // so that hired() can replace or remove single parts.
    struct Post {
        const PostInfo* info = nullptr;
        double y = 0;
        std::vector<Card> cards;
        std::optional<Card> best;
        std::shared_ptr<eng::Group> largeCard;
        std::unique_ptr<StaffCard> largeFace;
        GUIModule::TextPtr available;
        std::shared_ptr<eng::Group> offer;
    };

    void onCreate() override {
        standardFrame({.title = "Current Staff Members",
                       .helpTitle = "Staff View Help",
                       .helpPages = kHelp,
                       .onBack = [this] { goTo(scene::GameMainMenu); },
                       .backX = GUIModule::kRoundButtonRightX});
        for (size_t i = 0; i < posts_.size(); ++i) {
            posts_[i].info = &kPosts[i];
            posts_[i].y = yMin + kFirstPostY + kPostStep * double(i);
            drawPost(posts_[i]);
        }
    }

    static GUIModule::TextPtr text(const GUIModule::GroupPtr& g, const std::string& s, double y, double size,
                                   const eng::Color& colour) {
        return GUIModule::DisplayText({.text = s,
                                       .x = kTextX,
                                       .y = y,
                                       .fontSize = size,
                                       .color = colour,
                                       .maxWidth = xMax - kTextX - 10,
                                       .align = eng::TextAlign::Left,
                                       .DisplayGroup = g});
    }

    // Serves the first drawing and the redraw after a hire, so it removes the group of an earlier
    // call first. The card itself sits at 0, 0 because the group carries position and scale.
    // touchToHire is false on the redraw, leaving a newly filled post without the hire listener.
    void drawLargeCard(Post& p, bool touchToHire) {
        const Manager& m = CurrentManager;
        if (p.largeCard) p.largeCard->removeSelf();
        p.largeCard = eng::Group::create();
        p.largeCard->x = float(kCardX);
        p.largeCard->y = float(p.y);
        p.largeCard->xScale = p.largeCard->yScale = float(kLargeScale);
        view()->insert(p.largeCard);
        p.largeFace =
            std::make_unique<StaffCard>(0, 0, p.info->name, m.*(p.info->level), m.*(p.info->expiry), p.cards);
        if (touchToHire)
            p.largeFace->addEventListener("touch", eng::TouchListener([this, &p](const eng::TouchEvent& e) {
                                              if (e.phase == eng::TouchPhase::Began) hire(p);
                                              return true;
                                          }));
        p.largeFace->create(p.largeCard);
    }

    // The old line is removed and its pointer cleared before the level is tested, so a post
    // without a member ends up with no line at all.
    void drawAvailable(Post& p) {
        if (p.available) p.available->removeSelf();
        p.available = nullptr;
        const Manager& m = CurrentManager;
        if (m.*(p.info->level) <= 0) return;
        p.available = text(view(), "Available for " + StaffTimeLeftText(SecondsLeft(m.*(p.info->expiry))),
                           p.y - 50, 14, Palette::White);
    }

    void drawPost(Post& p) {
        const Manager& m = CurrentManager;
        const int level = m.*(p.info->level);
        p.cards = ManagerStaffCards(p.info->role);
        p.best = BestCard(p.cards);

        // At level 0 with cards held, the large card itself takes the hire touch. At level 2 with
        // a best quality of 3 the upgrade offer appears; at level 3 with a best of 3 neither
        // applies and the description is shown. The tests on level keep the two flags from being
        // true together.
        const bool hireable = level == 0 && !p.cards.empty();
        const bool upgrade = level > 0 && p.best && level < p.best->CardQuality;
        drawLargeCard(p, hireable);
        text(view(), p.info->title, p.y - 72, 16, Palette::White);
        drawAvailable(p);
        drawSmallCards(p);

        if (upgrade) {
            // Texts and button share one group so that hired() can take the whole offer away in
            // one step.
            p.offer = eng::Group::create();
            view()->insert(p.offer);
            const std::string quality = CardQualityTextFromValue(p.best->CardQuality).value_or("");
            text(p.offer, "You have a " + quality + " " + p.info->name + " available", p.y + 68, 18,
                 Palette::Yellow);
            text(p.offer, std::string("Touch Upgrade to hire new ") + p.info->name, p.y + 90, 18,
                 Palette::Yellow);
            GUIModule::DisplayButtonWidget("images/Button.png", "images/Button.png", 140, 40, kCardX,
                                           p.y + 100, p.offer, [this, &p](const eng::TouchEvent& e) {
                                               if (e.phase == eng::TouchPhase::Began) hire(p);
                                           });
            GUIModule::DisplayText({.text = "UPGRADE",
                                    .x = kCardX,
                                    .y = p.y + 100,
                                    .fontSize = 14,
                                    .color = Palette::White,
                                    .DisplayGroup = p.offer});
        } else {
            text(view(), p.info->description[0], p.y + 70, 14, Palette::LightGrey);
            text(view(), p.info->description[1], p.y + 90, 14, Palette::LightGrey);
        }
    }

    void drawSmallCards(const Post& p) {
        if (p.cards.empty()) return;
        // Many cards close up so the row stays on screen.
        const double room = xMax - 40 - kSmallX;
        // The step is 30 until the row would overrun. With a room of 385, five cards keep 30,
        // while sixteen get 385 / 15, about 25.7. A single card takes 0, which avoids a division
        // by zero.
        const double step = p.cards.size() > 1 ? std::min(kSmallStep, room / double(p.cards.size() - 1)) : 0;
        // The first card of the list in front: draw from the last.
        for (size_t i = p.cards.size(); i-- > 0;) {
            auto holder = eng::Group::create();
            holder->x = float(kSmallX + step * double(i));
            holder->y = float(p.y + 10);
            holder->xScale = holder->yScale = float(kSmallScale);
            view()->insert(holder);
            // The StaffCard is a temporary that ends with this statement, as the small cards take
            // no touch; the large one, which may carry a listener, is kept in largeFace.
            StaffCard(0, 0, p.info->name, p.cards[i].CardQuality).create(holder);
        }
    }

    void hire(Post& p) {
        // Refuses while another hire is running, when no card is held and when the best card has
        // no id. Past this line both optionals can be dereferenced.
        if (hiring_ || !p.best || !p.best->ManagerCardID) return;
        hiring_ = eng::Group::create();
        view()->insert(hiring_);
        GUIModule::DrawModalBlocker(hiring_, 0.9, 3);
        GUIModule::ShowBusyOverlay(hiring_, "Hiring Staff...");
        const long long cardId = *p.best->ManagerCardID;
        request([cardId] { return ServiceUseStaffCard(cardId); }, [this, &p](const Outcome&) { hired(p); });
    }

    // The overlay goes first, whatever the answer, and clearing hiring_ lets hire() run again. On
    // success the level and expiry are read afresh from CurrentManager by the two draw calls.
    void hired(Post& p) {
        if (hiring_) hiring_->removeSelf();
        hiring_ = nullptr;
        if (CurrentManager.ServerError) return showServerError();
        if (p.offer) p.offer->removeSelf();
        p.offer = nullptr;
        drawLargeCard(p, false);
        drawAvailable(p);
    }

    std::array<Post, 3> posts_;
    std::shared_ptr<eng::Group> hiring_;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_Staff() { return std::make_unique<StaffScene>(); }

}  // namespace game
