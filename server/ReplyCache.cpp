/*
 * Keeps replies by key in shards, each holding replies for one mark and one second at a time; a
 * lookup under another pair misses.
 */
#include "server/ReplyCache.h"

#include <functional>

namespace grapple_server {

ReplyCache::Shard& ReplyCache::shardOf(const std::string& key) {
    return shards_[std::hash<std::string>{}(key) % kShards];
}

std::optional<Reply> ReplyCache::find(const std::string& key, uint64_t mark, int64_t now) {
    // Mark 0 turns caching off, here and in keep().
    if (mark == 0) return std::nullopt;
    Shard& s = shardOf(key);
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.mark != mark || s.now != now) return std::nullopt;
    auto hit = s.replies.find(key);
    if (hit == s.replies.end()) return std::nullopt;
    return hit->second;
}

void ReplyCache::keep(const std::string& key, uint64_t mark, int64_t now, const Reply& reply) {
    if (mark == 0) return;
    Shard& s = shardOf(key);
    std::lock_guard<std::mutex> lock(s.mutex);
    // With 64 replies held, the next keep() drops them all, even for a key already there, and
    // leaves one.
    if (s.mark != mark || s.now != now || s.replies.size() >= kMostPerShard) {
        s.replies.clear();
        s.mark = mark;
        s.now = now;
    }
    s.replies[key] = reply;
}

}  // namespace grapple_server
