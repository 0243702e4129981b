#include "server/ReaderPool.h"

namespace grapple_server {

std::unique_ptr<Reader> ReaderPool::take() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (open_ >= kMaxReaders) free_.wait(lock, [&] { return !readers_.empty(); });
        if (!readers_.empty()) {
            std::unique_ptr<Reader> r = std::move(readers_.back());
            readers_.pop_back();
            return r;
        }
        ++open_;
    }
    auto r = std::make_unique<Reader>(weekSeconds_);
    std::string error;
    bool ok = r->db.open(path_, error, busyTimeoutMs_);
    try {
        if (ok) r->db.setQueryOnly();
    } catch (const DbError&) {
        ok = false;
    }
    if (ok) return r;
    std::lock_guard<std::mutex> lock(mutex_);
    --open_;
    free_.notify_one();
    return nullptr;
}

void ReaderPool::giveBack(std::unique_ptr<Reader> r) {
    std::lock_guard<std::mutex> lock(mutex_);
    readers_.push_back(std::move(r));
    free_.notify_one();
}

}  // namespace grapple_server
