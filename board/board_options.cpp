/*
 * Turns the board's command line into BoardOptions and reports the first problem as one line in
 * `error`. ParseBoardOptions walks argv with getopt_long and hands each option's text to a small
 * parser, which either fills its field or writes the message and stops. ParseListen and ParseCount
 * hold the address and number rules. ParseVerifiers and ParseConnections wrap ParseCount with
 * their own ranges and messages, so other commands that take those flags can reuse them. BoardHelp
 * is the usage text that goes with these options.
 */
#include "board/board_options.h"

#include <getopt.h>

#include "kit/decimal.h"
#include "kit/excerpt.h"

namespace {

// Splits at the last colon, so an IPv6 host keeps its own colons: "[::1]:8000" gives host "::1"
// and port 8000. A colon at the very start means no host, and it is refused. Port 0 passes, and
// the help text says it picks a free port. Host and port are assigned only after both parts parse,
// so a failure leaves `options` as it was.
bool ParseListen(const std::string& text, BoardOptions& options) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    std::string host = text.substr(0, colon);
    // Brackets are removed only when something lies between them, so "[]" is kept as it is.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);  // [::1]:8000
    }
    const auto port = ParseDecimal(text.substr(colon + 1), 65535);
    if (!port) {
        return false;
    }
    options.host = host;
    options.port = static_cast<int>(*port);
    return true;
}

// ParseDecimal gets `max` as its ceiling and `min` is checked here. `value` is written only on
// success, so a rejected option keeps its default.
bool ParseCount(const char* text, int min, int max, int& value) {
    const auto parsed = ParseDecimal(text, static_cast<unsigned long long>(max));
    if (!parsed || *parsed < static_cast<unsigned long long>(min)) {
        return false;
    }
    value = static_cast<int>(*parsed);
    return true;
}

}  // namespace

