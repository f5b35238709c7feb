/*
 * Calls Prepare on the store until it succeeds or `stopping` is set. Only StoreUnavailable is
 * caught, so any other StoreError leaves to the caller. Between tries it sleeps in 50 ms slices,
 * so a stop is seen within about one slice.
 */
#include "board/store/prepare_with_retry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

bool PrepareWithRetry(Store& store, const std::atomic<bool>& stopping) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kFirstPause = std::chrono::milliseconds(500);
    constexpr auto kLongestPause = std::chrono::milliseconds(15000);
    constexpr auto kSlice = std::chrono::milliseconds(50);
    auto pause = kFirstPause;
    Clock::time_point lastSaid;
    bool said = false;
    while (!stopping) {
        try {
            store.Prepare();
            if (said) {
                std::fprintf(stderr, "doromoka-board: the database is reachable again\n");
            }
            return true;
        } catch (const StoreUnavailable& e) {
            const auto now = Clock::now();
            if (!said || now - lastSaid >= std::chrono::seconds(1)) {
                std::fprintf(stderr, "doromoka-board: %s; trying again in %.1f s\n", e.what(),
                             std::chrono::duration<double>(pause).count());
                lastSaid = now;
                said = true;
            }
        }
        const auto until = Clock::now() + pause;
        while (!stopping && Clock::now() < until) {
            std::this_thread::sleep_for(kSlice);
        }
        // The pause doubles after each failed try and stops growing at 15 s: 0.5, 1, 2, 4 and 8 s,
        // then 15 s (16 s capped) for each later try.
        pause = std::min(pause * 2, kLongestPause);
    }
    return false;
}
