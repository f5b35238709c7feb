// The steps of writing a file in place, each system's way
// (kit/file_steps.cpp on POSIX, kit/file_steps_windows.cpp on Windows):
// FileReplacement and OutputFile put them together the same way on both.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace kit::file_steps {

// Where a file name's folder ends.
#ifdef _WIN32
inline constexpr const char* kSeparators = "/\\";
#else
inline constexpr const char* kSeparators = "/";
#endif

// The regular file that writing `path` replaces: `path` itself, or on POSIX
// the file a symbolic link there leads to. `mode` gets the permission bits
// of an existing file, or stays -1 for a new one (and on Windows). False
// with a one-line reason for anything but a regular file or nothing.
bool FindTarget(const char* path, std::string& target, int& mode, std::string* error);

// Creates `path` anew for writing, never an existing file and never through
// a link; a descriptor, or -1 with errno set (EEXIST where something is).
int CreateNew(const std::string& path);
// Gives the file open at `fd` the permission bits `mode`, where allowed
// (nothing for -1, or on Windows).
void MatchMode(int fd, int mode);
// A stream writing to `fd`, or null with errno set.
std::FILE* StreamOn(int fd);
// Whether all that has been written to `stream` is on disk.
bool SyncToDisk(std::FILE* stream);
// The system's write(): how many bytes went, or -1 with errno set.
long WriteSome(int fd, const char* bytes, std::size_t size);
void Close(int fd);
void Remove(const std::string& path);
int ProcessId();

enum class Placed { kDone, kTaken, kFailed };
// Moves `from` to `to` in one step; without `replace`, only where nothing
// is (kTaken where something is). kFailed with the reason in `reason`.
Placed PutInPlace(const std::string& from, const std::string& to, bool replace,
                  std::string& reason);

}  // namespace kit::file_steps
