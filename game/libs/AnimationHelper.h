#pragma once
// Moving an object along a list of points with chained linear tweens (match playback moves).
#include <memory>
#include <string>
#include <vector>

namespace eng {
class DisplayObject;
}

namespace game {

struct PathPoint {
    double x = 0;
    double y = 0;
    double time = 500;    // ms the leg takes
    double rotation = 0;  // degrees reached at the end of the leg (0 turns it upright again)
    double delay = 0;     // ms of wait before the leg
};

struct PathOptions {
    std::string tag;  // given to every tween of the path
};

// Schedules every leg at once: leg n starts after the delays and times of legs 1..n-1 plus its
// own delay, and runs from wherever the object stands then. The tweens stop with the object.
void setPath(const std::shared_ptr<eng::DisplayObject>& object, const std::vector<PathPoint>& points,
             const PathOptions& options = {});

}  // namespace game
