// The timed play-by-play of the match screen: one play line per step, the match clock, the
// bonus totals, the damage tallies and the knock-downs.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/time/Runtime.h"
#include "game/classes/MatchHitPointBar.h"
#include "game/libs/AnimationHelper.h"
#include "game/libs/Numbers.h"
#include "game/libs/Platform.h"
#include "game/libs/UtilityFunctions.h"
#include "game/scenes/WrestlingMatch.h"

namespace game {

namespace {

// The pointer leads into the line itself and is good only as long as the line is. Field 5 is index
// 4; zero or a number past the end gives null.
const std::string* Field(const std::vector<std::string>& line, size_t n) {  // 1-based
    return n >= 1 && n <= line.size() ? &line[n - 1] : nullptr;
}

// A missing field and an unreadable one give the same empty result, so callers can't tell them
// apart.
std::optional<double> NumberField(const std::vector<std::string>& line, size_t n) {
    const std::string* f = Field(line, n);
    return f ? ReadNumber(*f) : std::nullopt;
}

// Only whole numbers count as a type: 3.5 gives nothing, and neither does NaN, which is unequal to
// itself. The limit also shuts out infinity and keeps the cast to int within range.
std::optional<int> PlayType(const std::vector<std::string>& line) {
    auto v = NumberField(line, 3);
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 1e6) return std::nullopt;
    return int(*v);
}

// 0 own wrestler, 1 opponent; anything else is no actor.
std::optional<int> Actor(const std::vector<std::string>& line) {
    const std::string* f = Field(line, 1);
    if (!f) return std::nullopt;
    if (*f == "0") return 0;
    if (*f == "1") return 1;
    return std::nullopt;
}

// A null line gives false, so the look ahead in CheckKnockdown may run past the last line without
// a test of its own.
bool FirstFieldIs(const std::vector<std::string>* line, const char* word) {
    return line && !line->empty() && (*line)[0] == word;
}

std::string PercentText(long long value) { return std::to_string(value) + "%"; }

}  // namespace

std::shared_ptr<MatchPlayback> MatchPlayback::create(Match match, MatchStage stage,
                                                     std::function<void()> onEnd) {
    return std::make_shared<MatchPlayback>(std::move(match), std::move(stage), std::move(onEnd));
}

MatchPlayback::MatchPlayback(Match match, MatchStage stage, std::function<void()> onEnd)
    : match_(std::move(match)), stage_(std::move(stage)), onEnd_(std::move(onEnd)) {
    if (eng::Audio* audio = GameAudio()) {
        sounds_.punch[0] = audio->loadSound("sounds/Punch1.mp3");
        sounds_.punch[1] = audio->loadSound("sounds/Punch2.mp3");
        sounds_.punch[2] = audio->loadSound("sounds/Punch3.mp3");
        sounds_.punch[3] = audio->loadSound("sounds/Punch4.mp3");
        sounds_.illegal = audio->loadSound("sounds/IllegalMove.mp3");
        sounds_.miss = audio->loadSound("sounds/Miss.mp3");
        sounds_.bell = audio->loadSound("sounds/Bell.mp3");
    }
}

std::optional<int> MatchPlayback::LineActor(const Line& line) { return Actor(line); }
std::optional<double> MatchPlayback::LineAmount(const Line& line) { return NumberField(line, 5); }

// The order of the tests decides. "END", "T0" and "T1" win over whatever the third field holds,
// while the word "PIN" counts only when that field is no known type; with type 5 the same line is
// a Pin.
MatchPlayback::LineKind MatchPlayback::Classify(const Line& line) {
    const std::string* first = Field(line, 1);
    if (first && *first == "END") return LineKind::End;
    if (first && (*first == "T0" || *first == "T1")) return LineKind::Fatigue;
    if (auto type = PlayType(line)) {
        switch (*type) {
            case 1:
                return LineKind::Recovery;
            case 3:
                return LineKind::Aerial;
            case 2:
                return LineKind::Illegal;
            case 4:
                return LineKind::Finishing;
            case 10:
            case 11:
            case 12:
            case 20:
            case 21:
            case 22:
                return LineKind::Ordinary;
            case 30:
                return LineKind::Agility;
            case 31:
                return LineKind::Power;
            case 32:
                return LineKind::WrestlingMove;
            case 5:
                return LineKind::Pin;
            default:
                break;
        }
    }
    if (first && *first == "PIN") return LineKind::BarePin;
    return LineKind::Other;
}

// Halves go upwards for negative values too: 2.5 gives 3 and -2.5 gives -2. The clamp keeps huge
// or infinite values within what the cast can hold.
long long MatchPlayback::RoundHalfUp(double x) {
    if (std::isnan(x)) return 0;
    return static_cast<long long>(std::floor(std::clamp(x, -1e15, 1e15) + 0.5));
}

