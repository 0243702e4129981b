// The choreography of each play line: the wrestlers' portraits move along paths in the ring,
// with props, skill icons, the referee's count and the hit sounds. Drawn for the own wrestler
// as the actor; the opponent's moves are the mirror image.
#include <random>

#include "engine/core/Log.h"
#include "engine/time/Runtime.h"
#include "game/libs/AnimationHelper.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "game/scenes/WrestlingMatch.h"

namespace game {

namespace {

// The generator is seeded once, on the first call, and lives on between calls. Both bounds are
// inclusive, so the result is 0, 1 or 2; slot 3 of the punch sounds is left to skill moves,
// finishers and dives.
int RandomPunch() {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 2)(generator);
}

}  // namespace

// The setting is read when the sound falls due, not when its timer is set, so sound switched off
// halfway through a line silences the rest of it.
void MatchPlayback::playSound(eng::SoundHandle sound) const {
    // At maximum speed the lines fly by too fast for sounds to mean anything.
    if (lineSpeed_ <= 0 || SoundEnabled != "1") return;
    if (eng::Audio* audio = GameAudio()) audio->play(sound, -1, 0, 0);
}

void MatchPlayback::bringToFront(int actor) {
    // The actor passes over his opponent but stays behind the ropes.
    if (!stage_.ring) return;
    // The order matters: the wrestler goes to the front first and the ropes after him, which
    // leaves the ropes on top of both men.
    if (stage_.wrestlers[actor]) stage_.ring->toFront(stage_.wrestlers[actor].get());
    if (stage_.ropes) stage_.ring->toFront(stage_.ropes.get());
}

// Each branch must lead either to a timer that calls EndPlayLine or to finish(). EndPlayLine moves
// the cursor and schedules the next line, so a branch that does neither leaves the match standing
// still.
void MatchPlayback::animate(LineKind kind, const Line& line) {
    auto unreadable = [&] {
        eng::debugLog("Match playback: unreadable play line " + std::to_string(cursor_) + "; the match ends");
        finish();
    };
    // A pin of other than five fields is the bare three-count, whoever is named on it; one of
    // five fields names its pinner, and a line naming no side ends the match.
    const bool pin = kind == LineKind::BarePin || kind == LineKind::Pin;
    if (pin && line.size() != 5) {
        playPin(line, std::nullopt);
        return;
    }
    const std::optional<int> actor = LineActor(line);
    if (!actor) return unreadable();
    if (pin) {
        playPin(line, *actor);
        return;
    }
    // This test has to come before the amount is read, because the word stands in the very field
    // that LineAmount wants as a number.
    if (kind == LineKind::Illegal && line.size() >= 5 && line[4] == "NOPE") {
        playIllegal(*actor, true, 0);
        return;
    }
    // A recovery needs a readable amount too, although playRecovery doesn't take it: EndPlayLine
    // reads the field again and applies it to the tallies.
    const std::optional<double> amount = LineAmount(line);
    if (!amount) return unreadable();
    switch (kind) {
        case LineKind::Recovery:
            playRecovery(*actor);
            break;
        case LineKind::Aerial:
            playAerial(*actor, *amount);
            break;
        case LineKind::Illegal:
            playIllegal(*actor, false, *amount);
            break;
        // Ordinary hits, the three skill moves and the finisher arrive here. End, fatigue and
        // unclassified lines were dealt with in PlayNextLine and never get this far.
        default:
            playStrike(kind, *actor, *amount);
            break;
    }
}

// The icon grows, stands for the hold and fades, and only then does the move start. With grow and
// hold both 1000, the move waits T(1000) + 1000 + T(1000).
void MatchPlayback::showSkillIcon(int actor, const std::string& image, double size, double grow, double hold,
                                  std::function<void(MatchPlayback&)> move, bool removeWhenDone) {
    // No icon is made at this speed, so recoveryIcon_ stays empty and whatever the move does must
    // cope with that.
    if (lineSpeed_ <= 0) {
        move(*this);
        return;
    }
    auto icon = GUIModule::DisplayImage(image, size, size, X(160, actor), Y(170), stage_.ring);
    icon->xScale = icon->yScale = 0.1f;
    if (removeWhenDone) recoveryIcon_ = icon;

    eng::TweenProps up;
    up.time = T(grow);
    up.xScale = 1;
    up.yScale = 1;
    eng::Transition::to(icon, up);

    eng::TweenProps fade;
    fade.delay = T(grow) + hold;  // the hold is fixed, whatever the speed
    fade.time = T(grow);
    fade.alpha = 0;
    // The move hangs on the end of the fade, not on a timer of its own, so changing the times
    // above can't let the two drift apart.
    eng::Transition::to(icon, fade, eng::easing::linear,
                        scope_.guard([this, move = std::move(move)] { move(*this); }));
}

