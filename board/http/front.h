#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// The board's connections, before cpp-httplib sees any of them. One thread
// accepts and reads every connection without blocking (epoll), so that a
// slow or idle client holds a few bytes of memory and no thread; only a
// request read whole, within its deadline, goes to a thread, where the
// board's httplib::Server answers it from memory. The listen queue is the
// system's longest, and connections are capped in all and per address.
struct FrontLimits {
    int maxConnections = 1024;
    int maxPerAddress = 32;    // 0: no cap (behind a proxy, all share its address)
    int idleSeconds = 5;       // for a request's first byte
    int requestSeconds = 20;   // from its first byte to its last
    int responseSeconds = 30;  // to write one answer
    int maxRequestsPerConnection = 100;
    std::size_t maxHeadBytes = 16u << 10;
    std::size_t maxBodyBytes = 256u << 10;
    std::size_t bodyBudgetBytes = 64u << 20;  // bodies being read, all connections together
    std::size_t threads = 64;
};

// httplib::Server with its request handling open to a stream of our own.
class AnsweringServer : public httplib::Server {
  public:
    bool Answer(httplib::Stream& stream, bool lastRequest, bool& closed) {
        return process_request(stream, lastRequest, closed, [](httplib::Request&) {});
    }
};

class Front {
  public:
    Front(AnsweringServer& server, FrontLimits limits);
    ~Front();
    Front(const Front&) = delete;
    Front& operator=(const Front&) = delete;

    // Listens on host:port (0: any free port); the port, or -1 with errno.
    int Listen(const std::string& host, int port);
    // Serves until Stop(); the requests being answered are finished first.
    void Run();
    // From any thread (not a signal handler).
    void Stop();

  private:
    using Clock = std::chrono::steady_clock;
    struct Connection;

    void Accept();
    void Read(Connection& connection);
    void TakeRequests(Connection& connection);
    void Refuse(Connection& connection, int status, const std::string& message);
    void Close(int fd);
    void Sweep();
    void TakeReturned();
    void Work();
    void Answer(Connection& connection, std::string request);
    void Watch(Connection& connection, unsigned events);

    AnsweringServer& server;
    FrontLimits limits;
    int listener = -1;
    int epoll = -1;
    int wake = -1;
    std::atomic<bool> stopping = false;
    bool acceptPaused = false;  // out of descriptors: the listen queue waits
    std::unordered_map<int, std::unique_ptr<Connection>> connections;
    std::unordered_map<std::string, int> perAddress;
    std::size_t bodyBytesHeld = 0;

    struct Job {
        Connection* connection;
        std::string request;
    };
    std::mutex mutex;  // guards jobs, returned and workersStopping
    std::condition_variable jobReady;
    std::deque<Job> jobs;
    std::vector<Connection*> returned;
    bool workersStopping = false;
    std::vector<std::thread> workers;
};
