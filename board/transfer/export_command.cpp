/*
 * Writes every run of a store as one JSON line per run, to a file or to standard output. RunExport
 * parses the shared transfer options and opens a store that must already exist. It then pages
 * through the runs, using the id of the last run written as the cursor, and writes each run's
 * RunLine into a kit::FileReplacement. That replacement is committed only after the last page, so
 * a database failure leaves the target file as it was.
 */
#include "board/transfer/export_command.h"

#include <cstdio>
#include <string>

#include "board/transfer/open_for_transfer.h"
#include "board/transfer/run_line.h"
#include "board/transfer/transfer_options.h"
#include "kit/excerpt.h"
#include "kit/file_replacement.h"

namespace {

// Runs fetched per Page call; a page shorter than this ends the loop.
constexpr int kRunsAPage = 200;

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "doromoka-board export: %s\n", message.c_str());
    return status;
}

}  // namespace

int RunExport(int argc, char** argv) {
    TransferOptions options;
    std::string error;
    if (!ParseTransferOptions(argc, argv, false, options, error)) {
        return Fail(error + " (usage: doromoka-board export [--database DB] FILE)", 2);
    }
    const std::unique_ptr<Store> store =
        OpenForTransfer("export", options.database, options.databaseConnections, true);
    if (!store) {
        return 1;
    }
    // "-" writes straight to standard output, with no replacement file, so a failure there can
    // leave partial output behind.
    const bool toStandardOutput = options.file == "-";
    kit::FileReplacement replacement;
    if (!toStandardOutput && !replacement.Begin(options.file.c_str(), &error)) {
        return Fail("cannot write " + kit::Excerpt(options.file) + ": " + error, 1);
    }
    std::FILE* out = toStandardOutput ? stdout : replacement.Stream();
    long written = 0;
    try {
        // Each page starts after the id of the last run written, and 0 starts from the beginning.
        // For example, 450 runs are read as pages of 200, 200 and 50, and the 50 ends the loop;
        // with exactly 400 runs a third, empty page is needed to find the end.
        std::int64_t last = 0;
        for (;;) {
            const std::vector<Run> page = store->Page(last, kRunsAPage);
            for (const Run& run : page) {
                const std::string line = RunLine(run) + "\n";
                // fwrite results are not checked per line: for standard output the fflush and
                // ferror test below catches errors, and for a file Commit reports the outcome.
                std::fwrite(line.data(), 1, line.size(), out);
                last = run.id;
                ++written;
            }
            if (static_cast<int>(page.size()) < kRunsAPage) {
                break;
            }
        }
    } catch (const StoreError& e) {
        return Fail(std::string("the database failed: ") + e.what(),
                    1);  // the file stays as it was
    }
    if (toStandardOutput ? std::fflush(stdout) != 0 || std::ferror(stdout)
                         : !replacement.Commit(&error)) {
        return Fail("cannot write " + kit::Excerpt(options.file) + ": " +
                        (toStandardOutput ? std::string("write error") : error),
                    1);
    }
    std::fprintf(stderr, "doromoka-board export: %ld runs written to %s\n", written,
                 kit::Excerpt(options.file).c_str());
    return 0;
}