long long MatchPlayback::CardBonusPercent(const Match& m, int side) {
    const double sum = side == 0 ? m.Wrestler1WrestlerCard.Params + m.Wrestler1ManagerCard.Params +
                                       m.Wrestler1SponsorshipCard.Params
                                 : m.Wrestler2WrestlerCard.Params + m.Wrestler2ManagerCard.Params +
                                       m.Wrestler2SponsorshipCard.Params;
    return RoundHalfUp(sum);
}

long long MatchPlayback::ConsistencyPercent(const Match& m, int side) {
    return RoundHalfUp(side == 0 ? m.Wrestler1ConsistencyPenalty : m.Wrestler2ConsistencyPenalty);
}

// Each part is rounded before the sum, and fatigue exactly as in the endurance text, so the
// figures add up on screen. Cards of 10.4, a consistency penalty of 2.5 and fatigue of 6 give 10 -
// 3 - 2 = 5, where rounding at the end would give 6.
long long MatchPlayback::TotalPercent(const Match& m, int side, double fatigue) {
    return CardBonusPercent(m, side) - ConsistencyPercent(m, side) - RoundHalfUp(0.4 * fatigue);
}

// Rounding to a millionth of a millisecond drops the stray digits of floating-point products. A
// factor of zero gives a wait of zero, which after() turns into one timer turn.
double MatchPlayback::Scaled(double ms, double factor) { return std::round(ms * factor * 1e6) / 1e6; }

// The indices cross over: DamageDealt is kept by the one who deals it, so a wrestler's loss is in
// the other's slot. Nothing is capped here, so the result can fall below zero.
double MatchPlayback::ShownHitPoints(int side) const {
    return side == 0 ? match_.Wrestler1.HitPoints - DamageDealt[1]
                     : match_.Wrestler2.HitPoints - DamageDealt[0];
}

// The cursor counts from 1. Zero and positions past the end give null, which PlayNextLine takes as
// the end of the text.
const MatchPlayback::Line* MatchPlayback::lineAt(int cursor) const {
    return cursor >= 1 && size_t(cursor) <= match_.PlayByPlay.size() ? &match_.PlayByPlay[size_t(cursor - 1)]
                                                                     : nullptr;
}

void MatchPlayback::after(double ms, std::function<void(MatchPlayback&)> fn) {
    // A zero wait still lasts until the next frame: at maximum speed every line takes its own
    // timer turn, so the match races by instead of jumping to its end in one frame.
    constexpr double kNextTurn = 0.001;
    scope_.after(ms > 0 ? ms : kNextTurn, [this, fn = std::move(fn)] { fn(*this); });
}

// This first wait is not scaled, so the opening second lasts the same at every playback speed.
void MatchPlayback::Start() {
    after(1000, [](MatchPlayback& p) { p.PlayNextLine(); });
}

void MatchPlayback::finish() {
    if (ended_) return;
    // Set before the callback runs, so a call that comes back here from inside onEnd_ does nothing
    // and the end is reported once.
    ended_ = true;
    if (onEnd_) onEnd_();
}

// Together with EndPlayLine this forms the loop of the match: it starts the animation of the line
// at the cursor, and EndPlayLine books the result, moves on and calls back here by timer.
void MatchPlayback::PlayNextLine() {
    // Fatigue lines pass in the same turn; every other line ends this step with a timer.
    while (!ended_) {
        // Every line except a fatigue line is worth ten seconds: at cursor 8 with two fatigue
        // lines passed, the clock gets 60. It is set before the cursor goes from 0 to 1, so the
        // match opens at zero.
        if (stage_.clock) stage_.clock->setText(sec2Min(10.0 * (cursor_ - fatigueLines_)));
        if (cursor_ == 0) cursor_ = 1;
        for (int side = 0; side < 2; ++side)
            if (stage_.totals[side])
                stage_.totals[side]->setText(PercentText(TotalPercent(match_, side, fatigue_[side])));

        const Line* line = lineAt(cursor_);
        if (!line) {
            // The text ran out before its "END": the match is over where the lines are.
            eng::debugLog("Match playback: no END line; the match ends after line " +
                          std::to_string(cursor_ - 1));
            finish();
            return;
        }
        const LineKind kind = Classify(*line);
        if (kind == LineKind::End) {
            finish();
            return;
        }
        if (kind == LineKind::Fatigue) {
            auto value = NumberField(*line, 2);
            // Leaves the loop with ended_ still false, which is what the check after the loop
            // looks for.
            if (!value) break;  // unreadable: handled below
            const int side = (*line)[0] == "T0" ? 0 : 1;
            // A value of 30 shows as "-12%". The raw value is what fatigue_ keeps, and the next
            // turn of the loop redraws the totals with it.
            const long long penalty = RoundHalfUp(0.4 * *value);
            if (penalty > 0 && stage_.endurance[side])
                stage_.endurance[side]->setText("-" + PercentText(penalty));
            fatigue_[side] = *value;
            ++cursor_;
            ++fatigueLines_;
            continue;
        }
        if (kind == LineKind::Other) {
            // Such a line has no animation and never reaches EndPlayLine, so the cursor has to
            // move here.
            ++cursor_;
            after(Scaled(500, PlaybackSpeed), [](MatchPlayback& p) { p.PlayNextLine(); });
            return;
        }
        // The speed is copied once per line, so showSkillIcon and playSound judge by one value
        // even if the player changes the speed meanwhile.
        lineSpeed_ = PlaybackSpeed;
        animate(kind, *line);
        return;
    }
    if (!ended_) {
        eng::debugLog("Match playback: unreadable fatigue line " + std::to_string(cursor_) +
                      "; the match ends");
        finish();
    }
}

