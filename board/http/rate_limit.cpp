/*
 * Keeps one token bucket per address behind a mutex, refilled lazily from the time since it was
 * last touched, at perMinute/60 tokens a second, up to perMinute. A new address starts with a full
 * bucket. When the table is full, buckets that have refilled completely are dropped, since a fresh
 * one would be the same; if it is still full, the newcomer is told to wait 60 seconds.
 */
#include "board/http/rate_limit.h"

#include <algorithm>
#include <cmath>

RateLimit::RateLimit(int perMinute, std::size_t addresses)
    : capacity(perMinute), perSecond(perMinute / 60.0), maxAddresses(addresses) {}

double RateLimit::Refilled(const Bucket& bucket, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    return std::min(capacity, bucket.tokens + seconds * perSecond);
}

int RateLimit::Take(const std::string& address, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = buckets.find(address);
    if (found == buckets.end()) {
        if (buckets.size() >= maxAddresses) {
            // Addresses whose buckets have filled up again are as good as new.
            std::erase_if(buckets, [&](const auto& entry) {
                return Refilled(entry.second, now) >= capacity;
            });
        }
        if (buckets.size() >= maxAddresses) {
            return 60;  // too many addresses at once: newcomers wait
        }
        found = buckets.emplace(address, Bucket{capacity, now}).first;
    }
    Bucket& bucket = found->second;
    bucket.tokens = Refilled(bucket, now);
    bucket.updated = now;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0;
    }
    // With 30 per minute the rate is 0.5 a second, so 0.2 tokens left gives (1 − 0.2) / 0.5 = 1.6,
    // rounded up to 2 seconds; the result is never below 1.
    return std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond)));
}
