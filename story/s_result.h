#pragma once

#include "story/ending_scene.h"

// The good ending: 200000 yen or more.
class S_Result : public EndingScene {
  public:
    explicit S_Result(ISceneChanger* changer);
    // Makes every text of this ending ready to draw (at start-up).
    static void PrepareTexts();
};
