#pragma once

// Makes the folder whose File/ holds the game's pictures and sounds the
// current directory: the current directory itself, else the executable's
// folder, else the installed data folder. When none does, the game plays
// from the current directory with what its File/ has; with no File/ at all
// it says so in one line, and the loads that then fail say nothing more.
void FindDataFolder();
