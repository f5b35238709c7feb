// The kept runs on disk: the table and the recordings, in
// $XDG_DATA_HOME/doromoka/runs/ (else ~/.local/share/doromoka/runs/).
#pragma once

#include <string>
#include <vector>

#include "app/kept_runs.h"

// The runs' folder, or "" when there is no place for it (neither
// XDG_DATA_HOME nor HOME is an absolute path).
std::string KeptRunsFolder();

// The local date and time now, as the table writes it.
std::string LocalDateNow();

class KeptRunsStore {
  public:
    explicit KeptRunsStore(std::string folder) : folder_(std::move(folder)) {}

    std::string TablePath() const;
    // The recording of a run in the table.
    std::string PathOf(const KeptRun& run) const;

    // The table in rank order: empty when there is none. One that is not a
    // table (corrupt, foreign, not a regular file) is said in one line on
    // standard error and set aside under another name (never deleted), and
    // the table is empty.
    std::vector<KeptRun> Load() const;

    // Keeps `run` when it ranks among the ten, with `script`, the key script
    // that replays it, under a new file name it chooses: first the
    // recording, then the table (each whole or not at all), then the
    // recordings of the runs that dropped out are removed. Two games ending
    // rounds at once take turns. Returns the rank it took (1..10); 0 when
    // it does not rank, or when it cannot be written (said in one line).
    // `table` gets the table as it is afterwards.
    int Keep(KeptRun run, const std::string& script, std::vector<KeptRun>& table) const;

  private:
    std::string folder_;
};
