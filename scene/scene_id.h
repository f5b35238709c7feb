#pragma once

enum class SceneId : int {
    Start = 0,    // the title
    Opening = 1,  // the opening story
    Game = 2,     // a round of play
    Result = 3,   // the good ending
    Result2 = 4,  // the bad ending
    None = 6,     // no switch pending
};

// "Start", "Opening", "Game", "Result", "Result2" or "None".
const char* SceneName(SceneId id);
