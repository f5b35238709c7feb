#pragma once

#include <string>

// doromoka --scores: the table of kept runs on standard output, one run a
// line (rank, yen, ending, date, the recording's path), or a line saying
// there is none. `noSettings`: nothing is read. Returns the exit status, 0.
int PrintScores(bool noSettings);

// The recording of the run kept at `rank`, for --replay best and 1..10;
// false with a one-line reason in `error` when there is none.
bool FindKeptRecording(int rank, bool noSettings, std::string& path, std::string& error);
