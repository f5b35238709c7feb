#pragma once

#include <string>
#include <vector>

#include "app/kept_runs.h"

// doromoka --scores: the table of kept runs on standard output, one run a
// line in columns that line up (rank, yen, ending, date, the recording's
// file), then a line naming the recordings' folder; with `wholePaths`
// (--paths) each recording's whole path and no such line. A line says when
// there is no run. `noSettings`: nothing is read. Returns the exit status, 0.
int PrintScores(bool noSettings, bool wholePaths);

// The text PrintScores prints for `runs`, kept in `folder`, in the player's
// language.
std::string ScoresTable(const std::vector<KeptRun>& runs, const std::string& folder,
                        bool wholePaths);

// The recording of the run kept at `rank`, for --replay best and 1..10;
// false with a one-line reason in `error` when there is none.
bool FindKeptRecording(int rank, bool noSettings, std::string& path, std::string& error);
