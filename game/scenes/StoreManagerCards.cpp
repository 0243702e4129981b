/*
 * Sells manager packs and plays out the opening of one, from purchase to the choice that ends the
 * screen. buy() sends the server request, reveal() deals the returned cards and adds them to
 * CurrentManager, and showFollowUp() runs on a timer once the dealing is under way.
 * ChooseFollowUp() picks the one card that decides that last step, and hire() sends a second
 * request if the player accepts a staff member. CurrentManager carries the state between these
 * steps: the pack is read from it, and the new cards and roster spot are written back to it.
 */
#include "game/scenes/StoreManagerCards.h"

#include <memory>
#include <utility>

#include "game/classes/BonusCard.h"
#include "game/libs/CardWebFunctions.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "game/scenes/PackStore.h"

namespace game {

// Each match overwrites the one before, so the loop runs to the end and the last match stands.
// With a staff card for a vacant post at index 1 and a roster spot at index 3, the result is
// RosterSpot with card 3. An empty pack, or one without a match, returns the default: Nothing and
// -1.
PackFollowUp ChooseFollowUp(const std::vector<Card>& cards) {
    PackFollowUp f;
    for (size_t i = 0; i < cards.size(); ++i) {
        const Card& c = cards[i];
        if (c.CardType == 8) {
            f = {PackFollowUp::RosterSpot, int(i)};
        } else if (c.CardType == 6) {
            // A level of 0 means the post is vacant. A staff card for a filled post leaves any
            // earlier choice as it was.
            const Manager& m = CurrentManager;
            const bool empty = (c.Params == 1 && m.TrainerLevel == 0) ||
                               (c.Params == 2 && m.RecruiterLevel == 0) ||
                               (c.Params == 3 && m.ScoutLevel == 0);
            if (empty) f = {PackFollowUp::StaffOffer, int(i)};
        }
    }
    return f;
}

// The numbers must stay in step with the posts tested in ChooseFollowUp: 1 Trainer, 2 Recruiter, 3
// Scout.
std::string StaffRoleName(double params) {
    if (params == 1) return "Trainer";
    if (params == 2) return "Recruiter";
    if (params == 3) return "Scout";
    return "";
}

namespace {

// Card places from the top of the screen; a card past the fourth takes the first's.
struct Place {
    double x, y;
};
// The order is the order of dealing: top, left, right, bottom. Each y is added to yMin, so the
// layout follows the top edge of the visible screen.
constexpr Place kCardPlaces[] = {{320, 300}, {140, 480}, {500, 480}, {320, 660}};

class StoreManagerCardsScene : public PackStore {
  public:
    StoreManagerCardsScene() : PackStore(true) {}

  private:
    void onCreate() override {
        drawStore("Manager Card Packs");
        drawStaffTile();
        // The preference is written in the callback and not here, so the introduction counts as
        // seen only when talk() runs that callback.
        if (!GetPreference(pref::FirstTimeMessage_StoreManagerCards))
            talk({"Choose a manager pack. The more you spend, the better the cards you get.",
                  "Every pack holds a sponsorship, a match bonus that stays with a wrestler for as long as "
                  "he keeps winning, two single-match bonuses and a fourth card.",
                  "The fourth card may be one more bonus, a new roster spot or even a new staff member."},
                 2, [] { SetPreference(pref::FirstTimeMessage_StoreManagerCards, "1"); });
    }

    void drawStaffTile() {
        auto area = DrawStoreTile(view(), "Purchase Staff", 320, yMin + 610, 300, 220);
        GUIModule::DisplayImage("images/DiamondStaffPack.png", 180, 180, 320, yMin + 610, view());
        area->addTapListener([this](const eng::TapEvent& e) {
            if (e.numTaps == 1) goTo(scene::StoreAppStoreManager);
            return true;
        });
    }

