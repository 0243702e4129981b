#pragma once
// A wrestler's tile in the home hub's carousel: portrait, name, ages, fame, ranking, record,
// recent results, affinity and traits, his energy clock with WRESTLE and DETAILS, and his line
// in the weekly tournament. The energy-attach screen shows the same tile in ATTACH mode, where
// its one button hands every touch to AttachPrompt.
//
// A tile is a node in its slot group (make it with std::make_shared): its clock, delays, bus
// listeners and the entry's answer end when the tile is torn down, when its screen begins to
// leave, or at stop().
//
// Calls the hooks SetupMatch, LoadWrestlerDetails and AttachPrompt (game/libs/Hooks.h).
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/time/Timer.h"
#include "game/libs/GUIModule.h"
#include "game/libs/Hooks.h"
#include "game/libs/Node.h"
#include "game/libs/Records.h"

namespace game {

class MainMenuWrestler : public Node, public OpeningCard {
  public:
    MainMenuWrestler(WrestlerPtr wrestler, bool attachEnergy = false);
    ~MainMenuWrestler();
    MainMenuWrestler(const MainMenuWrestler&) = delete;
    MainMenuWrestler& operator=(const MainMenuWrestler&) = delete;

    // Draws the tile into itself and itself into group, centred on its origin, registers the
    // anti-age refresh and, outside ATTACH mode, runs the first energy tick at once and starts
    // the clock.
    void create(const std::shared_ptr<eng::Group>& group);

    // Stops the clock, the pending delays, the bus listeners and the entry's answer. Draws
    // nothing away.
    void stop() { scope().close(); }

    // The record in Wrestlers of CurrentManager itself, not a copy.
    WrestlerPtr Wrestler;
    bool AttachEnergy = false;
    std::shared_ptr<eng::Group> EnergyDisplayGroup;
    GUIModule::TextPtr TimerText;
    GUIModule::TextPtr ManagerRecoveryText;
    GUIModule::TextPtr ManagerRecoveryTimerText;
    eng::TimerHandle countDownTimer;  // empty in ATTACH mode
    bool CanWrestle = false;          // results of the latest clock tick
    bool CanWrestleAll = false;

  private:
    void drawTile();
    void drawTournamentLine();
    void drawEnergy();
    void tick();
    void addEnergySquare(int index);
    void enterTournament();
    void entryAnswered(const Outcome& o);
    void checkAge();
    std::shared_ptr<eng::Group> screenGroup() const;
    void showNotice(const std::string& text, std::function<void()> onClose = nullptr);

    std::shared_ptr<eng::Group> self() { return std::static_pointer_cast<eng::Group>(shared_from_this()); }
    double secs_ = 0;

    std::shared_ptr<eng::Image> wrestleButton_;
    GUIModule::TextPtr wrestleLabel_;
    GUIModule::TextPtr feltAge_;
    std::shared_ptr<eng::Group> managerRecoveryMark_;
    std::shared_ptr<eng::Group> recoveryCardMark_;
    GUIModule::TextPtr recoveryCardCount_;

    GUIModule::TextPtr tourneyText_;
    bool tourneyTappable_ = false;
    bool entering_ = false;
    std::shared_ptr<eng::Group> busyOverlay_;
};

}  // namespace game
