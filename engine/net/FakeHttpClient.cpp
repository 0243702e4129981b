/*
 * Stands in for a web transport without sending anything: requests are kept in a list until reply
 * or fail is called, which runs the callback before returning. Answered entries stay in the list,
 * so an index keeps naming the same request.
 */
#include "engine/net/HttpClient.h"

namespace eng {

void FakeHttpClient::request(const std::string& method, const std::string& url, Callback callback) {
    requests_.push_back({method, url, std::move(callback), false});
}

size_t FakeHttpClient::pendingCount() const {
    size_t n = 0;
    for (const auto& r : requests_) n += r.answered ? 0 : 1;
    return n;
}

long FakeHttpClient::findPending(const std::string& urlPart) const {
    for (size_t i = 0; i < requests_.size(); ++i)
        if (!requests_[i].answered && requests_[i].url.find(urlPart) != std::string::npos) return long(i);
    return -1;
}

static long oldestPending(const std::vector<FakeHttpClient::Request>& rs) {
    for (size_t i = 0; i < rs.size(); ++i)
        if (!rs[i].answered) return long(i);
    return -1;
}

// A negative index picks the oldest unanswered request: with 0 answered and 1 waiting, -1 answers
// 1. Returns false when nothing waits, or the index is out of range or already answered.
bool FakeHttpClient::reply(long index, const std::string& body, long status) {
    if (index < 0) index = oldestPending(requests_);
    if (index < 0 || size_t(index) >= requests_.size() || requests_[index].answered) return false;
    requests_[index].answered = true;
    // Copy the callback: it may issue new requests and grow the vector.
    Callback cb = requests_[index].callback;
    HttpResponse r;
    r.transferOk = true;
    r.status = status;
    r.body = body;
    if (cb) cb(r);
    return true;
}

bool FakeHttpClient::fail(long index, const std::string& error) {
    if (index < 0) index = oldestPending(requests_);
    if (index < 0 || size_t(index) >= requests_.size() || requests_[index].answered) return false;
    // Marked before the callback runs, so a nested reply or fail can't answer it twice.
    requests_[index].answered = true;
    Callback cb = requests_[index].callback;
    HttpResponse r;
    r.transferOk = false;
    r.error = error;
    if (cb) cb(r);
    return true;
}

bool FakeHttpClient::replyTo(const std::string& urlPart, const std::string& body, long status) {
    long i = findPending(urlPart);
    // A miss must stop here, because reply would take -1 as the oldest pending request and answer
    // an unrelated one.
    return i >= 0 && reply(i, body, status);
}

}  // namespace eng
