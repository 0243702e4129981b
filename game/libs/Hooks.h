#pragma once
// Screen hooks: functions that one screen installs each time it is opened (replacing what the
// screen opened before had installed) and that cards and other screens call. Cards include only
// this header, never a screen's. Calling a hook that no screen has installed writes a debug line
// and does nothing.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/display/DisplayObject.h"
#include "game/libs/GUIModule.h"
#include "game/libs/Records.h"

namespace game {

// The debug line of a call to a hook nobody installed; one definition for every kind of hook.
void ReportHookNotInstalled(const char* name);

template <class... Args>
class Hook {
  public:
    using Fn = std::function<void(Args...)>;
    explicit Hook(const char* name) : name_(name) {}
    // Returns a ticket naming this installation, for resetIf.
    unsigned long install(Fn fn) {
        fn_ = std::move(fn);
        return ++installs_;
    }
    Hook& operator=(Fn fn) {
        install(std::move(fn));
        return *this;
    }
    void reset() { fn_ = nullptr; }
    // Empties the hook unless someone installed another since the ticket's installation.
    void resetIf(unsigned long ticket) {
        if (ticket == installs_) reset();
    }
    explicit operator bool() const { return bool(fn_); }
    void operator()(Args... args) const {
        if (fn_)
            fn_(std::forward<Args>(args)...);
        else
            ReportHookNotInstalled(name_);
    }

  private:
    const char* name_;
    Fn fn_;
    unsigned long installs_ = 0;
};

// A card that can open a wrestler's details popup: the popup may replace its name label after a
// rename. The hub's tiles and the hall-of-fame cards are such cards.
class OpeningCard {
  public:
    virtual ~OpeningCard() = default;
    std::weak_ptr<eng::Group> DisplayGroup;  // the group the card was created in
    GUIModule::ShadowText WrestlerName;      // the card's name label
};

// The hub: a tile's WRESTLE (makes the wrestler current and opens the match setup).
extern Hook<const WrestlerPtr&> SetupMatch;
// The hub: the HIRE spot.
extern Hook<const eng::TapEvent&> ShowAvailableRecruits;
// The hub, Trophies and the un-retire screen: marks the wrestler as the signed-in manager's, makes
// him current and opens his details popup with the owner's actions over the installing screen.
extern Hook<const WrestlerPtr&, const std::shared_ptr<OpeningCard>&> LoadWrestlerDetails;
// Trophies (choose the wrestler for a comeback), then the un-retire screen (carry it out).
extern Hook<const WrestlerPtr&> UnRetire;
// The energy-attach screen: every touch of a tile's ATTACH button.
extern Hook<const eng::TouchEvent&> AttachPrompt;
// The wrestler list popup's portrait tap: opens the details popup inside the list's group.
extern Hook<const WrestlerPtr&, const std::shared_ptr<eng::Group>&> OpenWrestlerDetails;

}  // namespace game
