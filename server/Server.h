#pragma once
// The HTTP face of the game server: "/api" + the app's paths on a loopback port.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "server/Game.h"

namespace grapple_server {

struct ServerOptions {
    GameOptions game;
    std::string host = "127.0.0.1";
    int port = 0;  // 0 picks a free port
    // A connection holds a worker from its first byte to its close, so the bounds below keep any
    // one client, slow or idle, from holding it long: each read of a request must bring data
    // within `readTimeoutSec`, a kept-alive connection closes after `idleTimeoutSec` without a
    // request, and the workers (started as connections need them) are enough for many clients.
    int maxWorkers = 1024;
    int readTimeoutSec = 2;
    int idleTimeoutSec = 2;
    size_t maxBodyBytes = 16 * 1024;  // the app's requests carry their values in the address
};

class GameServer {
  public:
    explicit GameServer(ServerOptions options, std::function<int64_t()> clock = nullptr);
    ~GameServer();
    // Opens the store and binds the port; returns the bound port, or -1 with `error` set.
    int bind(std::string& error);
    // Serves until stop(); blocks.
    void run();
    // Serves on a thread of its own (tests).
    void start();
    void stop();
    int port() const { return port_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = -1;
    std::thread thread_;
};

}  // namespace grapple_server
