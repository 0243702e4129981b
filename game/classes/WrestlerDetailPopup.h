#pragma once
// The popup that shows one wrestler in full over whatever screen asked for it: name, portrait,
// ages, fame, rank, division, record, traits, the twelve skills and the hit points after the
// aging penalty. HISTORY opens his career; for the owner (opened with the owner's flag on one
// of the signed-in manager's own wrestlers) it also carries the illegal-moves switch, MATCHES
// with replays, RENAME, FIRE or RETIRE and the training block.
//
// The popup is a node inside the screen that shows it and goes with that screen. Once the
// screen starts to leave, or the popup is closed or removed, none of its timers or answers does
// anything.
//
// Make it with std::make_shared (or Open) and call create once; the group it is drawn into
// holds it, so the caller need not.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "game/libs/GUIModule.h"
#include "game/libs/Hooks.h"
#include "game/libs/Node.h"
#include "game/libs/Records.h"

namespace eng {
class Switch;
}

namespace game {

class WrestlerDetailPopup : public Node {
  public:
    // Draws nothing yet. parent: the card that opened the popup (its name label follows a
    // rename while the card is there), or none.
    WrestlerDetailPopup(WrestlerPtr wrestler, bool showCurrentManagerButtons,
                        std::weak_ptr<OpeningCard> parent = {});
    ~WrestlerDetailPopup();
    WrestlerDetailPopup(const WrestlerDetailPopup&) = delete;
    WrestlerDetailPopup& operator=(const WrestlerDetailPopup&) = delete;

    // Makes a popup and draws it into group.
    static std::shared_ptr<WrestlerDetailPopup> Open(WrestlerPtr wrestler, bool showCurrentManagerButtons,
                                                     std::weak_ptr<OpeningCard> parent,
                                                     const GUIModule::GroupPtr& group);

    // Draws the popup into DetailGroup, inserts itself on top of group and lets it grow open.
    // When the popup shows the owner's actions, the wrestler becomes CurrentWrestler first.
    void create(const GUIModule::GroupPtr& group);

    // The record shown, shared with the caller; the switch and a rename write into it.
    WrestlerPtr Wrestler;
    GUIModule::GroupPtr DetailGroup;
    bool ShowCurrentManagerButtons = false;
    GUIModule::TextPtr WrestlerName;  // the name in the title bar
    std::weak_ptr<OpeningCard> Parent;

    // The wrestler's ManagerName is the signed-in manager's.
    bool IsOwner() const;
    // Owner, and the owner's actions were asked for.
    bool ShowsOwnerActions() const;
    // False once closed or once the screen that shows the popup has begun to leave.
    bool Shown() const;

    // The age as the views show it: real age, three blanks and the felt age in brackets once
    // years have been taken off; else the age alone.
    static std::string AgeText(const game::Wrestler& wrestler);
    // "Mar 05 14:22" from a server date; none when the text is too short or its month is not
    // 01 to 12.
    static std::optional<std::string> RowDateText(const std::string& stamp);
    // RENAME is offered: fame of 100 or more and a week since the last rename by the server's
    // clock (an unreadable date counts as long ago).
    static bool RenameAllowed(const game::Wrestler& wrestler, const std::string& serverDateTime);
    // The first `maxBytes` bytes of a UTF-8 text, without a character cut in two.
    static std::string CutToBytes(const std::string& text, size_t maxBytes);
    // The price of the next age reduction.
    static long long LowerAgePrice(const game::Wrestler& wrestler);

  private:
    // Main view.
    void drawMainView();
    void drawTitle(const GUIModule::GroupPtr& g, double y);
    void drawStats();
    void drawSkills();
    void drawTraits();
    void drawIllegalSwitch(double y);
    void drawBottomRow();
    void close();

    // Career history (WrestlerDetailHistory.cpp).
    void openHistory();
    void drawHistory();

    // Recent matches and replay (WrestlerDetailMatches.cpp).
    void openMatches();
    void drawMatches();
    void replay(size_t row);

    // Owner's actions (WrestlerDetailActions.cpp).
    void drawTrainingBlock();
    void openRename();
    void openFire();
    void openBoost();
    void openLowerAge();
    GUIModule::GroupPtr openOffer();
    void offerOk(const GUIModule::GroupPtr& panel, std::function<void()> onTap);
    void redrawAgeAndPrices();

    // A view stacked over the main view: blocker, panel, title bar, back arrow and X.
    GUIModule::GroupPtr openView(const std::string& stripTitle);

    // A screen change, while the popup is Shown().
    void leaveFor(const char* scene);
    // A busy overlay inside DetailGroup (or the given group).
    GUIModule::GroupPtr busy(const std::string& caption, double blockerAlpha = 0.9,
                             const GUIModule::GroupPtr& into = nullptr);

    bool closing_ = false;
    GUIModule::RectPtr blocker_;    // beneath the panel, outside it while it opens
    GUIModule::TextPtr titleName_;  // the name in the title bar drawn last

    GUIModule::TextPtr ageText_;
    GUIModule::TextPtr usageText_;
    GUIModule::TextPtr lowerAgeLine1_, lowerAgeLine2_;
    std::shared_ptr<eng::Switch> illegalSwitch_;
    std::weak_ptr<eng::Group> matchesView_;
    std::vector<MatchHistoryEntry> shownMatches_;  // the rows of the matches view
    GUIModule::RoundButton renameButton_;
};

}  // namespace game
