/*
 * Reads every connection on one thread with non-blocking sockets and level-triggered epoll, and
 * hands only complete requests to a pool of worker threads. Each connection buffers its bytes in
 * `in`. CheckHead vets the head and the declared body is reserved against a shared budget, then
 * the whole request goes on the `jobs` queue and the socket leaves epoll. A worker answers it
 * through MemoryStream with the board's httplib server, pushes the connection onto `returned` and
 * signals the eventfd, and the epoll thread then closes it or watches it again. Only `jobs`,
 * `returned` and `workersStopping` are shared across threads, under `mutex`; Sweep closes any
 * connection that is not busy and is past its deadline.
 */
#include "board/http/front.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "board/http/request_head.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reason phrases for the statuses the front refuses with; any other status gets the plain word
// "Error".
const char* StatusText(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 415:
            return "Unsupported Media Type";
        case 417:
            return "Expectation Failed";
        case 431:
            return "Request Header Fields Too Large";
        case 503:
            return "Service Unavailable";
        default:
            return "Error";
    }
}

// A whole answer, for what the front refuses itself; the connection ends after it.
std::string Refusal(int status, const std::string& message) {
    // The body is a JSON object holding the message, and Content-Length counts its bytes, so a
    // client can read it without waiting for the close.
    const std::string body = nlohmann::json{{"error", message}}.dump();
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) +
                       "\r\nContent-Type: application/json; charset=utf-8\r\n"
                       "X-Content-Type-Options: nosniff\r\nConnection: close\r\n";
    // Only 503, for a full board or a busy body budget, suggests a retry.
    if (status == 503) {
        text += "Retry-After: 2\r\n";
    }
    return text + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The longest listen queue the system allows.
int ListenBacklog() {
    // Falls back to SOMAXCONN when the file cannot be read or holds no positive number.
    std::ifstream file("/proc/sys/net/core/somaxconn");
    int backlog = 0;
    return file >> backlog && backlog > 0 ? backlog : SOMAXCONN;
}

// As many descriptors as the system lets this process have.
rlim_t RaiseDescriptorLimit() {
    // Raises the soft limit to the hard one and reads it back, so a refused setrlimit reports the
    // old limit; 1024 is assumed when the limit cannot be read at all.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 1024;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur;
}

// Fills in the numeric address and port of both ends; a lookup that fails leaves its outputs as
// they were, which is empty and 0 for a new Connection.
void PeerAndLocal(int fd, std::string& peer, int& peerPort, std::string& local, int& localPort) {
    const auto name = [](const sockaddr_storage& address, socklen_t size, std::string& host,
                         int& port) {
        char text[NI_MAXHOST] = "", service[NI_MAXSERV] = "";
        getnameinfo(reinterpret_cast<const sockaddr*>(&address), size, text, sizeof text, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV);
        host = text;
        // Only a mapped form that holds a dotted IPv4 address is shortened, so one IPv4 client
        // counts under the same address however the socket was opened.
        if (host.rfind("::ffff:", 0) == 0 && host.find('.') != std::string::npos) {
            host.erase(0, 7);  // an IPv4 peer on a dual-stack socket
        }
        port = std::atoi(service);
    };
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        name(address, size, peer, peerPort);
    }
    size = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        name(address, size, local, localPort);
    }
}

// One request, read whole, for httplib to parse; its answer goes straight to
// the socket, within a deadline for the whole answer, and within a moment
// once the board is stopping (a client that reads nothing does not hold
// the board up).
class MemoryStream : public httplib::Stream {
  public:
    // Holds references to the request bytes and the stop flag, so both must outlive the stream, as
    // they do in Front::Answer.
    MemoryStream(int socketFd, const std::string& requestBytes, const std::string& peerAddress,
                 int peerPortNumber, const std::string& localAddress, int localPortNumber,
                 Clock::time_point writeDeadline, const std::atomic<bool>& boardStopping)
        : fd(socketFd),
          request(requestBytes),
          peer(peerAddress),
          peerPort(peerPortNumber),
          local(localAddress),
          localPort(localPortNumber),
          deadline(writeDeadline),
          stopping(boardStopping) {}

