/*
 * Keeps the table and the recordings as files in one folder. Load reads the table and renames
 * aside one that is not a table; Keep takes a lock file in the folder, reloads the table, writes
 * the new recording, then the table, then removes the recordings that dropped out, so a failure at
 * any step leaves a table whose named files exist.
 */
#include "app/kept_runs_store.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "kit/bounded_read.h"
#include "kit/file_replacement.h"
#include "kit/folder_lock.h"
#include "kit/utf8_path.h"
#ifdef _WIN32
#include "kit/roaming_folder.h"
#else
#include "kit/xdg_paths.h"
#endif

namespace fs = std::filesystem;
using kit::PathFromUtf8;

namespace {

#ifdef _WIN32
constexpr const char* kSeparator = "\\";
#else
constexpr const char* kSeparator = "/";
#endif

// Whether nothing at all is at `path`, not even a link.
bool NothingAt(const std::string& path) {
    std::error_code code;
    // symlink_status does not follow links, so a dangling link counts as something there; a path
    // whose status cannot be read yields type none and counts as taken too.
    return fs::symlink_status(PathFromUtf8(path), code).type() == fs::file_type::not_found;
}

// Whether the game may read the file at `path`.
bool Readable(const std::string& path) {
#ifdef _WIN32
    return _waccess(PathFromUtf8(path).c_str(), 4) == 0;
#else
    return access(path.c_str(), R_OK) == 0;
#endif
}

void Remove(const std::string& path) {
    std::error_code code;
    fs::remove(PathFromUtf8(path), code);
}

// Ten lines of a few dozen bytes; anything much larger is no table.
constexpr std::size_t kMaxTableBytes = 16 * 1024;
constexpr const char* kTableName = "table.tsv";

// Writes `text` as the whole of `path`, atomically.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
    kit::FileReplacement file;
    if (!file.Begin(path.c_str(), &error)) {
        return false;
    }
    if (std::fwrite(text.data(), 1, text.size(), file.Stream()) != text.size()) {
        error = std::strerror(errno);
        return false;
    }
    return file.Commit(&error);
}

// "" for the first of several names, then "-2", "-3", ...
std::string Numbered(int n) {
    char suffix[16] = "";
    // n = 1 gives "" and n = 2 gives "-2"; 16 bytes hold "-" and any int.
    if (n > 1) {
        std::snprintf(suffix, sizeof suffix, "-%d", n);
    }
    return suffix;
}

// Renames a table that is not one out of the way: NAME.corrupt, else
// NAME.corrupt-2, ... Returns the new name, or "" when it could not.
std::string SetAside(const std::string& path) {
    for (int n = 1; n <= 100; ++n) {
        const std::string aside = path + ".corrupt" + Numbered(n);
        // The first free name from table.tsv.corrupt to table.tsv.corrupt-100; a failed rename is
        // not retried under the next name.
        if (!NothingAt(aside)) {
            continue;
        }
        std::error_code code;
        fs::rename(PathFromUtf8(path), PathFromUtf8(aside), code);
        return code ? "" : aside;
    }
    return "";
}

// "run-20261216-064012.keys" from the date, with "-2", "-3", ... when a
// file of that name exists.
std::string NewRecordingName(const std::string& folder, const std::string& date) {
    std::string stamp;
    for (char c : date) {
        if (c >= '0' && c <= '9') {
            stamp += c;
        }
        // Digits are kept and a '-' goes in when the space after the eight date digits is reached:
        // "YYYY-MM-DD HH:MM:SS" gives run-YYYYMMDD-HHMMSS.keys.
        if (stamp.size() == 8 && c == ' ') {
            stamp += '-';
        }
    }
    // Called under Keep's lock, so two games sharing the folder cannot both find the same name
    // free.
    for (int n = 1; n <= 1000; ++n) {
        const std::string name = "run-" + stamp + Numbered(n) + ".keys";
        if (NothingAt(folder + kSeparator + name)) {
            return name;
        }
    }
    return "";
}

}  // namespace

