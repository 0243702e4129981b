#include "engine/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/Libraries.h"

namespace eng {

struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    Callback callback;
    std::string body;
    char error[CURL_ERROR_SIZE] = {0};
};

namespace {

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Limits{}) {}

CurlHttpClient::CurlHttpClient(Limits limits) : limits_(limits) { start(); }

bool CurlHttpClient::start() {
    if (started_) return true;
    if (!libraryReady(Library::Web)) return false;
    started_ = true;
    globalInit();
    multi_ = curl_multi_init();
    return true;
}

CurlHttpClient::~CurlHttpClient() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& [easy, t] : transfers_) {
        if (multi) curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
    transfers_.clear();
    if (multi) curl_multi_cleanup(multi);
}

void CurlHttpClient::request(const std::string& method, const std::string& url, Callback callback) {
    auto refuse = [&](const std::string& why) {
        HttpResponse r;
        r.error = why;
        // The query may carry an account key: log the address without it.
        debugLog("HTTP " + method + " " + url.substr(0, url.find('?')) + " not started: " + why);
        refused_.emplace_back(std::move(callback), std::move(r));
    };
    if (method != "GET" && method != "POST") return refuse("unsupported method");
    if (!start() || !held_.empty()) {  // behind those asked before it
        held_.push_back({method, url, std::move(callback)});
        return;
    }
    if (!multi_) return refuse("web client unavailable");

    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    if (!t->easy) return refuse("could not create a transfer");
    t->callback = std::move(callback);
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->body);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    // A proxy set in the environment must never capture traffic to the local game server.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (method == "POST") {
        // A POST acts on the server. libcurl sends a request again, unasked, when the reply is
        // lost on a reused connection; on a connection of its own, never kept for another
        // request, a lost reply is a failed transfer and the game decides what to do.
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, 0L);
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        curl_easy_cleanup(e);
        callback = std::move(t->callback);
        return refuse("could not queue the transfer");
    }
    transfers_.emplace(e, std::move(t));
}

void CurlHttpClient::poll() {
    // Callbacks may start new requests (or, for refusals, add more refusals): take the
    // finished work out first, then report it.
    if (!held_.empty() && start()) {
        auto held = std::move(held_);
        held_.clear();
        for (auto& h : held) request(h.method, h.url, std::move(h.callback));
    }
    std::vector<std::pair<Callback, HttpResponse>> done;
    done.swap(refused_);

    if (auto* multi = static_cast<CURLM*>(multi_); multi && !transfers_.empty()) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = transfers_.find(msg->easy_handle);
            if (it == transfers_.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            transfers_.erase(it);
            CURLcode code = msg->data.result;  // read before the handle is removed
            HttpResponse r;
            if (code == CURLE_OK) {
                r.transferOk = true;
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
                r.body = std::move(t->body);
            } else {
                r.error = t->error[0] ? std::string(t->error) : std::string(curl_easy_strerror(code));
            }
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
            done.emplace_back(std::move(t->callback), std::move(r));
        }
    }

    for (auto& [cb, r] : done)
        if (cb) cb(r);
}

size_t CurlHttpClient::inFlight() const { return held_.size() + transfers_.size() + refused_.size(); }

}  // namespace eng
