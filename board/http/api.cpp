/*
 * Serves the board's JSON API on an httplib server. InstallApi sets a body limit and a pre-routing
 * check that answers a wrong method with 405 and an Allow header. It adds a post-routing step that
 * sets two headers, and one handler per route, with SubmitRun and ListScores doing the work of the
 * two larger routes. A submission passes the rate limit, the JSON and name checks, and a size and
 * NUL check, and is then replayed by a verifier before the store keeps it. The store, pool and
 * rate limit are held by reference, while the board's secret is read lazily once and shared by the
 * scores and daily routes.
 */
#include "board/http/api.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>

#include "board/daily.h"
#include "board/http/client_address.h"
#include "board/names.h"
#include "board/verify/worker.h"
#include "kit/decimal.h"

namespace {

using nlohmann::json;

// What Retry-After says when the database is out of reach.
constexpr int kStoreRetrySeconds = 2;

// The replace handler turns invalid UTF-8 in a string into a replacement character instead of
// throwing, so any string can be sent.
void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

void Refuse(httplib::Response& res, int status, const std::string& message) {
    Reply(res, status, json{{"error", message}});
}

// A whole decimal number from `min` to `max`, else none.
std::optional<long long> ParseNumber(const std::string& text, long long min, long long max) {
    // More than 18 digits is refused before parsing, which keeps every accepted value inside long
    // long.
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    // A negative `max` becomes a ceiling of 0; converted to unsigned as it is, it would become a
    // huge bound.
    const auto value = ParseDecimal(text, static_cast<unsigned long long>(std::max(max, 0LL)));
    if (!value || static_cast<long long>(*value) < min) {
        return std::nullopt;
    }
    return static_cast<long long>(*value);
}

std::string UtcNow(std::time_t now) {
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // ISO 8601 with Z for UTC; its 20 characters fit easily in 32 bytes.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A database out of reach fails many requests at once: its reason goes to
// the log once a second at most (each request has its own line anyway).
void SayAtMostOnceASecond(const char* reason) {
    static std::atomic<std::int64_t> lastSaid{0};
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    std::int64_t said = lastSaid.load();
    // Only the thread whose compare-exchange moves lastSaid to this second prints. Others racing
    // in the same second fail the exchange, and a later second lets one through again.
    if (now > said && lastSaid.compare_exchange_strong(said, now)) {
        std::fprintf(stderr, "doromoka-board: %s\n", reason);
    }
}

// The board's secret, read from the store once, when it first answers.
class SecretOnce {
  public:
    explicit SecretOnce(Store& boardStore) : store(boardStore) {}
    std::uint32_t DailySeedOf(long days) {
        // The lock makes the first read happen once, even when several requests arrive together.
        std::lock_guard<std::mutex> lock(mutex);
        if (secret.empty()) {
            // If Secret() throws, `secret` stays empty and the next request tries again.
            secret = store.Secret();
        }
        return DailySeed(secret, days);
    }

  private:
    Store& store;
    std::mutex mutex;
    std::string secret;
};

json Entry(const RankedRun& ranked) {
    const Run& run = ranked.run;
    return json{{"rank", ranked.rank},  {"id", run.id},     {"name", run.name}, {"yen", run.yen},
                {"ending", run.ending}, {"date", run.date}, {"seed", run.seed}};
}

// The steps run cheapest first: rate limit, JSON shape, name, size and NUL, then the costly
// replay, then storage.
void SubmitRun(const httplib::Request& req, httplib::Response& res, Store& store,
               VerifierPool& verifiers, RateLimit& rateLimit, bool behindProxy) {
    // The limit is taken before the body is read, so malformed submissions count against the
    // address too. A positive result is the number of seconds to wait, sent as Retry-After.
    if (const int wait = rateLimit.Take(ClientAddress(req, behindProxy)); wait > 0) {
        res.set_header("Retry-After", std::to_string(wait));
        Refuse(res, 429, "too many submissions from this address; try again later");
        return;
    }
    // With exceptions off, bad JSON yields a discarded value instead of throwing.
    const json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        Refuse(res, 400, "the body is not a JSON object");
        return;
    }
    const auto name = body.find("name");
    const auto keys = body.find("keys");
    if (name == body.end() || !name->is_string() || keys == body.end() || !keys->is_string()) {
        Refuse(res, 400, "the body needs \"name\" and \"keys\", both strings");
        return;
    }
    std::string cleanName, error;
    if (!CleanName(name->get_ref<const std::string&>(), cleanName, error)) {
        Refuse(res, 400, error);
        return;
    }
    const std::string& recording = keys->get_ref<const std::string&>();
    // The KiB in the message is the byte limit shifted right by 10.
    if (recording.size() > kMaxWorkerRequestBytes) {
        Refuse(res, 413,
               "the recording is larger than " + std::to_string(kMaxWorkerRequestBytes >> 10) +
                   " KiB");
        return;
    }
    if (recording.find('\0') != std::string::npos) {
        // A recording is text, kept byte for byte; a PostgreSQL text cannot hold a NUL.
        Refuse(res, 422, "the recording has a NUL byte");
        return;
    }
    // kBusy means no verifier came free in time; any other outcome but kDone is a verifier
    // failure. Both answer 503 with a 5-second Retry-After, because the same recording may succeed
    // later.
    const VerifierPool::Result result = verifiers.Verify(recording);
    if (result.outcome != VerifierPool::Outcome::kDone) {
        res.set_header("Retry-After", "5");
        Refuse(res, 503,
               result.outcome == VerifierPool::Outcome::kBusy
                   ? "every verifier is busy; try again later"
                   : "the verifier failed on this recording; try again later");
        return;
    }
    const Verdict& verdict = result.verdict;
    // A replay that ran but did not verify is the recording's own fault: 422, with the verdict's
    // reason.
    if (!verdict.ok) {
        Refuse(res, 422, verdict.message);
        return;
    }
    // One `now` feeds both date and day, so a run sent at midnight cannot get a date from one day
    // and a day from the next.
    const std::time_t now = std::time(nullptr);
    Run run;
    run.name = cleanName;
    run.yen = verdict.yen;
    run.ending = verdict.ending;
    run.seed = verdict.seed;
    run.date = UtcNow(now);
    run.day = DayOf(now);
    run.passes = verdict.passes;
    run.version = verdict.version;
    run.digest = verdict.digest;
    run.keys = recording;
    // Insert reports the id and whether the run was already kept. The run is then read back to
    // learn its rank.
    const Store::Inserted inserted = store.Insert(run);
    const std::optional<RankedRun> kept = store.Get(inserted.id);
    if (!kept) {
        // This is thrown to the exception handler set in InstallApi, which logs it and answers
        // with JSON.
        throw StoreError("a run just kept is not there");
    }
    // 201 for a new run, 200 when the same run was already kept.
    Reply(res, inserted.duplicate ? 200 : 201,
          json{{"id", kept->run.id},
               {"yen", kept->run.yen},
               {"ending", kept->run.ending},
               {"rank", kept->rank}});
}

void ListScores(const httplib::Request& req, httplib::Response& res, Store& store,
                SecretOnce& secret) {
    // Without parameters, the answer is the ten best runs on any seed and any day.
    int limit = 10;
    ScoreFilter filter;
    if (req.has_param("limit")) {
        const auto value = ParseNumber(req.get_param_value("limit"), 1, kMaxScoresListed);
        if (!value) {
            Refuse(res, 400, "limit must be a whole number from 1 to 100");
            return;
        }
        limit = static_cast<int>(*value);
    }
    if (req.has_param("seed")) {
        // The range is that of a 32-bit seed.
        const auto value = ParseNumber(req.get_param_value("seed"), 0, UINT32_MAX);
        if (!value) {
            Refuse(res, 400, "seed must be a whole number from 0 to 4294967295");
            return;
        }
        filter.seed = static_cast<std::uint32_t>(*value);
    }
    if (req.has_param("day")) {
        // A day's board: the runs played on that day's seed and sent that day.
        const std::string day = req.get_param_value("day");
        const auto days = ParseDay(day);
        if (!days) {
            Refuse(res, 400, "day must be a date, YYYY-MM-DD");
            return;
        }
        // Today's day count comes from formatting now and parsing it back. A later day is refused,
        // so its seed is not revealed before the day begins.
        if (*days > *ParseDay(DayOf(std::time(nullptr)))) {
            Refuse(res, 400, "that day has not begun");  // nor has its seed been told
            return;
        }
        const std::uint32_t seed = secret.DailySeedOf(*days);
        // A seed given together with a day must equal that day's seed; a matching or absent seed
        // is replaced by it.
        if (filter.seed && *filter.seed != seed) {
            Refuse(res, 400, "seed is not the seed of that day");
            return;
        }
        filter.seed = seed;
        filter.day = day;
    }
    json scores = json::array();
    for (const RankedRun& entry : store.Top(filter, limit)) {
        scores.push_back(Entry(entry));
    }
    Reply(res, 200, json{{"scores", scores}});
}

std::optional<std::int64_t> RunId(const httplib::Request& req) {
    // matches[1] holds the digits the route's pattern captured. Ids outside 1 to kMaxRunId become
    // none, which the routes answer with 404.
    const auto id = ParseNumber(req.matches[1], 1, kMaxRunId);
    return id ? std::optional<std::int64_t>(*id) : std::nullopt;
}

// The methods a path is answered for: POST for submissions, GET and HEAD
// for the API's reads and for the page's files when the board serves them;
// empty for a path the board does not have (404 whatever the method).
std::string AllowedMethods(const std::string& path, bool servesFiles) {
    // regex_match must cover the whole path, so /api/runs/7/extra is not a read path.
    static const std::regex kReads(R"(/api/(scores|daily|runs/\d+|runs/\d+/keys))");
    if (path == "/api/runs") {
        return "POST";
    }
    // When files are served, any path outside /api/ may be a file and takes GET and HEAD; rfind
    // from position 0 tests for the prefix.
    if (std::regex_match(path, kReads) || (servesFiles && path.rfind("/api/", 0) != 0)) {
        return "GET, HEAD";
    }
    return {};
}

// What every answer says about itself: its type is the one it names, and
// what it is may run only scripts and styles of the board's own files.
constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
    "img-src 'self' data: blob:; media-src 'self' blob:; connect-src 'self'; "
    "worker-src 'self'; object-src 'none'; base-uri 'none'; form-action 'self'; "
    "frame-ancestors 'none'";

// These texts are for statuses httplib sets itself; the error handler below uses them only when no
// body was written.
const char* ErrorText(int status) {
    switch (status) {
        case 400:
            return "malformed request";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 413:
            return "the request is larger than 256 KiB";
        case 414:
            return "the address is too long";
        default:
            return "the request cannot be answered";
    }
}

}  // namespace

