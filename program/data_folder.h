#pragma once

#include <string>

// Makes the folder whose File/ holds the game's pictures and sounds the
// current directory. The folder is, in this order:
//   - `given` (the --data option) when it is not empty;
//   - else $DOROMOKA_DATA when it is set and not empty;
//   - else the one that goes with the program's own location: the installed
//     data folder beside an installed program, File/ beside the program
//     itself, or the source tree a build tree's program was built from;
//   - else the data folder it was configured to be installed in.
// The current directory is never searched unless it is named. A folder named
// by --data or $DOROMOKA_DATA is used as it is, even with a partial File/;
// one found by location only when its File/ holds the game's data. When no
// folder has a File/, the game plays without pictures and sounds: one line
// says so, and the loads that then fail say nothing more.
//
// Returns false, with a one-line message in `error`, only when the named
// folder does not exist.
bool FindDataFolder(const std::string& given, std::string& error);