std::string KeptRunsFolder() {
#ifdef _WIN32
    return kit::RoamingFolder("doromoka\\runs");
#else
    return XdgFolder("XDG_DATA_HOME", ".local/share", "doromoka/runs");
#endif
}

std::string LocalDateNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    // The same nineteen-character form IsDate accepts.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string KeptRunsStore::TablePath() const {
    return folder_ + kSeparator + kTableName;
}

std::string KeptRunsStore::PathOf(const KeptRun& run) const {
    return folder_ + kSeparator + run.recording;
}

std::vector<KeptRun> KeptRunsStore::Load() const {
    std::vector<KeptRun> runs;
    const std::string path = TablePath();
    std::error_code code;
    const fs::file_type type = fs::symlink_status(PathFromUtf8(path), code).type();
    // A status that cannot be read is treated like a missing table: the game starts with none and
    // nothing is moved.
    if (code || type == fs::file_type::not_found) {
        return runs;  // none yet
    }
    std::string text;
    std::string problem;
    // errno here is the one access set.
    if (type == fs::file_type::regular && !Readable(path)) {
        // Not the game's to move: read as empty.
        std::fprintf(stderr, "doromoka: cannot read the table of kept runs %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return runs;
    }
    // A link, folder or other non-regular entry is set aside too; rename moves the entry itself,
    // not what a link points to.
    if (type != fs::file_type::regular) {
        problem = "not a regular file";
    } else if (!ReadAtMost(path, kMaxTableBytes, text, problem)) {
        // too large, or gone unreadable: set aside below
    } else if (ParseKeptRuns(text, runs, problem)) {
        return runs;
    }
    runs.clear();
    const std::string aside = SetAside(path);
    std::fprintf(stderr, "doromoka: the table of kept runs %s is unusable (%s); %s\n", path.c_str(),
                 problem.c_str(),
                 aside.empty() ? "it is left as it is" : ("set aside as " + aside).c_str());
    return runs;
}

int KeptRunsStore::Keep(KeptRun run, const std::string& script, std::vector<KeptRun>& table) const {
    std::error_code code;
    fs::create_directories(PathFromUtf8(folder_), code);
    if (code) {
        std::fprintf(stderr, "doromoka: cannot keep the run in %s: %s\n", folder_.c_str(),
                     code.message().c_str());
        // The folder could not be made, so nothing is written; `table` still gets whatever Load
        // finds.
        table = Load();
        return 0;
    }
    // Held to the end of Keep, so loading, ranking, writing and removing are one turn against
    // other games on the same folder.
    const FolderLock lock(folder_ + kSeparator + ".lock", FolderLock::On::kLockFile);
    table = Load();
    const int rank = RankAmong(table, run);
    if (rank == 0) {
        return 0;
    }
    // The caller's recording name is replaced by a fresh one found in the folder.
    run.recording = NewRecordingName(folder_, run.date);
    std::string error;
    if (run.recording.empty() || !WriteWhole(PathOf(run), script, error)) {
        std::fprintf(stderr, "doromoka: cannot keep the run's recording in %s: %s\n",
                     folder_.c_str(), run.recording.empty() ? "no free name" : error.c_str());
        return 0;
    }
    // The copy keeps `table` as loaded until the new table is on disk.
    std::vector<KeptRun> updated = table;
    const std::vector<KeptRun> dropped = InsertKeptRun(updated, run);
    if (!WriteWhole(TablePath(), FormatKeptRuns(updated), error)) {
        std::fprintf(stderr, "doromoka: cannot write the table of kept runs %s: %s\n",
                     TablePath().c_str(), error.c_str());
        // The table was not written, so the new recording is named nowhere and is removed.
        Remove(PathOf(run));
        return 0;
    }
    table = updated;
    // Dropped recordings go only after the written table no longer names them.
    for (const KeptRun& gone : dropped) {
        Remove(PathOf(gone));
    }
    return rank;
}
