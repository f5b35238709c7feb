// What keeping a finished round costs the frame that switches to the
// ending: written there and then (recording and table, each synced), as
// KeptRunsStore::Keep does, against handed over to KeptRunsWriter, which
// writes it on a thread of its own. In milliseconds of the wall clock, the
// median and the worst of several rounds. A figure to read, not a test.
//
//   kept_run_write_bench [rounds [folder]]
//     (20 rounds; a new folder under the temporary folder, removed after)
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/kept_runs_store.h"
#include "app/kept_runs_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

KeptRun Round(int i) {
    char date[32];
    std::snprintf(date, sizeof date, "2026-12-16 %02d:%02d:00", i / 60 % 24, i % 60);
    // Each better than the last: every one is kept.
    return KeptRun{
        .yen = 1000 * (i + 1), .good = false, .date = date, .version = "1.0.0", .recording = ""};
}

void Print(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("  %-34s median %7.3f   worst %7.3f\n", what, ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::string folder = argc > 2 ? argv[2] : "";
    std::string made;
    if (folder.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "doromoka-keep-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("kept_run_write_bench");
            return 1;
        }
        folder = made = pattern;
    }
    // A recording of a whole session: a few kilobytes of key script.
    const std::string script(6000, 'z');
    std::vector<double> inFrame;
    std::vector<double> handedOver;
    {
        const KeptRunsStore store(folder + "/in-frame");
        std::vector<KeptRun> table;
        for (int i = 0; i < rounds; ++i) {
            const Clock::time_point start = Clock::now();
            store.Keep(Round(i), script, table);
            inFrame.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        KeptRunsWriter writer(folder + "/handed-over");
        for (int i = 0; i < rounds; ++i) {
            const Clock::time_point start = Clock::now();
            writer.Keep(Round(i), script);
            handedOver.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            writer.Finish();  // as the ending's seconds do before the next round
        }
    }
    std::printf("a finished round kept, %d rounds in %s, ms of the frame (wall)\n", rounds,
                folder.c_str());
    Print("written in the frame (before)", inFrame);
    Print("handed to the writer (after)", handedOver);
    if (!made.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    }
    return 0;
}
