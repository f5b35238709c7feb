#pragma once

#include "scene/scene_id.h"

// Sees, pass by pass, a round end: the switch from the round to an ending.
class RoundEndWatch {
  public:
    enum class Change { kNone, kRoundStarted, kRoundEnded };

    // The scene after a pass: whether a round has just started or ended.
    Change After(SceneId now) {
        const SceneId before = scene_;
        scene_ = now;
        if (now == before) {
            return Change::kNone;
        }
        if (now == SceneId::Game) {
            return Change::kRoundStarted;
        }
        const bool ending = now == SceneId::Result || now == SceneId::Result2;
        return before == SceneId::Game && ending ? Change::kRoundEnded : Change::kNone;
    }

  private:
    SceneId scene_ = SceneId::Start;
};
