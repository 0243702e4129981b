// A loopback HTTP proxy in front of the local game server that faults one request: the Nth
// request it reads (counting from 1 over all connections) is handled by the chosen mode, every
// other one is forwarded on a fresh connection to the server and its reply passed back.
//   close   the connection is closed at once, nothing forwarded
//   drop    forwarded (the server acts on it), then the connection is closed without the reply
//   html500 a 500 with an HTML page, nothing forwarded
//   stall   nothing forwarded and no reply: the connection is held until the client gives up
// Usage: fault_proxy UPSTREAM_PORT N MODE LOG_FILE. Prints "port P" once it listens. Each line
// of the log: "N forwarded METHOD TARGET" (the server received it) or "N fault MODE METHOD TARGET".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

int upstreamPort = 0;
long faultAt = 0;
std::string mode;
FILE* logFile = nullptr;
std::mutex logMutex;
std::atomic<long> counter{0};

void logLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex);
    std::fprintf(logFile, "%s\n", line.c_str());
    std::fflush(logFile);
}

bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

// Reads one message (head and body by Content-Length; without one, until the peer closes when
// untilClose). `buffer` keeps bytes read past the message.
bool readMessage(int fd, std::string& buffer, std::string& message, bool untilClose) {
    char chunk[8192];
    size_t headEnd;
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer.append(chunk, size_t(n));
    }
    const std::string head = buffer.substr(0, headEnd + 4);
    long length = -1;
    std::string lower = head;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (auto at = lower.find("\r\ncontent-length:"); at != std::string::npos)
        length = std::strtol(lower.c_str() + at + 17, nullptr, 10);
    size_t total = head.size() + size_t(length < 0 ? 0 : length);
    if (length < 0 && untilClose) {
        for (;;) {
            ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            buffer.append(chunk, size_t(n));
        }
        total = buffer.size();
    }
    while (buffer.size() < total) {
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer.append(chunk, size_t(n));
    }
    message = buffer.substr(0, total);
    buffer.erase(0, total);
    return true;
}

// The reply of the server to one request, on a connection of its own.
bool forward(const std::string& request, std::string& reply) {
    int up = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(upstreamPort));
    bool ok = connect(up, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && sendAll(up, request);
    std::string buffer;
    ok = ok && readMessage(up, buffer, reply, true);
    close(up);
    return ok;
}

void serve(int client) {
    std::string buffer, request;
    while (readMessage(client, buffer, request, false)) {
        const long n = ++counter;
        const std::string line = request.substr(0, request.find("\r\n"));
        const std::string what = line.substr(0, line.rfind(' '));  // method and target
        if (n == faultAt) {
            logLine(std::to_string(n) + " fault " + mode + " " + what);
            if (mode == "drop") {
                std::string reply;
                forward(request, reply);
            } else if (mode == "html500") {
                const std::string page =
                    "<html><head><title>500 Internal Server Error</title></head><body><h1>Internal "
                    "Server Error</h1></body></html>";
                sendAll(client,
                        "HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html\r\nContent-Length: " +
                            std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
            } else if (mode == "stall") {
                char c;
                while (recv(client, &c, 1, 0) > 0) {
                }
            }
            break;
        }
        std::string reply;
        if (!forward(request, reply)) {
            logLine(std::to_string(n) + " upstream-failed " + what);
            break;
        }
        logLine(std::to_string(n) + " forwarded " + what);
        if (!sendAll(client, reply)) break;
    }
    close(client);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: fault_proxy UPSTREAM_PORT N MODE LOG_FILE\n");
        return 2;
    }
    upstreamPort = std::atoi(argv[1]);
    faultAt = std::atol(argv[2]);
    mode = argv[3];
    if (mode != "close" && mode != "drop" && mode != "html500" && mode != "stall") {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    logFile = std::fopen(argv[4], "w");
    if (!logFile) return 2;
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 64) != 0) return 1;
    socklen_t len = sizeof a;
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    std::printf("port %d\n", ntohs(a.sin_port));
    std::fflush(stdout);
    for (;;) {
        int client = accept(listener, nullptr, nullptr);
        if (client < 0) continue;
        std::thread(serve, client).detach();
    }
}
