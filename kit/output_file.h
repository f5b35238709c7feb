// The files a run writes as it goes (a recording, a state trace), named on
// the command line: checked before the program starts, and created only once
// it has started, so that a start that fails leaves every file as it was.
#pragma once

#include <string>
#include <string_view>

class OutputFile {
  public:
    struct Rules {
        bool replace = false;  // an existing file may be replaced
        bool streams = false;  // a FIFO or a character device is written to as a stream
    };

    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Checks that `path` may be written under `rules`, leaving no file
    // behind: a folder, a FIFO, a device or a socket is refused with a
    // message of its own (a FIFO or a character device is fine with
    // `streams`), an existing file or symbolic link without `replace`, and a
    // folder where no file can be created. A name of a descriptor the
    // program was given (/dev/stdout, /dev/fd/N) is a stream whatever it
    // leads to. False with a one-line reason.
    bool Check(const std::string& given, Rules rules, std::string& error);

    // Opens the checked path, writing `head` first. A stream is opened as it
    // is; a FIFO with no reader yet is waited for, which `program` says in
    // one line after a second. A file is written as a new file beside the
    // path that then takes its place in one rename: a symbolic link there is
    // itself replaced, never followed, and without `replace` a file that has
    // appeared since the check is left alone. Returns the descriptor (the
    // caller closes it), or -1 with a one-line reason.
    int Open(const char* program, std::string_view head, std::string& error);

    const std::string& Path() const { return path_; }
    bool IsStream() const { return stream_; }

  private:
    std::string path_;   // as named, for messages
    std::string where_;  // the same, absolute
    Rules rules_;
    bool stream_ = false;
};

// Whether two paths named on the command line are the same file: the same
// device and inode for files that exist (through links), the same place in
// the same folder for files still to be created. Character devices (such
// as /dev/null) are never the same file as anything.
bool SameFile(const std::string& a, const std::string& b);
