/*
 * Writes files through a hidden temporary file created beside the target, which then takes the
 * target's place by rename, using the file_steps functions. FileReplacement works in three stages.
 * Begin resolves the target and opens a stream on the temporary file. The caller writes to
 * Stream(). Commit flushes, syncs, closes and renames; the destructor or any failure removes the
 * temporary file instead. CreateInPlace writes a head into the temporary file before placing it,
 * and hands back the still-open descriptor. The two probes create the temporary file and then
 * remove it again.
 */
#include "kit/file_replacement.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "kit/file_steps.h"

namespace kit {
namespace {

// Reads errno at the moment of the call, so it must run before any other call can overwrite errno.
std::string Reason() {
    return std::strerror(errno);
}

std::string CannotCreate() {
    return "cannot create a file in its folder (" + Reason() + ")";
}

}  // namespace

int CreateHiddenFileBeside(const std::string& target, std::string& temporary) {
    // The folder keeps its trailing separator, so that folder + "." + base names a sibling; with
    // no separator the folder is empty and the file lands in the current directory.
    const std::size_t slash = target.find_last_of(file_steps::kSeparators);
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // Cut so that the name stays within the file system's limit.
    const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1, 64);
    // Shared by every call in the process, so two attempts within one clock tick still get
    // different tags.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        const unsigned long long tag =
            static_cast<unsigned long long>(now) * 2654435761u ^
            static_cast<unsigned long long>(file_steps::ProcessId()) << 20 ^ ++counter;
        char suffix[24];
        // Only the low 48 bits are used, as 12 hex digits: a tag of 0x10000000000ab gives
        // ".0000000000ab".
        std::snprintf(suffix, sizeof suffix, ".%012llx", tag & 0xFFFFFFFFFFFFull);
        temporary = folder + "." + base + suffix;
        const int fd = file_steps::CreateNew(temporary);
        // Only a name collision is retried; any other failure returns -1 at once with errno as
        // CreateNew left it.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    // Reached only after 100 collisions in a row.
    errno = EEXIST;
    return -1;
}

// Loops because a write may take only part of the bytes; EINTR retries; a zero-byte write is
// turned into EIO so that the caller always finds errno set.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const long written = file_steps::WriteSome(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool CanCreateBeside(const std::string& path, std::string& error) {
    std::string probe;
    const int fd = CreateHiddenFileBeside(path, probe);
    if (fd < 0) {
        error = CannotCreate();
        return false;
    }
    file_steps::Close(fd);
    file_steps::Remove(probe);
    return true;
}

// The head is written before the rename, so the file appears at `path` already holding it; on
// kDone the descriptor stays open for the caller to write on.
int CreateInPlace(const std::string& path, std::string_view head, bool replace,
                  std::string& error) {
    std::string temporary;
    const int fd = CreateHiddenFileBeside(path, temporary);
    if (fd < 0) {
        error = CannotCreate();
        return -1;
    }
    file_steps::Placed placed = file_steps::Placed::kFailed;
    if (WriteAll(fd, head)) {
        placed = file_steps::PutInPlace(temporary, path, replace, error);
    } else {
        error = Reason();
    }
    if (placed == file_steps::Placed::kDone) {
        return fd;
    }
    if (placed == file_steps::Placed::kTaken) {
        error = "it exists (--force replaces it)";
    }
    // Any failure closes and removes the temporary file, so `path` is left as it was.
    file_steps::Close(fd);
    file_steps::Remove(temporary);
    return -1;
}

FileReplacement::~FileReplacement() {
    Discard();
}

// Discard first, so that a second Begin drops the temporary file of the first.
bool FileReplacement::Begin(const char* path, std::string* error) {
    Discard();
    int mode = -1;
    // On POSIX FindTarget may resolve a link to the real file, so the temporary file is created in
    // that file's folder.
    if (!file_steps::FindTarget(path, target_, mode, error)) {
        return false;
    }
    const int fd = CreateHiddenFileBeside(target_, temporary_);
    if (fd < 0) {
        *error = CannotCreate();
        // The name was set by a failed attempt and names no file of ours; clearing it keeps
        // Discard from removing whatever is there.
        temporary_.clear();
        return false;
    }
    file_steps::MatchMode(fd, mode);  // as the file it replaces, where allowed
    stream_ = file_steps::StreamOn(fd);
    if (stream_ == nullptr) {
        *error = Reason();
        file_steps::Close(fd);
        Discard();
        return false;
    }
    return true;
}

// The order is flush, error check, sync, close, rename; `error` keeps the first failure, because
// later ones are recorded only while `ok` holds.
bool FileReplacement::Commit(std::string* error) {
    if (stream_ == nullptr) {
        *error = "nothing to write";
        return false;
    }
    bool ok = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    if (!ok) {
        *error = "a write failed (" + Reason() + ")";
    }
    // On disk before it takes the old file's place, so that a crash leaves
    // the old file or the new one, never an empty one.
    if (ok && !file_steps::SyncToDisk(stream_)) {
        ok = false;
        *error = Reason();
    }
    if (std::fclose(stream_) != 0 && ok) {
        ok = false;
        *error = Reason();
    }
    // Null even when fclose failed, since the stream cannot be used after fclose.
    stream_ = nullptr;
    if (ok &&
        file_steps::PutInPlace(temporary_, target_, true, *error) != file_steps::Placed::kDone) {
        ok = false;
    }
    if (!ok) {
        Discard();
        return false;
    }
    // The temporary name no longer exists after the rename; clearing it leaves Discard nothing to
    // remove.
    temporary_.clear();
    return true;
}

void FileReplacement::Discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        file_steps::Remove(temporary_);
        temporary_.clear();
    }
}

// The probe's destructor removes the empty temporary file, and the target is never touched.
bool CanReplaceFile(const char* path, std::string* error) {
    FileReplacement probe;
    return probe.Begin(path, error);
}

}  // namespace kit