// The tallies come first, since CheckKnockdown reads them, and the cursor moves last, since the
// look ahead there counts from the line just played.
void MatchPlayback::EndPlayLine() {
    if (ended_) return;
    const Line* line = lineAt(cursor_);
    if (line) {
        const LineKind kind = Classify(*line);
        const std::optional<int> actor = LineActor(*line);
        const std::optional<double> amount = LineAmount(*line);
        // The animation already made sure of the actor and the amount it needed.
        if (actor && amount) {
            const int other = 1 - *actor;
            switch (kind) {
                case LineKind::Recovery:
                    // Healing takes back damage the opponent dealt: a tally of 40 and a recovery
                    // of 15 leave 25, and the actor's shown hit points rise by 15.
                    DamageDealt[other] -= *amount;
                    break;
                case LineKind::Aerial:
                    // A failed dive carries zero or a negative amount and hurts the diver: -12
                    // raises the opponent's tally from 30 to 42.
                    if (*amount > 0)
                        DamageDealt[*actor] += *amount;
                    else
                        DamageDealt[other] -= *amount;
                    break;
                case LineKind::Illegal:
                case LineKind::Finishing:
                case LineKind::Ordinary:
                case LineKind::Agility:
                case LineKind::Power:
                case LineKind::WrestlingMove:
                    DamageDealt[*actor] += *amount;
                    break;
                default:
                    break;  // pins change no tally
            }
        }
    }
    const bool fell = CheckKnockdown();
    ++cursor_;
    // The longer pause leaves room for the fall, which takes 400 of the 700 and leaves the usual
    // 300.
    after(Scaled(fell ? 700 : 300, PlaybackSpeed), [](MatchPlayback& p) { p.PlayNextLine(); });
}

// Updates the bar, then lets at most one wrestler fall. The own wrestler is tested first, so he is
// the one to go down if both are out of hit points.
bool MatchPlayback::CheckKnockdown() {
    const double own = ShownHitPoints(0), opponent = ShownHitPoints(1);
    if (stage_.hitPointBar) stage_.hitPointBar->update(own, opponent);

    // The wrestler about to be pinned goes down first: look a few lines ahead for the pin,
    // past a fatigue line or a warning in between.
    auto isPinAttempt = [](const Line* l) { return l && PlayType(*l) == 5; };
    auto actorOf = [](const Line* l) { return l ? Actor(*l) : std::nullopt; };
    const Line* n1 = lineAt(cursor_ + 1);
    const Line* n2 = lineAt(cursor_ + 2);
    const Line* n3 = lineAt(cursor_ + 3);
    std::optional<int> pinner;
    if (isPinAttempt(n1)) {
        // The pin may follow directly or after "T0", "WARNING" or "T1", and also after "T0" or
        // "WARNING" followed by "T1". Other sequences leave the pinner empty, and hit points alone
        // decide.
        pinner = actorOf(n1);
    } else if (FirstFieldIs(n1, "T0") || FirstFieldIs(n1, "WARNING")) {
        if (isPinAttempt(n2))
            pinner = actorOf(n2);
        else if (FirstFieldIs(n2, "T1") && isPinAttempt(n3))
            pinner = actorOf(n3);
    } else if (FirstFieldIs(n1, "T1")) {
        if (isPinAttempt(n2)) pinner = actorOf(n2);
    }

    if (own <= 0 || pinner == 1) {
        fall(0);
        return true;
    }
    if (opponent <= 0 || pinner == 0) {
        fall(1);
        return true;
    }
    return false;
}

// Both fall away from the middle, the left one turning by -90 and the right one by 90. The time
// uses PlaybackSpeed, like the pause in EndPlayLine that has to cover it.
void MatchPlayback::fall(int side) {
    PathPoint down;
    down.x = side == 0 ? 160 : 480;
    down.y = Y(346);
    down.rotation = side == 0 ? -90 : 90;
    down.time = Scaled(400, PlaybackSpeed);
    setPath(stage_.wrestlers[side], {down}, {"MoveObject"});
}

}  // namespace game
