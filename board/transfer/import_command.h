#pragma once

// doromoka-board import [--database DB] [--verifiers N] FILE: the runs of an
// export file, each replayed again by the board's verifiers and kept only
// when its replay gives what the file says, under its own id when that is
// free. A run already on the board (the same digest) is not kept twice, so
// importing a file twice adds nothing. Each refused line is named on
// standard error; the exit status is 1 when any line was refused or the
// database failed, 2 for a wrong command line, else 0.
int RunImport(int argc, char** argv);