    // Returning early leaves the server uncalled. Otherwise the outcome of the request is handed
    // to reveal().
    void buy() override {
        const Manager& m = CurrentManager;
        // All three must hold: no recruits waiting, no wrestlers on the roster and fewer than 100
        // credits. With 60 credits and one recruit waiting, the purchase goes ahead.
        if (m.RecruitedWrestlerCount == 0 && m.Wrestlers.empty() && m.Credits < 100) {
            // A manager with nobody to wrestle must keep his credits for a wrestler pack.
            refund();
            talk({"Careful! Spend all your credits on manager packs and you will have none left to hire "
                  "wrestlers with.",
                  "Buy a wrestler pack first, so you have wrestlers to use your cards on."},
                 1, [this] { goTo(scene::StoreChoice); });
            return;
        }
        prepareRequest([] { return ServiceOpenManagerPack(); }, [this](const Outcome& o) { reveal(o); },
                       1200);
    }

    // A failed request, a missing pack and a pack without a card list all end in the server error,
    // before anything in CurrentManager is changed here.
    void reveal(const Outcome& o) {
        const auto& pack = CurrentManager.NewManagerPack;
        if (o.failed || !pack || !pack->ManagerCards) return showServerError();
        removeBusyOverlay();
        const std::vector<Card> cards = *pack->ManagerCards;

        for (size_t i = 0; i < cards.size(); ++i) {
            const Card& c = cards[i];
            const bool placed = i < std::size(kCardPlaces);
            const Place to = placed ? kCardPlaces[i] : kCardPlaces[0];
            // Each card starts at the middle of the screen and moveIn() takes it from there to its
            // place.
            auto face = std::make_shared<BonusCard>(320, yMin + 480, 148, 166, 20, 36, c.CardType,
                                                    c.CardQuality, c.Params, 0);
            face->create(nullptr);
            // Hidden until its own move begins; otherwise the waiting cards would lie in a visible
            // stack in the middle.
            face->DisplayGroup->alpha = 0;
            // Extra cards lie beneath the four, so the four stay in view.
            if (placed)
                revealLayer()->insert(face->DisplayGroup);
            else
                revealLayer()->insert(0, face->DisplayGroup);
            // The four places start at 0, 400, 800 and 1200 ms. A fifth card gets delay 0 and
            // travels with the first, underneath it.
            moveIn(face->DisplayGroup, to.x, yMin + to.y, placed ? double(i) * 400 : 0);
            faces_.push_back(face);
            // Kept in the local list too, so the new cards are there without loading the manager
            // again.
            CurrentManager.ManagerCards.push_back(c);
        }

        const PackFollowUp followUp = ChooseFollowUp(cards);
        // The spot is the server's from the deal on: leaving during the reveal must not lose it.
        if (followUp.kind == PackFollowUp::RosterSpot) CurrentManager.MaxWrestlers += 1;
        // The card is copied because the pack list is local and gone when the timer fires. For
        // Nothing the index is -1, so a blank card stands in and is not looked at.
        Card chosen = followUp.card >= 0 ? cards[size_t(followUp.card)] : Card{};
        // The last placed card sets off at 1200 ms, so 2000 leaves it 800 ms before the follow-up
        // appears.
        after(2000, [this, followUp, chosen] { showFollowUp(followUp.kind, chosen); });
    }

