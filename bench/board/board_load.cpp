// Loads a running doromoka-board on this machine and prints figures:
//   board_load submit PORT COUNT CONNECTIONS   verified submissions a second
//   board_load scores PORT COUNT CONNECTIONS   GET /api/scores p50/p99
// Each is bounded in count and in time (two minutes at most).
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Each worker checks this only before claiming its next request, so a request already in flight
// when the two minutes pass still runs to its end or to its read timeout.
constexpr auto kTimeLimit = std::chrono::minutes(2);

// A whole session on seed `seed`: title, opening, a round standing still.
std::string WholeSession(int seed) {
    return "# seed: " + std::to_string(seed) + "\n2\n1 Z\n2\n1 Z\n5410\n";
}

// Workers share `next` and claim indices with `next++`, so each index from 0 to count - 1 is sent
// at most once across all connections. A reply of 201 or 200 counts as accepted, and no reply or
// any other status counts as refused. Any refusal makes the exit status 1.
int Submit(int port, int count, int connections) {
    std::atomic<int> next{0}, accepted{0}, refused{0};
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(120, 0);
            for (int i = next++; i < count && Clock::now() - start < kTimeLimit; i = next++) {
                // Seeds far from the tests' so that every run is new.
                const nlohmann::json body{{"name", "bench"}, {"keys", WholeSession(7000000 + i)}};
                const auto result = client.Post("/api/runs", body.dump(), "application/json");
                (result && (result->status == 201 || result->status == 200) ? accepted : refused)++;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // The time spans thread start-up to the last join, and the rate divides only the accepted
    // submissions: 500 accepted and 20 refused in 2.50 s print 200.0 a second.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("verified submissions: %d accepted, %d refused in %.2f s: %.1f a second\n",
                accepted.load(), refused.load(), seconds, accepted / seconds);
    return refused == 0 ? 0 : 1;
}

// Each worker keeps its latencies in its own vector and merges it under the mutex once, after its
// loop. A latency is recorded for failed requests too, so the percentiles and the request count
// include them.
int Scores(int port, int count, int connections) {
    std::mutex mutex;
    std::vector<double> times;
    std::atomic<int> next{0}, failed{0};
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            std::vector<double> mine;
            for (int i = next++; i < count && Clock::now() - start < kTimeLimit; i = next++) {
                const auto begin = Clock::now();
                const auto result = client.Get("/api/scores?limit=10");
                mine.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
                if (!result || result->status != 200) {
                    ++failed;
                }
            }
            std::lock_guard<std::mutex> lock(mutex);
            times.insert(times.end(), mine.begin(), mine.end());
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(times.begin(), times.end());
    // Takes the sorted entry at index floor(q × (n − 1)). With 101 times, p50 is entry 50 and p99
    // is entry 99; with none, both print 0.
    auto at = [&](double q) {
        return times.empty() ? 0.0 : times[static_cast<std::size_t>(q * (times.size() - 1))];
    };
    std::printf(
        "GET /api/scores at %d connections: %zu requests (%d failed) in %.2f s, "
        "%.0f a second; p50 %.2f ms, p99 %.2f ms\n",
        connections, times.size(), failed.load(), seconds, times.size() / seconds, at(0.5),
        at(0.99));
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: board_load submit|scores PORT COUNT CONNECTIONS\n");
        return 2;
    }
    const std::string mode = argv[1];
    // std::atoi gives 0 for text that is not a number, and the check below refuses 0.
    const int port = std::atoi(argv[2]), count = std::atoi(argv[3]),
              connections = std::atoi(argv[4]);
    if (port <= 0 || count <= 0 || connections <= 0) {
        std::fprintf(stderr, "board_load: PORT, COUNT and CONNECTIONS are positive numbers\n");
        return 2;
    }
    // An unknown mode ends with status 2 and prints nothing.
    return mode == "submit"   ? Submit(port, count, connections)
           : mode == "scores" ? Scores(port, count, connections)
                              : 2;
}
