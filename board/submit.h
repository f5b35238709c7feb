#pragma once

// doromoka-board submit --server URL --name NAME FILE: sends a recording to
// a board and prints its answer. Returns the exit status: 0 when the board
// kept the run (or had it already), 1 when it refused or could not be
// reached, 2 for a malformed command line or an unreadable file.
int RunSubmit(int argc, char** argv);
