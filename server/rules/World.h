#pragma once
// What every rule works over: the store, the request's random stream and the world's clock.
// Rules take a World and nothing of HTTP, so a test can drive them with a store and a seed.
#include <cstdint>

#include "server/Rng.h"
#include "server/rules/Calendar.h"
#include "server/store/Store.h"

namespace grapple_server {

struct World {
    Store& store;
    Rng& rng;
    Calendar& time;
    uint64_t seed = 0;  // the game's seed, for draws that must not hang on the requests before them
};

constexpr int64_t kEnergySeconds = 3600;  // the app's energy clock counts real seconds
constexpr int kMaxEnergy = 5;

}  // namespace grapple_server
