#include "game/libs/AnimationHelper.h"

#include "engine/display/DisplayObject.h"
#include "engine/time/Runtime.h"

namespace game {

void setPath(const std::shared_ptr<eng::DisplayObject>& object, const std::vector<PathPoint>& points,
             const PathOptions& options) {
    if (!object) return;
    // All legs are scheduled now; each takes its start values when its own wait ends, which is
    // the moment the previous leg has finished, so the legs chain without callbacks.
    double startAt = 0;
    for (const PathPoint& p : points) {
        startAt += p.delay;
        eng::TweenProps props;
        props.time = p.time;
        props.delay = startAt;
        props.x = float(p.x);
        props.y = float(p.y);
        props.rotation = float(p.rotation);
        props.tag = options.tag;
        eng::Transition::to(object, props, eng::easing::linear);
        startAt += p.time;
    }
}

}  // namespace game
