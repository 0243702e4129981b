#pragma once
// The game server's rules and replies, independent of the HTTP transport.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace grapple_server {

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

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

using Params = std::multimap<std::string, std::string>;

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
    void takeTurn();
    void passTurn();
    Reply write(const std::string& method, const std::string& path, const Params& params);
    std::unique_ptr<GameImpl> impl_;
    // Requests take turns in arrival order, so none waits behind later ones under load.
    struct Waiter {
        std::condition_variable cv;
        bool go = false;
    };
    std::mutex mutex_;
    bool busy_ = false;
    std::deque<Waiter*> queue_;
};

int64_t SystemClock();
// Date text YYYY-MM-DDTHH:MM:SS (UTC) of Unix seconds, and back.
std::string FormatDate(int64_t t);
int64_t ParseDate(const std::string& s);

}  // namespace grapple_server