    // Reading never touches the socket: the whole request is already in memory, and read returns 0
    // once every byte has been handed over.
    bool is_readable() const override { return read_at < request.size(); }
    bool is_writable() const override { return !failed; }

    ssize_t read(char* ptr, std::size_t size) override {
        const std::size_t n = std::min(size, request.size() - read_at);
        std::memcpy(ptr, request.data() + read_at, n);
        read_at += n;
        return static_cast<ssize_t>(n);
    }

    // Sends until every byte has gone, resuming after partial sends and interruptions and waiting
    // out a full socket buffer. Any other error, or a deadline that passes, sets `failed`, after
    // which every write returns -1 at once. MSG_NOSIGNAL makes a vanished client give an error
    // rather than SIGPIPE.
    ssize_t write(const char* ptr, std::size_t size) override {
        std::size_t done = 0;
        while (done < size && !failed) {
            const ssize_t n = send(fd, ptr + done, size - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && AwaitWritable()) {
                continue;
            }
            failed = true;
        }
        return failed ? -1 : static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = peer;
        port = peerPort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = local;
        port = localPort;
    }
    socket_t socket() const override { return fd; }

    bool Failed() const { return failed; }

  private:
    // Waits in short steps, so that a stop is seen within one.
    bool AwaitWritable() {
        for (;;) {
            // Once the board is stopping, the deadline is pulled in to at most two seconds from
            // now and never pushed back; with 25 s left it becomes 2 s, with 1 s left it stays.
            if (stopping && deadline > Clock::now() + kStopGrace) {
                deadline = Clock::now() + kStopGrace;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0) {
                return false;
            }
            pollfd ready{fd, POLLOUT, 0};
            // Each poll waits at most 250 ms, so a stop is noticed within a quarter second; with
            // 1200 ms left, the wait is 250 ms.
            const int n = poll(&ready, 1, static_cast<int>(std::min<long long>(left, 250)));
            if (n > 0) {
                return true;
            }
            // A timeout or EINTR goes round again, rechecking the stop flag and the deadline.
            if (n < 0 && errno != EINTR) {
                return false;
            }
        }
    }

    static constexpr auto kStopGrace = std::chrono::seconds(2);

    int fd;
    const std::string& request;
    std::size_t read_at = 0;
    std::string peer;
    int peerPort;
    std::string local;
    int localPort;
    Clock::time_point deadline;
    const std::atomic<bool>& stopping;
    bool failed = false;
};

}  // namespace

// One client connection, owned by the epoll thread. kWaiting waits idleSeconds for a request's
// first byte, and kReading has requestSeconds to complete it. kBusy is with a worker, unwatched
// and never swept. kDraining has been refused and drops what it reads until a two-second deadline.
struct Front::Connection {
    enum class State { kWaiting, kReading, kBusy, kDraining };
    int fd = -1;
    std::string address;
    int port = 0;
    std::string localAddress;
    int localPort = 0;
    State state = State::kWaiting;
    Clock::time_point deadline;
    std::string in;
    bool headChecked = false;
    std::string head;  // the head passed on, once checked
    // Lengths within `in` of the head, including its blank line, and of the body that
    // Content-Length declared.
    std::size_t headBytes = 0;
    std::size_t bodyBytes = 0;
    std::size_t reserved = 0;  // of the body budget
    // Answered requests, held against maxRequestsPerConnection.
    int served = 0;
    bool keep = false;        // after its answer, whether the connection goes on
    bool counted = false;     // one of its address's connections
    bool peerClosed = false;  // the client has sent all it will
};

