#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"

namespace eng {

// Real web transport on libcurl's multi interface. request() only queues the transfer; poll(),
// called once per frame, moves every transfer along without blocking and runs the callbacks of
// finished ones on the calling (game) thread.
class CurlHttpClient : public HttpClient {
  public:
    struct Limits {
        long connectTimeoutMs = 10000;  // a dead or absent server gives up after this
        long totalTimeoutMs = 30000;    // whole transfer, connect included
    };

    CurlHttpClient();
    explicit CurlHttpClient(Limits limits);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // method: "GET" or "POST" (POST goes with an empty body; everything rides in the query). A POST
    // goes on a fresh connection closed after it, so it is never sent twice.
    void request(const std::string& method, const std::string& url, Callback callback) override;
    void poll() override;

    // Requests asked and not yet reported through their callback.
    size_t inFlight() const;

    void setLimits(Limits limits) { limits_ = limits; }
    const Limits& limits() const { return limits_; }

  private:
    struct Transfer;
    struct Held {
        std::string method, url;
        Callback callback;
    };
    // Makes the multi handle once the web library is in; false while it is still loading.
    bool start();
    void* multi_ = nullptr;  // CURLM*, kept opaque so curl.h stays out of this header
    bool started_ = false;
    // Asked before the web library was in (the game loads it after launch): started, in their
    // order, by the first poll that finds it ready. Never makes the game wait for it.
    std::vector<Held> held_;
    Limits limits_;
    std::map<void*, std::unique_ptr<Transfer>> transfers_;  // keyed by CURL* easy handle
    // Requests that could not even start; reported from the next poll like any other outcome.
    std::vector<std::pair<Callback, HttpResponse>> refused_;
};

}  // namespace eng