void InstallApi(httplib::Server& server, Store& store, VerifierPool& verifiers,
                RateLimit& rateLimit, bool behindProxy, bool servesFiles) {
    // Larger bodies are refused by httplib, and the error handler gives them the 413 text.
    server.set_payload_max_length(kMaxBodyBytes);
    server.set_pre_routing_handler(
        [servesFiles](const httplib::Request& req, httplib::Response& res) {
            const std::string allowed = AllowedMethods(req.path, servesFiles);
            const bool read = req.method == "GET" || req.method == "HEAD";
            // A path the board lacks passes through, so routing answers 404, and so does a method
            // the path takes. Example: DELETE /api/runs gets 405 with "Allow: POST".
            if (allowed.empty() || (allowed == "POST" ? req.method == "POST" : read)) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            res.set_header("Allow", allowed);
            Refuse(res, 405, "method not allowed; this path takes " + allowed);
            return httplib::Server::HandlerResponse::Handled;
        });
    // Every answer that goes through routing gets these two headers: no type sniffing, and the
    // policy above.
    server.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Content-Security-Policy", kContentSecurityPolicy);
    });

    // store, verifiers and rateLimit are captured by reference, so they must outlive the server.
    server.Post("/api/runs", [&, behindProxy](const httplib::Request& req, httplib::Response& res) {
        SubmitRun(req, res, store, verifiers, rateLimit, behindProxy);
    });
    // Shared by /api/scores and /api/daily, so both use the one secret, read once.
    auto secret = std::make_shared<SecretOnce>(store);
    server.Get("/api/scores",
               [&store, secret](const httplib::Request& req, httplib::Response& res) {
                   ListScores(req, res, store, *secret);
               });
    // The single-run view adds passes and version to the fields a score list shows.
    server.Get(R"(/api/runs/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        const auto id = RunId(req);
        const auto run = id ? store.Get(*id) : std::nullopt;
        if (!run) {
            Refuse(res, 404, "no such run");
            return;
        }
        json entry = Entry(*run);
        entry["passes"] = run->run.passes;
        entry["version"] = run->run.version;
        Reply(res, 200, entry);
    });
    server.Get(R"(/api/runs/(\d+)/keys)", [&](const httplib::Request& req, httplib::Response& res) {
        const auto id = RunId(req);
        const auto keys = id ? store.Keys(*id) : std::nullopt;
        if (!keys) {
            Refuse(res, 404, "no such run");
            return;
        }
        // "inline" asks a browser to show the text, while the filename names it if saved.
        res.set_header("Content-Disposition",
                       "inline; filename=\"run-" + std::to_string(*id) + ".keys\"");
        res.set_content(*keys, "text/plain; charset=utf-8");
    });
    server.Get("/api/daily", [secret](const httplib::Request&, httplib::Response& res) {
        const std::time_t now = std::time(nullptr);
        const std::string day = DayOf(now);
        // The day count comes from formatting today and parsing it back, the same count ListScores
        // compares against.
        Reply(res, 200, json{{"day", day}, {"seed", secret->DailySeedOf(*ParseDay(day))}});
    });

    // Whatever went wrong, the answer is JSON.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // Handlers that wrote their own refusal, such as the 404 for an unknown run, keep it; only
        // empty bodies get the generic text.
        if (res.body.empty()) {
            Refuse(res, res.status, ErrorText(res.status));
        }
    });
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr failure) {
            std::string what = "unknown failure";
            try {
                // Rethrowing lets the handler learn the failure's type. StoreUnavailable is caught
                // first, so it gets 503 and a retry hint instead of 500.
                std::rethrow_exception(failure);
            } catch (const StoreUnavailable& e) {
                // The database is out of reach for now: the client may try
                // again, and the board goes on once it is back.
                SayAtMostOnceASecond(e.what());
                res.set_header("Retry-After", std::to_string(kStoreRetrySeconds));
                Refuse(res, 503, "the board's database cannot be reached; try again later");
                return;
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            // Any other failure is logged on each request, then answered 500.
            std::fprintf(stderr, "doromoka-board: %s\n", what.c_str());
            Refuse(res, 500, "the board failed to answer; try again later");
        });
}