Front::Front(AnsweringServer& answering, FrontLimits frontLimits)
    : server(answering), limits(frontLimits) {
    epoll = epoll_create1(EPOLL_CLOEXEC);
    // Workers and Stop write to this eventfd to wake epoll_wait; Listen adds it to the epoll set.
    wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const rlim_t descriptors = RaiseDescriptorLimit();
    // Room for the listener, the database, the verifiers' pipes and files.
    const rlim_t room = descriptors > 256 ? descriptors - 128 : descriptors / 2;
    // The configured cap is kept unless descriptors are short. With 65536 descriptors the room is
    // 65408 and 1024 stays; with 200 descriptors the room, and so the cap, is 100.
    limits.maxConnections =
        static_cast<int>(std::min<rlim_t>(static_cast<rlim_t>(limits.maxConnections), room));
}

Front::~Front() {
    for (auto& [fd, connection] : connections) {
        close(fd);
    }
    if (listener >= 0) {
        close(listener);
    }
    close(wake);
    close(epoll);
}

// Tries each address getaddrinfo offers until one binds and listens, and reports the last
// failure's errno if none does. The returned port comes from getsockname, so asking for port 0
// reveals the one the system chose.
int Front::Listen(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) {
        // getaddrinfo reports through its return value rather than errno, so errno is set here for
        // the caller.
        errno = EADDRNOTAVAIL;
        return -1;
    }
    int error = EADDRNOTAVAIL;
    for (addrinfo* at = found; at != nullptr && listener < 0; at = at->ai_next) {
        const int fd =
            socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        const int on = 1;
        // Lets a restarted board bind the port while old connections still linger in TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (bind(fd, at->ai_addr, at->ai_addrlen) != 0 || ::listen(fd, ListenBacklog()) != 0) {
            error = errno;
            close(fd);
            continue;
        }
        listener = fd;
    }
    freeaddrinfo(found);
    if (listener < 0) {
        errno = error;
        return -1;
    }
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener;
    // Both listener and eventfd are level-triggered and identified by their descriptor in Run.
    epoll_ctl(epoll, EPOLL_CTL_ADD, listener, &event);
    event.data.fd = wake;
    epoll_ctl(epoll, EPOLL_CTL_ADD, wake, &event);
    return address.ss_family == AF_INET6
               ? ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port)
               : ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

void Front::Stop() {
    // The flag is set before the wake-up, so epoll_wait returns at once and the loop sees it,
    // rather than waiting out its 200 ms timeout.
    stopping = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wake, &one, sizeof one);
}

void Front::Run() {
    for (std::size_t i = 0; i < limits.threads; ++i) {
        workers.emplace_back([this] { Work(); });
    }
    Clock::time_point lastSweep = Clock::now();
    epoll_event events[64];
    while (!stopping) {
        // The 200 ms timeout keeps Sweep running on time even when no socket is active.
        const int n = epoll_wait(epoll, events, 64, 200);
        for (int i = 0; i < n && !stopping; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listener) {
                Accept();
            } else if (fd == wake) {
                // Reading the eventfd resets its count, so many workers finishing together cost
                // one wake-up, and TakeReturned then takes them all.
                std::uint64_t count = 0;
                [[maybe_unused]] const ssize_t r = read(wake, &count, sizeof count);
                TakeReturned();
            } else if (const auto at = connections.find(fd); at != connections.end()) {
                Read(*at->second);
            }
        }
        if (Clock::now() - lastSweep >= std::chrono::milliseconds(200)) {
            Sweep();
            lastSweep = Clock::now();
        }
    }
    // No new connection and no new request; the ones being answered finish.
    epoll_ctl(epoll, EPOLL_CTL_DEL, listener, nullptr);
    close(listener);
    listener = -1;
    // Busy connections are left to their workers; every other one ends now.
    std::vector<int> idle;
    for (const auto& [fd, connection] : connections) {
        if (connection->state != Connection::State::kBusy) {
            idle.push_back(fd);
        }
    }
    for (const int fd : idle) {
        Close(fd);
    }
    {
        // Set under the lock so that no waiting worker can miss it between its check and its wait.
        std::lock_guard<std::mutex> lock(mutex);
        workersStopping = true;
    }
    jobReady.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
    workers.clear();
    // Every connection is closed just below, and Close gives back any reservation still held, so
    // the returned list needs no handling.
    returned.clear();
    // Descriptors are collected first because Close erases from the map being walked.
    std::vector<int> rest;
    for (const auto& [fd, connection] : connections) {
        rest.push_back(fd);
    }
    for (const int fd : rest) {
        Close(fd);
    }
}