// A lunge and a return of T(300) each, with the sound at the turn and the line's end at T(600).
// The reach tells the outcome: 210 stops short on a miss, 320 is an ordinary hit or a finisher,
// 360 a skill move.
void MatchPlayback::playStrike(LineKind kind, int actor, double amount) {
    bringToFront(actor);
    const bool hit = amount > 0;
    const bool skillMove =
        kind == LineKind::Power || kind == LineKind::Agility || kind == LineKind::WrestlingMove;
    const double turnX = !hit ? 210 : skillMove ? 360 : 320;
    // Zero stands for no sound and is tested before the timer is set. An ordinary hit picks its
    // punch here, once per line.
    const eng::SoundHandle sound = !hit                         ? 0
                                   : kind == LineKind::Ordinary ? sounds_.punch[RandomPunch()]
                                                                : sounds_.punch[3];

    // The values are captured by copy because this may run long after playStrike has returned,
    // once the icon has faded.
    auto move = [actor, turnX, sound](MatchPlayback& p) {
        setPath(p.stage_.wrestlers[actor],
                {{.x = p.X(turnX, actor), .y = p.Y(286), .time = p.T(300)},
                 {.x = p.X(160, actor), .y = p.Y(286), .time = p.T(300)}},
                {"MoveObject"});
        if (sound) p.after(p.T(300), [sound](MatchPlayback& q) { q.playSound(sound); });
        p.after(p.T(600), [](MatchPlayback& q) { q.EndPlayLine(); });
    };

    // An empty name means the move starts at once. That is the case for ordinary strikes and for
    // skill moves that miss.
    std::string icon;
    double size = 120;
    if (kind == LineKind::Finishing) {
        icon = "images/SkillIconFinishing.png";  // shown on a miss too
        size = 180;
    } else if (hit && kind == LineKind::Power) {
        icon = "images/SkillIconPower.png";
    } else if (hit && kind == LineKind::Agility) {
        icon = "images/SkillIconAgility.png";
    } else if (hit && kind == LineKind::WrestlingMove) {
        icon = "images/SkillIconWrestling.png";
    }
    if (icon.empty())
        move(*this);
    else
        showSkillIcon(actor, icon, size, 1000, 1000, move, false);
}

// Six legs of T(300) make T(1800), when the line ends. The fifth leg is the dive or the crash and
// finishes at 5 x 300 = 1500, which is where the hit sound belongs; change a leg and both timers
// must follow.
void MatchPlayback::playAerial(int actor, double amount) {
    bringToFront(actor);
    const bool hit = amount > 0;
    const double leg = T(300);
    std::vector<PathPoint> path = {
        {.x = X(70, actor), .y = Y(286), .time = leg},  // to his corner
        {.x = X(70, actor), .y = Y(261), .time = leg},  // up the post
        {.x = X(70, actor), .y = Y(222), .time = leg},
        {.x = X(70, actor), .y = Y(183), .time = leg},
        hit ? PathPoint{.x = X(380, actor), .y = Y(266), .time = leg, .rotation = R(-70, actor)}   // the dive
            : PathPoint{.x = X(220, actor), .y = Y(286), .time = leg, .rotation = R(180, actor)},  // crash
        {.x = X(160, actor), .y = Y(286), .time = leg},
    };
    setPath(stage_.wrestlers[actor], path, {"MoveObject"});
    if (hit) after(T(1500), [](MatchPlayback& p) { p.playSound(p.sounds_.punch[3]); });
    after(T(1800), [](MatchPlayback& p) { p.EndPlayLine(); });
}

// The chair comes in for 600, waits 600 and leaves within 600, so all three outcomes take T(1800)
// and share one closing timer. A hit splits its last 600 into two legs of 300. The sound at
// T(1200) marks the moment the chair sets off again.
void MatchPlayback::playIllegal(int actor, bool noChair, double amount) {
    bringToFront(actor);
    auto chair =
        GUIModule::DisplayImage("images/FoldedChair.png", 160, 160, X(-200, actor), Y(360), stage_.ring);

    std::vector<PathPoint> path = {{.x = X(140, actor), .y = Y(260), .time = T(600)}};
    eng::SoundHandle sound = 0;
    if (noChair) {
        // No chair after all: it goes back where it came from.
        path.push_back({.x = X(-200, actor), .y = Y(260), .time = T(600), .delay = T(600)});
    } else if (amount <= 0) {
        path.push_back({.x = X(800, actor), .y = Y(260), .time = T(600), .delay = T(600)});
        sound = sounds_.miss;
    } else {
        path.push_back({.x = X(480, actor), .y = Y(260), .time = T(300), .delay = T(600)});
        path.push_back({.x = X(380, actor), .y = Y(320), .time = T(300)});
        sound = sounds_.illegal;
    }
    setPath(chair, path, {"MoveObject2"});
    if (sound) after(T(1200), [sound](MatchPlayback& p) { p.playSound(sound); });

    // The timer holds only a weak reference, so it doesn't keep the chair alive, and a chair
    // already gone is simply skipped.
    std::weak_ptr<eng::Image> weakChair = chair;
    after(T(1800), [actor, weakChair](MatchPlayback& p) {
        if (auto c = weakChair.lock()) c->removeSelf();
        // The referee's verdict on the chair stands on the line after it.
        const Line* next = p.lineAt(p.cursor_ + 1);
        // The cursor still points at the chair line here, so the verdict is at cursor_ + 1.
        // EndPlayLine advances the cursor and therefore has to come after this look ahead.
        if (next && !next->empty() && ((*next)[0] == "WARNING" || (*next)[0] == "DQ")) {
            const bool warning = (*next)[0] == "WARNING";
            GUIModule::DisplayImage(warning ? "images/YellowCard.png" : "images/RedCard.png", 40, 52,
                                    p.X(warning ? 40 : 70, actor), p.Y(120), p.stage_.ring);
        }
        p.EndPlayLine();
    });
}

