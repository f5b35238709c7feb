#pragma once

// Makes the folder that holds File/ the current directory: the current
// directory itself, else the executable's folder, else the installed data
// folder. Says on standard error when none has it; the game then runs
// without pictures and sounds.
void FindDataFolder();
