// doromoka-board: a score board for Doromoka where every score is proven by
// its replay. Wires the rooms together: the HTTP API (http/), the verifier
// processes (verify/) and the store (store/).
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "board/board_options.h"
#include "board/http/api.h"
#include "board/http/front.h"
#include "board/http/rate_limit.h"
#include "board/http/static_files.h"
#include "board/store/open_store.h"
#include "board/store/prepare_with_retry.h"
#include "board/submit.h"
#include "board/transfer/export_command.h"
#include "board/transfer/import_command.h"
#include "board/verify/board_verifiers.h"
#include "board/verify/pool.h"
#include "board/verify/worker.h"
#include "kit/excerpt.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "doromoka-board: %s\n", message.c_str());
    return status;
}

// One line per request. The client's address is left out: standard error
// often ends up on disk (a journal), and addresses are kept nowhere there.
void LogRequest(const httplib::Request& req, const httplib::Response& res) {
    std::fprintf(stderr, "%s %s %d %zu\n", kit::Excerpt(req.method, 16).c_str(),
                 kit::Excerpt(req.path, 200).c_str(), res.status, res.body.size());
}

int Serve(const BoardOptions& options) {
    signal(SIGPIPE, SIG_IGN);
    // SIGTERM and SIGINT are taken by one thread, which stops the server
    // gracefully; every other thread (made after this) leaves them alone.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (!options.web.empty() && !fs::is_directory(options.web)) {
        return Fail("--web: no folder " + kit::Excerpt(options.web), 2);
    }
    std::unique_ptr<Store> store;
    bool prepared = false;
    try {
        store = OpenStore(options.database, options.databaseConnections);
        // A database out of reach is waited for while the board serves
        // (its page, and 503 for the API); anything else ends it here.
        store->Prepare();
        prepared = true;
    } catch (const StoreUnavailable&) {
    } catch (const StoreError& e) {
        return Fail(e.what(), 1);
    }

    const VerifierPool::Options verifierOptions =
        BoardVerifiers(options.verifiers, options.queueSeconds);
    if (verifierOptions.program.empty()) {
        return Fail("cannot find its own program to run the verifiers", 1);
    }
    const int verifiers = verifierOptions.workers;
    VerifierPool pool(verifierOptions);
    RateLimit rateLimit(options.ratePerMinute);

    AnsweringServer server;
    server.set_logger(LogRequest);
    InstallApi(server, *store, pool, rateLimit, options.behindProxy, !options.web.empty());
    if (!options.web.empty() && !ServeStaticFiles(server, options.web)) {
        return Fail("--web: cannot serve " + kit::Excerpt(options.web), 2);
    }
    FrontLimits limits;
    limits.maxBodyBytes = kMaxBodyBytes;
    // Enough threads that reads are answered while every verifier is busy
    // and its queue is full.
    limits.threads = 64 + (kQueuedPerWorker + 1) * static_cast<std::size_t>(verifiers);
    // Behind a proxy every connection comes from the proxy's address.
    limits.maxPerAddress = options.behindProxy ? 0 : options.connectionsPerAddress;
    Front front(server, limits);
    const int port = front.Listen(options.host, options.port);
    if (port <= 0) {
        return Fail("cannot listen on " + kit::Excerpt(options.host) + ":" +
                        std::to_string(options.port) + ": " + std::strerror(errno),
                    1);
    }
    const bool v6 = options.host.find(':') != std::string::npos;
    std::fprintf(stderr, "doromoka-board: listening on http://%s%s%s:%d/ (database %s)\n",
                 v6 ? "[" : "", options.host.c_str(), v6 ? "]" : "", port,
                 kit::Excerpt(ShownDatabase(options.database), 200).c_str());

    std::thread stopper([&front, &stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        front.Stop();
    });
    std::atomic<bool> stopping = false;
    std::atomic<int> status = 0;
    // A database out of reach at start-up is waited for beside the server.
    std::thread preparer;
    if (!prepared) {
        preparer = std::thread([&] {
            try {
                PrepareWithRetry(*store, stopping);
            } catch (const StoreError& e) {
                Fail(e.what(), 1);
                status = 1;
                front.Stop();
            }
        });
    }
    front.Run();  // returns once stopped and every request is answered
    stopping = true;
    if (preparer.joinable()) {
        preparer.join();
    }
    pthread_kill(stopper.native_handle(), SIGTERM);  // wakes it if the server stopped alone
    stopper.join();
    pool.Stop();
    store.reset();
    std::fprintf(stderr, "doromoka-board: stopped\n");
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "submit") == 0) {
        return RunSubmit(argc - 1, argv + 1);
    }
    if (argc >= 2 && std::strcmp(argv[1], "export") == 0) {
        return RunExport(argc - 1, argv + 1);
    }
    if (argc >= 2 && std::strcmp(argv[1], "import") == 0) {
        return RunImport(argc - 1, argv + 1);
    }
    BoardOptions options;
    std::string error;
    if (!ParseBoardOptions(argc, argv, options, error)) {
        return Fail(error + " (see --help)", 2);
    }
    switch (options.action) {
        case BoardOptions::Action::kHelp:
            std::fputs(BoardHelp().c_str(), stdout);
            return 0;
        case BoardOptions::Action::kVersion:
            std::printf("doromoka-board %s\n", DOROMOKA_VERSION);
            return 0;
        case BoardOptions::Action::kWorker:
            return RunWorker();
        case BoardOptions::Action::kServe:
            break;
    }
    return Serve(options);
}
