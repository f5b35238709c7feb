#include "app/scores_command.h"

#include <cstdio>

#include "app/kept_runs_store.h"
#include "app/run_keeper.h"
#include "common/tr.h"

int PrintScores(bool noSettings) {
    const std::string folder = noSettings ? "" : KeptRunsFolder();
    const KeptRunsStore store(folder);
    const std::vector<KeptRun> runs = folder.empty() ? std::vector<KeptRun>{} : store.Load();
    if (runs.empty()) {
        std::fputs(Tr("記録はまだありません。\n"), stdout);
        return 0;
    }
    int rank = 0;
    for (const KeptRun& run : runs) {
        // TRANSLATORS: a line of doromoka --scores: the rank, the yen
        // ("213,400 yen"), the ending, the date and the recording's path.
        std::printf(Tr("%2d位  %s  %s  %s  %s\n"), ++rank, YenText(run.yen).c_str(),
                    EndingText(run.good), run.date.c_str(), store.PathOf(run).c_str());
    }
    return 0;
}

bool FindKeptRecording(int rank, bool noSettings, std::string& path, std::string& error) {
    const std::string folder = noSettings ? "" : KeptRunsFolder();
    if (folder.empty()) {
        error = noSettings ? "--no-settings reads no kept runs"
                           : "there is no folder of kept runs (HOME is not set)";
        return false;
    }
    const KeptRunsStore store(folder);
    const std::vector<KeptRun> runs = store.Load();
    if (rank > static_cast<int>(runs.size())) {
        error = runs.empty() ? "no run is kept yet"
                             : "no run is kept at rank " + std::to_string(rank) +
                                   " (doromoka --scores lists them)";
        return false;
    }
    path = store.PathOf(runs[static_cast<std::size_t>(rank - 1)]);
    return true;
}
