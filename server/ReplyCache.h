#pragma once
// The replies GETs were given, shared by every worker: a GET's reply depends only on the
// store's state and the second, so the same GET again while neither moved is answered from
// here without taking a reader. Split in shards, each with its own lock, so workers seldom
// wait on each other.
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/api/Reply.h"

namespace grapple_server {

class ReplyCache {
  public:
    // The reply kept for `key` at store mark `mark` (ChangeWatch) and second `now`.
    std::optional<Reply> find(const std::string& key, uint64_t mark, int64_t now);
    // `mark` must be read before the reply's snapshot was taken: a commit between the two then
    // leaves the reply under a mark already gone, never a stale reply under the current one.
    void keep(const std::string& key, uint64_t mark, int64_t now, const Reply& reply);

  private:
    struct Shard {
        std::mutex mutex;
        uint64_t mark = 0;
        int64_t now = -1;
        std::unordered_map<std::string, Reply> replies;
    };
    static constexpr size_t kShards = 16;
    static constexpr size_t kMostPerShard = 64;
    Shard& shardOf(const std::string& key);
    std::array<Shard, kShards> shards_;
};

}  // namespace grapple_server