// Accepts until the queue is empty, since the listener is non-blocking and one readiness event may
// cover many connections.
void Front::Accept() {
    for (;;) {
        const int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors, the listener leaves epoll, or its level-triggered readiness
            // would wake the loop without end; Close puts it back.
            if (errno == EMFILE || errno == ENFILE) {
                // Out of descriptors: the queue waits until a connection ends.
                epoll_ctl(epoll, EPOLL_CTL_DEL, listener, nullptr);
                acceptPaused = true;
            }
            return;
        }
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        PeerAndLocal(fd, connection->address, connection->port, connection->localAddress,
                     connection->localPort);
        // Every held connection counts toward the cap, draining and crowded ones included; with a
        // cap of 100 and 100 held, the next one gets a 503 and is closed at once, with no
        // draining.
        const bool full = static_cast<int>(connections.size()) >= limits.maxConnections;
        const auto known = perAddress.find(connection->address);
        const bool crowded = limits.maxPerAddress > 0 && known != perAddress.end() &&
                             known->second >= limits.maxPerAddress;
        if (full) {
            const std::string answer =
                Refusal(503, "the board has too many connections; try again later");
            [[maybe_unused]] const ssize_t n =
                send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            close(fd);
            continue;
        }
        // The reference stays valid after the move, since the map owns the Connection through a
        // pointer and never moves the object itself.
        Connection& kept = *connection;
        connections.emplace(fd, std::move(connection));
        Watch(kept, EPOLL_CTL_ADD);
        if (crowded) {
            // Answered and read out for a moment like any refusal, but not
            // counted as one of its address's connections.
            Refuse(kept, 503, "too many connections from this address; try again later");
            continue;
        }
        kept.counted = true;
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ++perAddress[kept.address];
        // A new connection starts in kWaiting, so it has idleSeconds to send its first byte.
        kept.deadline = Clock::now() + std::chrono::seconds(limits.idleSeconds);
    }
}

// Level-triggered; EPOLLRDHUP also wakes the loop when the client shuts down its sending side.
void Front::Watch(Connection& connection, unsigned operation) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = connection.fd;
    epoll_ctl(epoll, static_cast<int>(operation), connection.fd, &event);
}

