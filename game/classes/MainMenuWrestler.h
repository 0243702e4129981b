#pragma once
// A wrestler's tile in the home hub's carousel: portrait, name, ages, fame, ranking, record,
// recent results, affinity and traits, his energy clock with WRESTLE and DETAILS, and his line
// in the weekly tournament. The energy-attach screen shows the same tile in ATTACH mode, where
// its one button hands every touch to AttachPrompt.
//
// Hold tiles by pointer (they are neither copied nor moved: their timers call back into them).
// removeSelf (or destroying the tile) cancels every timer and bus listener the tile started;
// the drawing goes with the slot group, which the screen removes.
//
// Calls the hooks SetupMatch, LoadWrestlerDetails and AttachPrompt (game/libs/Hooks.h).
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/time/Timer.h"
#include "game/libs/GUIModule.h"
#include "game/libs/Hooks.h"
#include "game/libs/Records.h"
#include "game/libs/eventDispatcher.h"

namespace game {

class MainMenuWrestler : public OpeningCard {
  public:
    MainMenuWrestler(WrestlerPtr wrestler, bool attachEnergy = false);
    ~MainMenuWrestler();
    MainMenuWrestler(const MainMenuWrestler&) = delete;
    MainMenuWrestler& operator=(const MainMenuWrestler&) = delete;

    // Draws the tile into group, centred on its origin, registers the anti-age refresh and,
    // outside ATTACH mode, runs the first energy tick at once and starts the clock.
    void create(const std::shared_ptr<eng::Group>& group);

    // Stops the clock, the pending delays and the bus listeners. Draws nothing away.
    void removeSelf();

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
    void entryAnswered();
    void checkAge();
    std::shared_ptr<eng::Group> screenGroup() const;
    void showNotice(const std::string& text);

    std::shared_ptr<eng::Group> root_;  // the tile's own group inside DisplayGroup; owns the timers
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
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

    Listener checkAgeListener_;
    Listener enterListener_;
    eng::TimerHandle enterDelay_;
    std::vector<eng::TimerHandle> ageDelays_;
};

}  // namespace game