    // Nothing puts a plain BACK button on the screen; the other two kinds cover the cards with a
    // panel that has its own buttons.
    void showFollowUp(PackFollowUp::Kind kind, const Card& card) {
        switch (kind) {
            case PackFollowUp::Nothing:
                GUIModule::DisplayButtonWidget("images/ButtonCircleBack.png",
                                               "images/ButtonCircleBackDown.png", 120, 120, 320, yMax - 100,
                                               view(), [this](const eng::TouchEvent& e) {
                                                   if (e.phase == eng::TouchPhase::Ended)
                                                       goTo(scene::GameMainMenu);
                                               });
                GUIModule::DisplayEmbossedText(
                    {.text = "BACK", .x = 320, .y = yMax - 30, .fontSize = 18, .DisplayGroup = view()});
                return;
            case PackFollowUp::RosterSpot: {
                auto panel = modalPanel({"You have unlocked a new", "wrestler roster spot!"});
                panelButton(panel, "Back", "BACK", 320, [this](const eng::TouchEvent& e) {
                    if (e.phase == eng::TouchPhase::Ended) goTo(scene::GameMainMenu);
                });
                return;
            }
            case PackFollowUp::StaffOffer: {
                auto panel = modalPanel(
                    {"You have a new " + StaffRoleName(card.Params), "Would you like to hire him now?"});
                // Taken out by value because the button handler outlives the card reference. A
                // card without an id gives 0.
                const long long id = card.ManagerCardID.value_or(0);
                panelButton(panel, "Ok", "YES", 220, [this, id](const eng::TouchEvent& e) {
                    if (e.phase == eng::TouchPhase::Ended) hire(id);
                });
                panelButton(panel, "No", "NO", 420, [this](const eng::TouchEvent& e) {
                    if (e.phase == eng::TouchPhase::Began) goTo(scene::GameMainMenu);
                });
                return;
            }
        }
    }

    // The flag is set before the request goes out, so a second touch on YES cannot send the staff
    // card twice. It is not cleared again, since success leaves for the Staff screen and failure
    // goes to the server error.
    void hire(long long managerCardID) {
        if (hiring_) return;
        hiring_ = true;
        modalPanel({"Hiring..."});
        request([managerCardID] { return ServiceUseStaffCard(managerCardID); },
                [this](const Outcome& o) {
                    if (o.failed)
                        showServerError();
                    else
                        goTo(scene::Staff);
                });
    }

    // A cover that takes every tap and touch, and a grey rounded panel with the lines.
    GUIModule::GroupPtr modalPanel(const std::vector<std::string>& lines) {
        auto g = eng::Group::create();
        view()->insert(g);
        // The blocker goes into the group first, so the panel, its text and the buttons added
        // later lie above it.
        GUIModule::DrawModalBlocker(g, 0.8);
        GUIModule::DrawRectangle(320, yMin + 480, 560, 320, 16, {0.35f, 0.37f, 0.4f, 1}, 3,
                                 {0.75f, 0.78f, 0.82f, 1}, g);
        // Two lines stand at yMin + 380 and yMin + 422, clear of the buttons at yMin + 520. A
        // single line, as in "Hiring...", is moved down 100 to the middle of the panel.
        double y = yMin + 480 - 100 + (lines.size() == 1 ? 100 : 0);
        for (const std::string& line : lines) {
            GUIModule::DisplayEmbossedText(
                {.text = line, .x = 320, .y = y, .fontSize = 28, .maxWidth = 520, .DisplayGroup = g});
            y += 42;
        }
        return g;
    }

    // The image name forms both button pictures: "Ok" gives ButtonCircleOk.png and
    // ButtonCircleOkDown.png, and both must exist. Button and caption join the panel's group to
    // stay above its blocker.
    void panelButton(const GUIModule::GroupPtr& panel, const std::string& image, const std::string& caption,
                     double x, GUIModule::ButtonHandler onEvent) {
        GUIModule::DisplayButtonWidget("images/ButtonCircle" + image + ".png",
                                       "images/ButtonCircle" + image + "Down.png", 100, 100, x, yMin + 520,
                                       panel, std::move(onEvent));
        GUIModule::DisplayEmbossedText(
            {.text = caption, .x = x, .y = yMin + 590, .fontSize = 18, .DisplayGroup = panel});
    }

    // Holds the dealt cards for as long as the scene lives; reveal()'s own pointers end with each
    // turn of its loop.
    std::vector<std::shared_ptr<BonusCard>> faces_;
    bool hiring_ = false;
};

}  // namespace

// The class is local to this file, so other code obtains the scene through this function.
std::unique_ptr<eng::Scene> MakeScene_StoreManagerCards() {
    return std::make_unique<StoreManagerCardsScene>();
}

}  // namespace game
