#pragma once
// What the tournament, rankings and friends screens share: their overlays, the BACK button at
// the bottom right, heading bars, scrolling lists, tappable portraits and the wrestler list of a
// manager (his own at once, anyone else's asked of the server).
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/ScrollView.h"
#include "game/libs/GUIModule.h"
#include "game/libs/Numbers.h"
#include "game/libs/Palette.h"
#include "game/libs/Records.h"
#include "game/scenes/GameScene.h"

namespace game {

inline std::string Num(long long v) { return std::to_string(v); }
// The twelve skills added up.
double SkillSum(const SkillSet& skills);

// How far a wrestler's world rank moved since the start of the day, as the lists show it.
struct RankMove {
    bool shown = false;  // false: the rank did not move, no arrow
    bool up = true;
    int amount = 0;  // absolute value
};
RankMove RankChange(int previousRanking, int ranking);

class CompeteScene : public GameScene {
  protected:
    // A black cover at 0.3 with "Loading from Server..." at its centre (the world lists).
    std::shared_ptr<eng::Group> lightLoadingOverlay();
    // A dark cover with the turning spinner and a caption.
    std::shared_ptr<eng::Group> spinnerOverlay(const std::string& caption, double alpha = 0.8);
    // A dark rounded bar with a light outline and a centred caption.
    static void headingBar(const std::shared_ptr<eng::Group>& group, const std::string& text, double x,
                           double y, double width, double height, double fontSize = 24);
    // A portrait without blinking centred at (x, y) in group; a single tap opens the wrestler's
    // details over this screen, with the owner's actions asked for unless ownerActions is false
    // (the popup offers them only on the player's own wrestlers anyway).
    void portrait(const std::shared_ptr<eng::Group>& group, const WrestlerPtr& wrestler, double x, double y,
                  double size, bool ownerActions = true);
    // The details popup over this screen: with the owner's actions asked for through the hook
    // that every wrestler list uses, else without them.
    void openDetails(const WrestlerPtr& wrestler, bool ownerActions = true);
    // The wrestler list of the named manager: the player's own at once, anyone else's from the
    // server under a busy overlay; a failed fetch leads to the connection-error screen.
    void showManagerWrestlers(const std::string& managerName);
};

}  // namespace game
