// Writing a file so that a failure leaves the old one whole and nothing but
// a regular file is ever replaced.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kit {

// The new contents go into a temporary file created beside the target (never
// one that existed before), which then takes the target's place in one
// rename. A target that is a symbolic link to a regular file is written
// through the link; any other kind of target (a folder, a device, a FIFO, a
// link to one of those or to nothing) is refused untouched.
class FileReplacement {
  public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    // Removes the temporary file unless it has been committed.
    ~FileReplacement();

    // Creates the temporary file for `path`; false with the reason in
    // `error`, having created nothing.
    bool Begin(const char* path, std::string* error);
    // Where to write the new contents, after a successful Begin.
    std::FILE* Stream() const { return stream_; }
    // Closes the temporary file and moves it over the target; on failure the
    // temporary file is removed and the target left as it was.
    bool Commit(std::string* error);

  private:
    void Discard();

    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
};

// Whether a FileReplacement for `path` can begin: tries it with an empty
// temporary file, which it removes again. False with the reason in `error`.
bool CanReplaceFile(const char* path, std::string* error);

// Creates a new hidden file beside `target` (".NAME.RANDOM" in its folder)
// that did not exist before, never through a link; returns its descriptor
// and its path in `temporary`, or -1 with errno set.
int CreateHiddenFileBeside(const std::string& target, std::string& temporary);

// Writes every byte of `bytes` to `fd`, or false with errno set.
bool WriteAll(int fd, std::string_view bytes);

// Whether a file can be created beside `path`: tries it, and removes it
// again. False with a one-line reason in `error`.
bool CanCreateBeside(const std::string& path, std::string& error);

// Creates `path` as a new file with `head` written first: a hidden file
// beside it takes its place in one rename, so that a link there is itself
// replaced, never followed, and without `replace` a file already there is
// left alone. Returns the descriptor (the caller closes it), or -1 with a
// one-line reason in `error`.
int CreateInPlace(const std::string& path, std::string_view head, bool replace, std::string& error);

}  // namespace kit
