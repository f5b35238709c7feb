#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

// How many submissions one address may make: a bucket of `perMinute`
// tokens per address, refilled steadily. Kept in memory only, for at most
// `maxAddresses` addresses at a time; nothing of it reaches the disk.
class RateLimit {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimit(int perMinute, std::size_t maxAddresses = 10000);

    // Takes a token for `address`: 0 when it may go on, else the seconds
    // until it may try again.
    int Take(const std::string& address, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    double Refilled(const Bucket& bucket, Clock::time_point now) const;

    double capacity;
    double perSecond;
    std::size_t maxAddresses;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};
