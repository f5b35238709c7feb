#pragma once

#include "story/ending_scene.h"

// The bad ending: less than 200000 yen.
class S_Result2 : public EndingScene {
  public:
    explicit S_Result2(ISceneChanger* changer);
    // Makes every text of this ending ready to draw (at start-up).
    static void PrepareTexts();
};
