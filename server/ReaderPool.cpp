/*
 * Lends out reader connections in two steps: the semaphore admits as many workers as there are
 * free slots, then a scan claims one by its flag. Giving back clears the flag before releasing the
 * semaphore, so an admitted worker has a free slot to find.
 */
#include "server/ReaderPool.h"

namespace grapple_server {

Reader* ReaderPool::take() {
    free_.acquire();
    // The semaphore holds one free slot for this worker; the flags tell which.
    for (int i = 0;; i = (i + 1) % kMaxReaders) {
        Slot& s = slots_[static_cast<size_t>(i)];
        bool expected = false;
        if (!s.taken.load(std::memory_order_relaxed) && s.taken.compare_exchange_strong(expected, true)) {
            // A failed open leaves the slot empty, so the next worker to claim it tries again.
            if (!s.reader) {
                auto r = std::make_unique<Reader>(weekSeconds_);
                std::string error;
                bool ok = r->db.open(path_, error, busyTimeoutMs_);
                try {
                    if (ok) r->db.setQueryOnly();
                } catch (const DbError&) {
                    ok = false;
                }
                if (!ok) {
                    s.taken = false;
                    free_.release();
                    return nullptr;
                }
                r->slot = i;
                s.reader = std::move(r);
            }
            return s.reader.get();
        }
    }
}

void ReaderPool::giveBack(Reader* r) {
    slots_[static_cast<size_t>(r->slot)].taken = false;
    free_.release();
}

}  // namespace grapple_server