// The line ends from the icon's completion callback, as there is no movement to wait for. The
// removal is guarded because at maximum speed no icon was shown.
void MatchPlayback::playRecovery(int actor) {
    showSkillIcon(
        actor, "images/SkillIconRecovery.png", 120, 500, 500,
        [](MatchPlayback& p) {
            if (p.recoveryIcon_) p.recoveryIcon_->removeSelf();
            p.recoveryIcon_.reset();
            p.EndPlayLine();
        },
        true);
}

// Both times count from this call and are scaled by T. The digit takes T(200) to appear and T(100)
// to vanish, and it is only faded out, not removed from the ring.
std::shared_ptr<eng::Text> MatchPlayback::countText(const std::string& digit, double upAt, double downAt) {
    auto text = GUIModule::DisplayText({.text = digit,
                                        .x = 320,
                                        .y = Y(240),
                                        .font = "Lato-Bold",
                                        .fontSize = 80,
                                        .DisplayGroup = stage_.ring});
    text->setStroke({0, 0, 0, 1}, 4);
    text->xScale = text->yScale = 0.1f;
    // All the digits of a count are created together in the same place, so each must stay
    // invisible until its own delay has passed.
    text->alpha = 0;

    eng::TweenProps up;
    up.delay = T(upAt);
    up.time = T(200);
    up.xScale = 1;
    up.yScale = 1;
    up.alpha = 1;
    eng::Transition::to(text, up);

    eng::TweenProps down;
    down.delay = T(downAt);
    down.time = T(100);
    down.alpha = 0;
    eng::Transition::to(text, down);
    return text;
}

void MatchPlayback::playPin(const Line& line, std::optional<int> actor) {
    std::string outcome = "PIN";
    int pinner;
    if (actor) {
        // Index 4 exists because animate passes an actor only for lines of exactly five fields.
        // Any word other than "PIN" is played as a kick-out.
        outcome = line[4];
        pinner = *actor;
    } else {
        // A bare three-count: whoever still has hit points is the one pinning.
        pinner = ShownHitPoints(0) <= 0 ? 1 : 0;
    }
    const bool threeCount = outcome == "PIN";
    const int pinned = 1 - pinner;

    // Each digit starts to appear at the moment the one before starts to fade: 1900 ends the "1"
    // and brings the "2".
    countText("1", 800, 1900);
    countText("2", 1900, 3000);
    if (threeCount) countText("3", 3000, 4100);

    // Across the fallen opponent, then up again: to the middle of the ring after a
    // three-count, back to his spot after a kick-out.
    std::vector<PathPoint> path = {
        {.x = X(400, pinner), .y = Y(286), .time = T(400), .rotation = R(45, pinner), .delay = T(300)}};
    if (threeCount) {
        path.push_back({.x = X(320, pinner), .y = Y(286), .time = T(400), .delay = T(4000)});
    } else {
        // The pinner is down at 300 + 400 = 700 and leaves at 700 + 2400 = 3100, just after the
        // pinned man starts up at 3000, the moment a "3" would have come.
        path.push_back({.x = X(160, pinner), .y = Y(286), .time = T(400), .delay = T(2400)});
    }
    setPath(stage_.wrestlers[pinner], path, {"MoveObject"});

    if (threeCount) {
        eng::TweenProps grow;
        grow.delay = T(5000);
        grow.time = T(1000);
        grow.xScale = 1.4f;
        grow.yScale = 1.4f;
        eng::Transition::to(stage_.wrestlers[pinner], grow);
        after(T(3400), [](MatchPlayback& p) { p.playSound(p.sounds_.bell); });
        after(T(5000), [](MatchPlayback& p) { p.EndPlayLine(); });
    } else {
        // The position is given from the pinner's side, where 480 is the other man's spot, so one
        // number serves whichever of them is pinned.
        setPath(stage_.wrestlers[pinned],
                {{.x = X(480, pinner), .y = Y(286), .time = T(400), .delay = T(3000)}}, {"MoveObject"});
        after(T(4500), [](MatchPlayback& p) { p.EndPlayLine(); });
    }
}

}  // namespace game
