#pragma once
// Match rules the app shows and the local game server applies; both include this header so the
// two cannot drift apart.

namespace game::rules {

// The strength bonus of a wrestler whose colour counts `count` wrestlers in the stable (wild
// ones matching every colour).
constexpr int AffinityBonusForCount(int count) {
    switch (count) {
        case 5:
            return 1;
        case 6:
            return 2;
        case 7:
            return 4;
        case 8:
            return 6;
        default:
            return 0;
    }
}

// The credits of a win, by the winner's rating before the match.
constexpr int WinCredits(double ratingBefore) {
    return ratingBefore >= 60 ? 100 : ratingBefore >= 30 ? 50 : ratingBefore >= 10 ? 20 : 5;
}

}  // namespace game::rules
