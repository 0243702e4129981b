// grapple-server: the local game server the game plays against.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "server/Model.h"
#include "server/Server.h"

namespace {
// Lets the signal handler, which takes no context argument, reach the server. It stays null until
// the server has been bound, and the handler does nothing while it is null.
grapple_server::GameServer* gServer = nullptr;
void onSignal(int) {
    if (gServer) gServer->stop();
}

void usage() {
    std::fprintf(
        stderr,
        "usage: grapple-server [--db FILE] [--port N] [--host ADDRESS] [--seed N] [--week-minutes N]\n"
        "                      [--history-weeks N] [--clock YYYY-MM-DDTHH:MM:SS] [--showcase-start]\n"
        "       grapple-server [--db FILE] [--clock YYYY-MM-DDTHH:MM:SS] --grant-bucks MANAGER_NAME AMOUNT\n"
        "  --port 0 picks a free port; the chosen port is printed.\n"
        "  --grant-bucks gives AMOUNT Bucks (1 to 1000000) to the manager of that name in the store,\n"
        "  entered in its purchases, and exits; a server may be running on the same store.\n");
}
}  // namespace

// Reads the options, then either grants Bucks and exits or runs the server until it is stopped.
// Exit code 2 means a bad command line, 1 a failed grant or bind, and 0 success.
int main(int argc, char** argv) {
    grapple_server::ServerOptions opt;
    opt.game.dbPath = "grapple-server.sqlite";
    int64_t clockStart = 0;  // --clock: the world's time at launch, running on from there
    std::optional<std::string> grantTo;
    std::string grantText;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. If none is left, the usage is printed and the process exits with
        // 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        char* end = nullptr;
        if (a == "--db") {
            opt.game.dbPath = value();
        } else if (a == "--port") {
            std::string v = value();
            long p = std::strtol(v.c_str(), &end, 10);
            // A character left at end means the text was not purely a number, so "80x" is refused.
            // The comma expression prints the usage and then returns 2.
            if (*end || p < 0 || p > 65535) return usage(), 2;
            opt.port = static_cast<int>(p);
        } else if (a == "--host") {
            opt.host = value();
        } else if (a == "--seed") {
            std::string v = value();
            opt.game.seed = std::strtoull(v.c_str(), &end, 10);
            if (*end) return usage(), 2;
        } else if (a == "--week-minutes") {
            std::string v = value();
            double w = std::strtod(v.c_str(), &end);
            // Written as a negated comparison so that NaN, which strtod accepts, is refused too; w
            // < 1.2 would let it through.
            if (*end || !(w >= 1.2)) {
                std::fprintf(stderr, "--week-minutes must be a number of at least 1.2\n");
                return 2;
            }
            opt.game.weekMinutes = w;
        } else if (a == "--history-weeks") {
            std::string v = value();
            long n = std::strtol(v.c_str(), &end, 10);
            if (*end || n < 0 || n > 520) {
                std::fprintf(stderr, "--history-weeks must be a whole number from 0 to 520\n");
                return 2;
            }
            opt.game.historyWeeks = static_cast<int>(n);
        } else if (a == "--showcase-start") {
            opt.game.showcaseStart = true;
        } else if (a == "--clock") {
            std::string v = value();
            clockStart = grapple_server::ParseDate(v);
            // Formatting the parsed time must give back the same text, which rejects input that
            // parses but is not written in exactly this form.
            if (clockStart <= 0 || grapple_server::FormatDate(clockStart) != v) {
                std::fprintf(stderr, "--clock wants a UTC time YYYY-MM-DDTHH:MM:SS\n");
                return 2;
            }
        } else if (a == "--grant-bucks") {
            // The two calls must stay in this order, since each consumes one argument: first the
            // name, then the amount.
            grantTo = value();
            grantText = value();
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }
    // Stays empty without --clock, and is passed on in that state.
    std::function<int64_t()> clock;
    if (clockStart > 0) {
        const int64_t launched = grapple_server::SystemClock();
        // Adds the system time elapsed since launch to the chosen start, so 90 seconds after
        // launch the clock reads clockStart + 90.
        clock = [clockStart, launched] { return clockStart + (grapple_server::SystemClock() - launched); };
    }
    if (grantTo) {
        // A bad amount is the grant's own refusal, like an unknown name, and leaves the store shut.
        std::optional<int64_t> amount = grapple_server::WholeNumber(grantText);
        if (!amount || *amount < 1 || *amount > 1000000) {
            std::fprintf(stderr, "grapple-server: the amount must be a whole number from 1 to 1000000\n");
            return 1;
        }
        const int64_t grantAmount = *amount;
        // A grant opens the game directly, without a GameServer, so no port is bound.
        grapple_server::Game game(opt.game, clock);
        std::string error;
        // The grant is tried only if the store opened; whichever step fails leaves its message in
        // error.
        if (!game.open(error) || !game.grantBucks(*grantTo, grantAmount, error)) {
            std::fprintf(stderr, "grapple-server: %s\n", error.c_str());
            return 1;
        }
        std::printf("granted %lld Bucks to %s\n", static_cast<long long>(grantAmount), grantTo->c_str());
        return 0;
    }
    grapple_server::GameServer server(opt, clock);
    std::string error;
    // Binding comes before running so that a failure can be reported, and so that the port printed
    // below is the one chosen when --port 0 was given.
    int port = server.bind(error);
    if (port < 0) {
        std::fprintf(stderr, "grapple-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening on %s port %d\n", opt.host.c_str(), port);
    // Output to a pipe or file is buffered and run does not return until the server stops, so
    // without the flush a launching program might not see the port.
    std::fflush(stdout);
    // Set before the handlers are installed, so that a signal arriving right afterwards already
    // finds the server to stop.
    gServer = &server;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    server.run();
    return 0;
}
