#pragma once
// A strip of up to ten win and loss circles, newest first, running to the right of its origin.
#include <memory>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"

namespace game {

class ResultsGraphic {
  public:
    // results: one letter per match, oldest first ("W" win, "D" win by DQ, "Q" loss by DQ, any
    // other letter a loss). Empty or absent draws nothing.
    ResultsGraphic(std::optional<std::string> results, int streak = 0);

    void create(const std::shared_ptr<eng::Group>& parent);

    std::optional<std::string> Results;
    int Streak = 0;  // kept for the callers; not drawn
    std::shared_ptr<eng::Group> DisplayGroup;
};

}  // namespace game
