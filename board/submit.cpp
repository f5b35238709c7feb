/*
 * Sends one recording file to a board over HTTP and reports the board's answer on the console.
 * RunSubmit reads --server and --name with getopt_long. SplitUrl then cuts the server address into
 * the origin that httplib connects to and a path prefix that goes before /api/runs. The file is
 * read with a size cap and posted as a JSON object holding the name and the keys. The reply's
 * status and JSON body choose the printed message and the exit status, and Fail writes every error
 * line to standard error.
 */
#include "board/submit.h"

#include <getopt.h>
#include <httplib.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "board/http/api.h"
#include "kit/bounded_read.h"
#include "kit/excerpt.h"

namespace {

using nlohmann::json;

// Writes the prefixed message on standard error and hands back `status`, so a caller can end with
// a single `return Fail(...)`.
int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "doromoka-board submit: %s\n", message.c_str());
    return status;
}

// "http://host:port/prefix" -> "http://host:port" and "/prefix".
bool SplitUrl(const std::string& url, std::string& origin, std::string& prefix) {
    // The text before "://" must be exactly "http" or "https"; any other scheme, or no scheme at
    // all, is refused.
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos ||
        (url.compare(0, scheme, "http") != 0 && url.compare(0, scheme, "https") != 0)) {
        return false;
    }
    // The first slash after "://" starts the prefix; when there is none, the whole address is the
    // origin and the prefix stays empty.
    const std::size_t path = url.find('/', scheme + 3);
    origin = url.substr(0, path);
    prefix = path == std::string::npos ? "" : url.substr(path);
    // Trailing slashes are dropped, so appending "/api/runs" never produces a double slash.
    while (!prefix.empty() && prefix.back() == '/') {
        prefix.pop_back();
    }
    return origin.size() > scheme + 3;
}

}  // namespace

int RunSubmit(int argc, char** argv) {
    static const option longOptions[] = {
        {"server", required_argument, nullptr, 's'},
        {"name", required_argument, nullptr, 'n'},
        {nullptr, 0, nullptr, 0},
    };
    std::string server, name;
    // opterr = 0 silences getopt's own messages, and optind = 1 restarts the scan at argv[1]; the
    // leading ':' in the option string makes a missing value come back as ':' rather than '?'.
    opterr = 0;
    optind = 1;
    int option;
    while ((option = getopt_long(argc, argv, ":", longOptions, nullptr)) != -1) {
        switch (option) {
            case 's':
                server = optarg;
                break;
            case 'n':
                name = optarg;
                break;
            case ':':
                return Fail(std::string("option ") + argv[optind - 1] + " needs a value", 2);
            default:
                return Fail("unknown option '" + kit::Excerpt(argv[optind - 1]) + "'", 2);
        }
    }
    // Exactly one argument, the file, must remain after the options.
    if (server.empty() || name.empty() || optind + 1 != argc) {
        return Fail("usage: doromoka-board submit --server URL --name NAME FILE", 2);
    }
    std::string origin, prefix;
    if (!SplitUrl(server, origin, prefix)) {
        return Fail(
            "--server wants an http:// or https:// address, not '" + kit::Excerpt(server) + "'", 2);
    }
    std::string keys, error;
    // A file larger than kMaxBodyBytes - 4096 bytes, or one that cannot be read, ends with status
    // 2 and the reason ReadAtMost gives.
    if (!ReadAtMost(argv[optind], kMaxBodyBytes - 4096, keys, error)) {
        return Fail(kit::Excerpt(argv[optind]) + ": " + error, 2);
    }

    httplib::Client client(origin);
    // Connecting gives up after 10 seconds, while reading the reply may take up to 120 seconds.
    client.set_connection_timeout(10, 0);
    client.set_read_timeout(120, 0);
    const std::string body =
        json{{"name", name}, {"keys", keys}}.dump(-1, ' ', false, json::error_handler_t::replace);
    const httplib::Result result = client.Post(prefix + "/api/runs", body, "application/json");
    if (!result) {
        return Fail(
            "cannot reach " + kit::Excerpt(server) + ": " + httplib::to_string(result.error()), 1);
    }
    // Parsed without exceptions: a body that is not JSON becomes a discarded value, which is
    // checked below.
    const json answer = json::parse(result->body, nullptr, false);
    // 201 means the run is new and 200 means the board already had it; either way the body must be
    // JSON with an "id".
    if (result->status == 200 || result->status == 201) {
        if (answer.is_discarded() || !answer.contains("id")) {
            return Fail("the board answered something that is not a run", 1);
        }
        // Fields missing from the answer print as 0 or "?" through the value() defaults.
        std::printf("%s run %lld: %d yen, %s ending, rank %d\n",
                    result->status == 201 ? "accepted as" : "already on the board as",
                    answer.value("id", 0LL), answer.value("yen", 0),
                    answer.value("ending", std::string("?")).c_str(), answer.value("rank", 0));
        return 0;
    }
    // The reason comes from a string "error" field when the body has one, and is passed through
    // Excerpt with a limit of 200.
    std::string reason = "no reason given";
    if (!answer.is_discarded() && answer.is_object() && answer.contains("error") &&
        answer["error"].is_string()) {
        reason = answer["error"].get<std::string>();
    }
    return Fail("refused (" + std::to_string(result->status) + "): " + kit::Excerpt(reason, 200),
                1);
}
