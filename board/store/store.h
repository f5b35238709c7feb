#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The largest id of a run: the largest whole number a JSON reader (a
// browser's) takes exactly, so that every id the board lists can be asked
// for again. An import of a larger id is refused.
constexpr std::int64_t kMaxRunId = (std::int64_t{1} << 53) - 1;

// One accepted run, as the board keeps it.
struct Run {
    std::int64_t id = 0;
    std::string name;
    int yen = 0;
    std::string ending;  // "good" or "bad"
    std::uint32_t seed = 0;
    std::string date;  // when it was accepted, "YYYY-MM-DDTHH:MM:SSZ" (UTC)
    std::string day;   // its UTC day, "YYYY-MM-DD"
    long passes = 0;
    std::string version;  // the game's version that replayed it
    std::string digest;   // what makes two recordings the same run
    std::string keys;     // the recording as it was sent (left empty by Top and Get)
};

struct RankedRun {
    int rank = 0;  // 1 + the runs with more yen: ties share a rank
    Run run;
};

// Narrows a board to one seed and/or the runs accepted on one day.
struct ScoreFilter {
    std::optional<std::uint32_t> seed;
    std::optional<std::string> day;
};

// A store failed (a full disk, a broken file): the board answers 500.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The database cannot be reached now (down, restarting, every connection
// busy past a bounded wait): the board answers 503 with Retry-After, and the
// same call may succeed later.
struct StoreUnavailable : StoreError {
    using StoreError::StoreError;
};

// The database was made by a newer board, whose tables this one must not
// write into.
struct NewerSchema : StoreError {
    NewerSchema(int found, int known)
        : StoreError("the board's database has schema version " + std::to_string(found) +
                     ", newer than this doromoka-board (" + std::to_string(known) +
                     "): run a newer doromoka-board") {}
};

// Where the runs live. Every operation may be called from many threads at
// once; a returned Insert is durable.
class Store {
  public:
    struct Inserted {
        std::int64_t id = 0;
        bool duplicate = false;  // a run with the same digest was there already: its id
    };

    virtual ~Store() = default;
    // Creates or upgrades what the store keeps, once, before any other call
    // (StoreUnavailable: try again later; StoreError: it never will).
    virtual void Prepare() {}
    // Keeps a new run under a new id; a run with `id` set (an import) keeps
    // that id when it is free.
    virtual Inserted Insert(const Run& run) = 0;
    // The best `limit` runs: most yen first, the earlier of a tie first.
    virtual std::vector<RankedRun> Top(const ScoreFilter& filter, int limit) = 0;
    virtual std::optional<RankedRun> Get(std::int64_t id) = 0;
    virtual std::optional<std::string> Keys(std::int64_t id) = 0;
    // Up to `limit` whole runs (their keys too) with ids above `afterId`, by id.
    virtual std::vector<Run> Page(std::int64_t afterId, int limit) = 0;
    // The board's own secret (64 hex digits), made by the first server to
    // ask and kept with the runs: every server of one board reads the same.
    virtual std::string Secret() = 0;
};
