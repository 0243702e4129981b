#include "server/store/ChangeWatch.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace grapple_server {

namespace {
// The log index starts with its header twice, 48 bytes each; a writer changes the second copy
// first, then the first. Within a copy: the change counter at 8, the last frame at 16, the
// log's salt at 32.
constexpr size_t kHeader = 48;
}  // namespace

ChangeWatch::~ChangeWatch() {
    if (index_) munmap(const_cast<unsigned char*>(index_), length_);
}

bool ChangeWatch::open(const std::string& dbPath) {
    int fd = ::open((dbPath + "-shm").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    void* map = mmap(nullptr, 2 * kHeader, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) return false;
    index_ = static_cast<const unsigned char*>(map);
    length_ = 2 * kHeader;
    return true;
}

uint64_t ChangeWatch::mark() const {
    if (!index_) return 0;
    unsigned char first[kHeader], second[kHeader];
    std::memcpy(first, index_, kHeader);
    std::atomic_thread_fence(std::memory_order_acquire);
    std::memcpy(second, index_ + kHeader, kHeader);
    if (std::memcmp(first, second, kHeader) != 0) return 0;
    uint32_t change, lastFrame, salt;
    std::memcpy(&change, first + 8, 4);
    std::memcpy(&lastFrame, first + 16, 4);
    std::memcpy(&salt, first + 32, 4);
    uint64_t m = (static_cast<uint64_t>(change) << 32) ^ (static_cast<uint64_t>(salt) << 11) ^ lastFrame;
    return m ? m : 1;
}

}  // namespace grapple_server