void Front::Read(Connection& connection) {
    char buffer[16384];
    // With the default limits this is 16384 + 262144 + 16384 = 294912 bytes, the most one
    // connection buffers before the loop stops reading.
    const std::size_t most = limits.maxHeadBytes + limits.maxBodyBytes + sizeof buffer;
    for (;;) {
        const ssize_t n = recv(connection.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            // A refused connection's bytes are read only to keep the socket clear, and dropped.
            if (connection.state == Connection::State::kDraining) {
                continue;
            }
            // The request deadline starts at its first byte and is not renewed by later ones, so
            // the whole request must arrive within requestSeconds.
            if (connection.state == Connection::State::kWaiting) {
                connection.state = Connection::State::kReading;
                connection.deadline = Clock::now() + std::chrono::seconds(limits.requestSeconds);
            }
            connection.in.append(buffer, static_cast<std::size_t>(n));
            if (connection.in.size() > most) {
                break;  // no request is this long: taken below, and refused
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        // The client has gone, or closed its side after its last request:
        // that one is still answered, then the connection ends.
        if (n == 0 && connection.state == Connection::State::kReading) {
            connection.peerClosed = true;
            TakeRequests(connection);
            // A request completed by this last read goes to a worker, and TakeReturned closes the
            // connection after its answer; an incomplete one is closed below.
            if (connection.state == Connection::State::kBusy) {
                return;
            }
        }
        // Reached on an error, or when the client closes while waiting or draining.
        Close(connection.fd);
        return;
    }
    if (connection.state != Connection::State::kDraining) {
        TakeRequests(connection);
    }
}

// Takes one request at a time: while one is busy, a pipelined request waits in `in` until its
// predecessor's answer has been sent.
void Front::TakeRequests(Connection& connection) {
    if (connection.state == Connection::State::kBusy ||
        connection.state == Connection::State::kDraining || connection.in.empty()) {
        return;
    }
    if (!connection.headChecked) {
        const std::size_t end = connection.in.find("\r\n\r\n");
        // With maxHeadBytes 16384, a head whose blank line ends at byte 16385 is refused with 431;
        // an unfinished head of 100 bytes just waits for more.
        if (end == std::string::npos || end + 4 > limits.maxHeadBytes) {
            if (end != std::string::npos || connection.in.size() > limits.maxHeadBytes) {
                Refuse(connection, 431, "the request's head is too long");
            }
            return;
        }
        // Only the head is checked; the body is passed on untouched.
        HeadVerdict verdict =
            CheckHead(std::string_view(connection.in).substr(0, end + 4), limits.maxBodyBytes);
        if (verdict.status != 0) {
            Refuse(connection, verdict.status, verdict.message);
            return;
        }
        // The declared body is reserved before it is read; with the 64 MiB budget nearly spent, a
        // request declaring 256 KiB is refused with 503 even though its bytes never arrived.
        if (bodyBytesHeld + verdict.bodyBytes > limits.bodyBudgetBytes) {
            Refuse(connection, 503, "the board is busy; try again later");
            return;
        }
        bodyBytesHeld += verdict.bodyBytes;
        connection.reserved = verdict.bodyBytes;
        connection.headChecked = true;
        connection.head = std::move(verdict.head);
        connection.headBytes = end + 4;
        connection.bodyBytes = verdict.bodyBytes;
        // 100 Continue is sent only when the body is not already here, without blocking, and its
        // result is not checked.
        if (verdict.expectsContinue &&
            connection.in.size() < connection.headBytes + connection.bodyBytes) {
            static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
            [[maybe_unused]] const ssize_t n =
                send(connection.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    }
    const std::size_t whole = connection.headBytes + connection.bodyBytes;
    if (connection.in.size() < whole) {
        return;
    }
    // The checked head and exactly bodyBytes of body make the request; any further bytes, the next
    // pipelined request, stay in `in`.
    std::string request = std::move(connection.head);
    request.append(connection.in, connection.headBytes, connection.bodyBytes);
    connection.in.erase(0, whole);
    connection.headChecked = false;
    connection.state = Connection::State::kBusy;
    // Leaving epoll keeps the epoll thread from reading or closing the socket while a worker
    // writes to it; TakeReturned watches it again.
    epoll_ctl(epoll, EPOLL_CTL_DEL, connection.fd, nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The raw pointer stays valid because the epoll thread closes no busy connection: Sweep
        // and Run's first pass skip them, and they are not watched.
        jobs.push_back(Job{&connection, std::move(request)});
    }
    jobReady.notify_one();
}

void Front::Refuse(Connection& connection, int status, const std::string& message) {
    const std::string answer = Refusal(status, message);
    [[maybe_unused]] const ssize_t n =
        send(connection.fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // Logs the status and answer size to stderr, with dashes in the first two fields.
    std::fprintf(stderr, "- - %d %zu\n", status, answer.size());
    // What the client still sends is read and dropped for a moment, so that
    // closing does not reset the connection before it has read the answer.
    shutdown(connection.fd, SHUT_WR);
    // The connection drains for two seconds, its buffer is freed, and its body reservation is
    // given back at once.
    connection.state = Connection::State::kDraining;
    connection.deadline = Clock::now() + std::chrono::seconds(2);
    connection.in.clear();
    connection.in.shrink_to_fit();
    bodyBytesHeld -= connection.reserved;
    // Zeroed so a later Close does not give the same reservation back twice.
    connection.reserved = 0;
}

// Gives back the reservation and lowers the address's count, only if it was counted, erasing the
// entry at zero, so `perAddress` holds only addresses with live connections.
void Front::Close(int fd) {
    const auto at = connections.find(fd);
    if (at == connections.end()) {
        return;
    }
    Connection& connection = *at->second;
    bodyBytesHeld -= connection.reserved;
    if (const auto count = perAddress.find(connection.address);
        connection.counted && count != perAddress.end() && --count->second <= 0) {
        perAddress.erase(count);
    }
    epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);  // a busy one is not watched: no harm
    close(fd);
    connections.erase(at);
    // A descriptor has just been freed, so a paused accept resumes; once Run has closed the
    // listener it is not re-added.
    if (acceptPaused && listener >= 0) {
        acceptPaused = false;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = listener;
        epoll_ctl(epoll, EPOLL_CTL_ADD, listener, &event);
    }
}

// Ends idle, slow and finished-draining connections alike; descriptors are collected first because
// Close erases from the map.
void Front::Sweep() {
    const Clock::time_point now = Clock::now();
    std::vector<int> late;
    for (const auto& [fd, connection] : connections) {
        if (connection->state != Connection::State::kBusy && now >= connection->deadline) {
            late.push_back(fd);
        }
    }
    for (const int fd : late) {
        Close(fd);
    }
}

void Front::TakeReturned() {
    std::vector<Connection*> back;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Swapping holds the lock only for a moment, so workers are not kept waiting while
        // connections are handled.
        back.swap(returned);
    }
    for (Connection* connection : back) {
        bodyBytesHeld -= connection->reserved;
        connection->reserved = 0;
        // The connection ends when its answer said not to go on, when the client has half-closed,
        // or when the board is stopping.
        if (!connection->keep || connection->peerClosed || stopping) {
            Close(connection->fd);
            continue;
        }
        // Leftover bytes mean a pipelined request has already begun, so it gets requestSeconds; an
        // empty buffer waits idleSeconds for the next one.
        connection->state =
            connection->in.empty() ? Connection::State::kWaiting : Connection::State::kReading;
        connection->deadline =
            Clock::now() + std::chrono::seconds(connection->in.empty() ? limits.idleSeconds
                                                                       : limits.requestSeconds);
        Watch(*connection, EPOLL_CTL_ADD);
        // A request already buffered whole is taken now rather than after another readiness event.
        TakeRequests(*connection);
    }
}

void Front::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            // A worker returns only when stopping and no job is left, so requests queued before a
            // stop are still answered.
            jobReady.wait(lock, [this] { return workersStopping || !jobs.empty(); });
            if (jobs.empty()) {
                return;
            }
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // The answer is written without the lock held, so other workers and the epoll thread carry
        // on.
        Answer(*job.connection, std::move(job.request));
        {
            std::lock_guard<std::mutex> lock(mutex);
            returned.push_back(job.connection);
        }
        const std::uint64_t one = 1;
        // Wakes the epoll thread to take the connection back.
        [[maybe_unused]] const ssize_t n = write(wake, &one, sizeof one);
    }
}

void Front::Answer(Connection& connection, std::string request) {
    MemoryStream stream(connection.fd, request, connection.address, connection.port,
                        connection.localAddress, connection.localPort,
                        Clock::now() + std::chrono::seconds(limits.responseSeconds), stopping);
    // With 100 requests per connection, the one answered after 99 are served is the last, and
    // httplib is told so.
    const bool last = stopping || connection.served + 1 >= limits.maxRequestsPerConnection;
    bool closed = false;
    const bool answered = server.Answer(stream, last, closed);
    ++connection.served;
    // The connection goes on only if httplib answered and kept it open, this was not the last
    // request, and every write went through.
    connection.keep = answered && !closed && !last && !stream.Failed();
}
