#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Outcome of one web request. transferOk is false when no reply reached us (refused, timed
// out, DNS); then status is 0 and body empty. An HTTP error status is still a reply.
struct HttpResponse {
    bool transferOk = false;
    long status = 0;
    std::string body;
    std::string error;  // transport error text, for the debug output
};

// Asynchronous web client. request() returns at once; the callback runs later on the game
// thread, from poll(), which the frame loop calls once per frame.
class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;
    virtual void request(const std::string& method, const std::string& url, Callback callback) = 0;
    virtual void poll() = 0;
};

// Test transport: records every request; the test decides each reply and when it arrives.
class FakeHttpClient : public HttpClient {
  public:
    struct Request {
        std::string method;
        std::string url;
        Callback callback;
        bool answered = false;
    };

    void request(const std::string& method, const std::string& url, Callback callback) override;
    void poll() override {}

    const std::vector<Request>& requests() const { return requests_; }
    size_t pendingCount() const;
    // Index of the oldest unanswered request whose url contains the text, or -1.
    long findPending(const std::string& urlPart) const;
    // Answer a request (by index; -1 means the oldest pending). Runs its callback now.
    bool reply(long index, const std::string& body, long status = 200);
    bool fail(long index = -1, const std::string& error = "Couldn't connect to server");
    // Answer the oldest pending request whose url contains urlPart.
    bool replyTo(const std::string& urlPart, const std::string& body, long status = 200);
    void clear() { requests_.clear(); }

  private:
    std::vector<Request> requests_;
};

}  // namespace eng
