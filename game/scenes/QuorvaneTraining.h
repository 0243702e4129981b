#pragma once
// "scenes.QuorvaneTraining": sells Quorvane training for CurrentManager.CurrentWrestler, 1, 2, 5
// or 10 sessions at 2500 credits each, within his career cap and 30 sessions a year. The server
// trains and answers with the gains; the screen shows them, reloads the manager record and
// offers DONE back to the hub.
#include <optional>
#include <vector>

namespace game {

struct Wrestler;

// What a wrestler may still be trained, as worked out when the screen is drawn.
struct TrainingCaps {
    int careerLeft = 0;  // L: career cap minus sessions used
    int yearCap = 0;     // Y: the smaller of 30 and L + sessions this year
    int yearLeft = 0;    // R: Y minus sessions this year
};
TrainingCaps WorkOutTrainingCaps(const Wrestler& wrestler);
constexpr long long kTrainingPrice = 2500;
// Offer n (sessions) is available with the credits for it and room in both caps.
bool TrainingOfferAvailable(const TrainingCaps& caps, long long credits, int sessions);

// The training reply as shown: 13 gains (twelve skills in code order, then hit points) and
// whether anything was trained. Anything but 13 numbers counts as nothing trained.
struct TrainingGains {
    bool trained = false;
    std::vector<double> gains = std::vector<double>(13, 0.0);
};
TrainingGains ReadTrainingReply(const std::optional<std::vector<double>>& reply);

}  // namespace game
