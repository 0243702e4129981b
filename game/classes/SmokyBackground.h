#pragma once
// The drifting smoke layer behind the screens. One instance, Smoky, lives for the whole run;
// each screen's standard background moves its group into the screen.
#include <memory>

#include "engine/display/DisplayObject.h"

namespace eng {
class Emitter;
}

namespace game {

class SmokyBackground {
  public:
    SmokyBackground();
    // Replaces DisplayGroup with a fresh group holding the started emitter. Start-up parks the
    // group at y = -2000 until the first screen takes it.
    void create();

    std::shared_ptr<eng::Group> DisplayGroup;
    std::shared_ptr<eng::Emitter> Emitter() const { return emitter_; }

  private:
    std::shared_ptr<eng::Emitter> emitter_;
};

// The one smoke layer of the run (made by start-up).
extern std::shared_ptr<SmokyBackground> Smoky;

}  // namespace game
