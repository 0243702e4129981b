#pragma once
// "scenes.WrestlingMatch": plays back one finished match, line by line, between the manager's
// wrestler (left) and his opponent (right), then leads to the match summary. After a fresh
// match the manager record reloads in the background while the match plays; a replay needs no
// reload.
//
// MatchPlayback is the timed play-by-play itself. The screen makes one per visit and gives it
// the stage to move and write on.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/display/DisplayObject.h"
#include "game/libs/Records.h"
#include "game/libs/Scope.h"

namespace game {

class MatchHitPointBar;

class MatchPlayback;
// The playback of the match screen now built (null when there is none); for tests and tools.
std::shared_ptr<MatchPlayback> CurrentMatchPlayback();

// Starts decoding the match screen's largest pictures on threads, for a screen shown before it.
void PreloadMatchPictures();
// The match screen will not open after all: what was decoded for it goes to the picture cache.
void ReleaseMatchPictures();

// What the playback moves and writes. Side 0 is the own wrestler, side 1 the opponent.
struct MatchStage {
    // The ring layer: the portraits, the ropes and every prop lie in it, and it owns the
    // playback's timers, so removing it stops the playback.
    std::shared_ptr<eng::Group> ring;
    std::shared_ptr<eng::Group> wrestlers[2];
    std::shared_ptr<eng::DisplayObject> ropes;  // kept in front of the wrestlers
    std::shared_ptr<eng::Text> clock;
    std::shared_ptr<eng::Text> totals[2];
    std::shared_ptr<eng::Text> endurance[2];
    std::shared_ptr<MatchHitPointBar> hitPointBar;
    double top = 0;  // y positions on the stage count from here (yMin)
};

class MatchPlayback {
  public:
    // Loads the match sounds. onEnd runs once, when the playback reaches "END" (or a line it
    // cannot play).
    static std::shared_ptr<MatchPlayback> create(Match match, MatchStage stage, std::function<void()> onEnd);

    // The first step after a fixed 1000 ms; the playback schedules itself from then on.
    void Start();
    // One step: the clock, both TOTAL values, then the line at the cursor.
    void PlayNextLine();
    // Called by a line's animation when its time is up: the line's damage, the knock-down
    // check, the cursor on by one and the pause before the next step.
    void EndPlayLine();
    // Updates the hit-point bar and lays down a wrestler who has no hit points left or is
    // about to be pinned; true when one fell.
    bool CheckKnockdown();

    // Time factor of every duration: 0.8 regular, 0.4 double, 0 maximum. A change applies to
    // the times worked out after it; the line being played keeps its own.
    double PlaybackSpeed = 0.4;
    // Net damage each side has dealt so far; below 0 after a recovery larger than the tally.
    double DamageDealt[2] = {0, 0};

    // Starting hit points less the other side's damage.
    double ShownHitPoints(int side) const;
    int Cursor() const { return cursor_; }  // 1-based line being played; 0 before the first step
    int FatigueLineCount() const { return fatigueLines_; }
    double Fatigue(int side) const { return fatigue_[side]; }
    bool Ended() const { return ended_; }
    const Match& match() const { return match_; }
    const MatchStage& stage() const { return stage_; }

    // The TOTAL figure of one side: card bonuses less consistency and fatigue penalties,
    // each rounded half up.
    static long long TotalPercent(const Match& match, int side, double fatigue);
    static long long CardBonusPercent(const Match& match, int side);
    static long long ConsistencyPercent(const Match& match, int side);
    // floor(x + 0.5): halves go up, also below zero (-2.5 gives -2). Figures past the match
    // text's limits are held at +-1e15, where a whole number still fits.
    static long long RoundHalfUp(double x);

    // Kinds of play line, by the first field or the play type in the third.
    enum class LineKind {
        End,
        Fatigue,
        Recovery,
        Aerial,
        Illegal,
        Finishing,
        Ordinary,
        Agility,
        Power,
        WrestlingMove,
        Pin,
        BarePin,
        Other
    };
    static LineKind Classify(const std::vector<std::string>& line);
    // The actor of a play line (0 own, 1 opponent; none for any other first field) and its
    // amount (the fifth field as a number; none when absent or not a number).
    static std::optional<int> LineActor(const std::vector<std::string>& line);
    static std::optional<double> LineAmount(const std::vector<std::string>& line);

    MatchPlayback(Match match, MatchStage stage, std::function<void()> onEnd);  // use create()

  private:
    using Line = std::vector<std::string>;
    const Line* lineAt(int cursor) const;  // 1-based; null past the lines there are
    void finish();
    // The playback's steps, on its scope: they end with the playback and with the ring.
    void after(double ms, std::function<void(MatchPlayback&)> fn);
    void playSound(eng::SoundHandle sound) const;

    // The animations, one per kind of line; each ends by calling EndPlayLine once.
    void animate(LineKind kind, const Line& line);
    void playStrike(LineKind kind, int actor, double amount);
    void playAerial(int actor, double amount);
    void playIllegal(int actor, bool noChair, double amount);
    void playRecovery(int actor);
    // actor: the checked pinner of a five-field line; none for the bare three-count.
    void playPin(const Line& line, std::optional<int> actor);
    // The skill icon over the actor's spot; then runs `move` (at once when none is shown).
    void showSkillIcon(int actor, const std::string& image, double size, double grow, double hold,
                       std::function<void(MatchPlayback&)> move, bool removeWhenDone);
    void bringToFront(int actor);
    void fall(int side);
    std::shared_ptr<eng::Text> countText(const std::string& digit, double upAt, double downAt);

    double X(double x, int actor) const { return actor == 0 ? x : 640 - x; }
    double R(double rotation, int actor) const { return actor == 0 ? rotation : -rotation; }
    double Y(double y) const { return stage_.top + y; }
    double T(double ms) const { return Scaled(ms, lineSpeed_); }  // a time of the line being played
    // ms x factor, without the binary fraction's dust (300 x 0.4 is 120, not 120.00000000000001),
    // so a step falls due on the frame it was meant for.
    static double Scaled(double ms, double factor);

    Match match_;
    MatchStage stage_;
    Scope scope_{stage_.ring.get()};
    std::function<void()> onEnd_;
    int cursor_ = 0;
    int fatigueLines_ = 0;
    double fatigue_[2] = {0, 0};
    bool ended_ = false;
    double lineSpeed_ = 0.4;  // PlaybackSpeed when the line at the cursor began
    std::shared_ptr<eng::Image> recoveryIcon_;
    struct Sounds {
        eng::SoundHandle punch[4] = {0, 0, 0, 0};
        eng::SoundHandle illegal = 0, miss = 0, bell = 0;
    } sounds_;
};

}  // namespace game
