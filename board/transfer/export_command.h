#pragma once

// doromoka-board export [--database DB] FILE: every run of the board, by
// id, with its recording, as JSON Lines (run_line.h) in FILE ("-":
// standard output). FILE is written whole or not at all, and only a regular
// file is ever replaced. Returns the exit status.
int RunExport(int argc, char** argv);