bool ParseBoardOptions(int argc, char** argv, BoardOptions& options, std::string& error) {
    // The long-only codes start at 1000, so they cannot collide with the characters getopt_long
    // returns for 'h', 'V', ':' and '?'.
    enum {
        kListen = 1000,
        kDatabase,
        kWeb,
        kVerifiers,
        kRate,
        kWorker,
        kConnections,
        kProxy,
        kQueue,
        kPerAddress
    };
    static const option longOptions[] = {
        {"listen", required_argument, nullptr, kListen},
        {"database", required_argument, nullptr, kDatabase},
        {"web", required_argument, nullptr, kWeb},
        {"verifiers", required_argument, nullptr, kVerifiers},
        {"rate-limit", required_argument, nullptr, kRate},
        {"db-connections", required_argument, nullptr, kConnections},
        {"behind-proxy", no_argument, nullptr, kProxy},
        {"queue-seconds", required_argument, nullptr, kQueue},
        {"connections-per-address", required_argument, nullptr, kPerAddress},
        {"worker", no_argument, nullptr, kWorker},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    // With opterr at 0, getopt_long prints nothing itself, so every problem reaches the caller
    // only through `error`.
    opterr = 0;
    // Resetting optind to 1 restarts the scan at argv[1], which a second call in the same process
    // needs.
    optind = 1;
    int option;
    // The leading ':' in ":hV" makes a missing value come back as ':' instead of '?', so the two
    // cases below get different messages.
    while ((option = getopt_long(argc, argv, ":hV", longOptions, nullptr)) != -1) {
        // Options without a value leave optarg null; the empty string keeps `value` usable for
        // quoting in messages.
        const std::string value = optarg != nullptr ? optarg : "";
        switch (option) {
            case kListen:
                if (!ParseListen(value, options)) {
                    error = "--listen wants ADDRESS:PORT, not '" + kit::Excerpt(value) + "'";
                    return false;
                }
                break;
            case kDatabase:
                options.database = value;
                break;
            case kWeb:
                options.web = value;
                break;
            case kVerifiers:
                if (!ParseVerifiers(value, options.verifiers, error)) {
                    return false;
                }
                break;
            case kRate:
                // ParseCount reads optarg directly; `value` serves only to quote the text back in
                // the error.
                if (!ParseCount(optarg, 1, 100000, options.ratePerMinute)) {
                    error = "--rate-limit wants a number from 1 to 100000, not '" +
                            kit::Excerpt(value) + "'";
                    return false;
                }
                break;
            case kConnections:
                if (!ParseConnections(value, options.databaseConnections, error)) {
                    return false;
                }
                break;
            case kProxy:
                options.behindProxy = true;
                break;
            case kQueue:
                if (!ParseCount(optarg, 1, 600, options.queueSeconds)) {
                    error = "--queue-seconds wants a number from 1 to 600, not '" +
                            kit::Excerpt(value) + "'";
                    return false;
                }
                break;
            case kPerAddress:
                // Unlike the other counts, zero is accepted here, and it means no cap on
                // connections per address.
                if (!ParseCount(optarg, 0, 100000, options.connectionsPerAddress)) {
                    error = "--connections-per-address wants a number from 0 to 100000, not '" +
                            kit::Excerpt(value) + "'";
                    return false;
                }
                break;
            case kWorker:
                options.action = BoardOptions::Action::kWorker;
                break;
            // Help and version return at once and leave the rest of argv unread, so a bad option
            // after --help is not reported.
            case 'h':
                options.action = BoardOptions::Action::kHelp;
                return true;
            case 'V':
                options.action = BoardOptions::Action::kVersion;
                return true;
            // argv[optind - 1] is the option word just read: the one whose value was missing.
            case ':':
                error = std::string("option ") + argv[optind - 1] + " needs a value";
                return false;
            // Every other return, including '?' for an option getopt_long does not know, lands
            // here.
            default:
                error = "unknown option '" + kit::Excerpt(argv[optind - 1]) + "'";
                return false;
        }
    }
    // Words that are not options are left from optind on. This command takes no operands, so the
    // first such word is refused.
    if (optind < argc) {
        error = "unexpected argument '" + kit::Excerpt(argv[optind]) + "'";
        return false;
    }
    return true;
}

// The defaults this text states (listen address, 20 a minute, 8 connections, 10 seconds, 32 per
// address) match the initial values in BoardOptions.
std::string BoardHelp() {
    return "Usage: doromoka-board [OPTION]...\n"
           "       doromoka-board submit --server URL --name NAME FILE\n"
           "       doromoka-board export [--database DB] FILE\n"
           "       doromoka-board import [--database DB] [--verifiers N] FILE\n"
           "A score board for Doromoka that takes recordings, not scores: each run\n"
           "sent is replayed with the game's own rules, and its score is the money\n"
           "its first round ended with.\n"
           "\n"
           "  --listen ADDR:PORT  where to listen (default 127.0.0.1:8000; port 0\n"
           "                      picks a free one, named on standard error)\n"
           "  --database DB       where the runs are kept: a PostgreSQL connection string\n"
           "                      (postgresql://USER@HOST:PORT/NAME, or host=... dbname=...)\n"
           "                      or an SQLite file, created on first use (default\n"
           "                      $XDG_DATA_HOME/doromoka/board.sqlite)\n"
           "  --db-connections N  connections to PostgreSQL at most (default 8)\n"
           "  --web DIR           also serve the files of DIR (a built web page)\n"
           "  --verifiers N       replay up to N runs at once (default: one per core)\n"
           "  --rate-limit N      submissions a minute one address may make (default 20),\n"
           "                      counted by each server on its own\n"
           "  --behind-proxy      count by the address a proxy put last in X-Forwarded-For\n"
           "  --queue-seconds N   how long a submission waits for a free verifier before\n"
           "                      it is answered 503 (default 10)\n"
           "  --connections-per-address N\n"
           "                      connections one address may hold at once (default 32;\n"
           "                      0: no cap, as with --behind-proxy)\n"
           "  -h, --help          show this help and exit\n"
           "  -V, --version       show the version and exit\n"
           "\n"
           "submit sends the recording FILE (as doromoka --record writes it) to the\n"
           "board at URL under the player name NAME, and prints what the board made\n"
           "of it.\n"
           "\n"
           "export writes every run of the board with its recording to FILE, one JSON\n"
           "object a line; import replays each run of such a FILE again, keeps those\n"
           "that verify and are not there yet, and says which it refused (exit status 1\n"
           "when any was refused).\n"
           "\n"
           "API: POST /api/runs {\"name\",\"keys\"}; GET /api/scores?limit=N&seed=S&day=D;\n"
           "GET /api/runs/ID; GET /api/runs/ID/keys; GET /api/daily.\n"
           "SIGTERM or SIGINT stops the board after the requests in flight.\n";
}

bool ParseVerifiers(const std::string& text, int& verifiers, std::string& error) {
    // Example: "65" fails and `verifiers` keeps whatever it held; "8" sets it to 8.
    if (!ParseCount(text.c_str(), 1, 64, verifiers)) {
        error = "--verifiers wants a number from 1 to 64, not '" + kit::Excerpt(text) + "'";
        return false;
    }
    return true;
}

bool ParseConnections(const std::string& text, int& connections, std::string& error) {
    // Example: "0" fails the minimum of 1, and "100" is the largest count accepted.
    if (!ParseCount(text.c_str(), 1, 100, connections)) {
        error = "--db-connections wants a number from 1 to 100, not '" + kit::Excerpt(text) + "'";
        return false;
    }
    return true;
}
