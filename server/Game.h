#pragma once
// The game server's rules and replies, independent of the HTTP transport.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "server/TurnQueue.h"
#include "server/api/Reply.h"
#include "server/rules/Calendar.h"

namespace grapple_server {

struct GameOptions {
    std::string dbPath = "grapple-server.sqlite";
    uint64_t seed = 1;
    double weekMinutes = 10080;  // one game week; smaller values compress it for demos and tests
    // How long a request waits for a store locked by another process before it fails (500).
    int busyTimeoutMs = 5000;
    // A fresh store starts this many weeks in the past and plays them up to now.
    int historyWeeks = 0;
    // New managers start with what every wrestler-care screen acts on (rules/Showcase.h).
    bool showcaseStart = false;
};

class GameImpl;

class Game {
  public:
    // `clock` gives the current UTC time in Unix seconds; tests pass a manual one.
    Game(GameOptions options, std::function<int64_t()> clock);
    ~Game();
    bool open(std::string& error);
    // One request: method "GET" or "POST", the path after the host (starting with "/api"), and
    // the decoded query parameters. Safe to call from several threads.
    Reply handle(const std::string& method, const std::string& path, const Params& params);
    // Gives Bucks to the manager of that name (any letter case), in one transaction of its own,
    // entered in the purchases. False, with the reason, when there is no such manager or the
    // amount is not 1 to 1000000.
    bool grantBucks(const std::string& managerName, int64_t amount, std::string& error);

  private:
    Reply write(const std::string& method, const std::string& path, const Params& params);
    std::unique_ptr<GameImpl> impl_;
    std::mutex openMutex_;
    TurnQueue turns_;
};

}  // namespace grapple_server
