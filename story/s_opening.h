#pragma once

#include "scene/base_scene.h"

// The story crawl between the title and the game; Z starts the round.
class S_Opening : public BaseScene {
  public:
    explicit S_Opening(ISceneChanger* changer) : BaseScene(changer) {}

    void Initialize() override;
    void Update() override;
    void Draw() override;
    // Makes every text of the opening ready to draw (at start-up).
    static void PrepareTexts();
    // Z starts the round; once the line that says so has risen off the
    // screen, nothing does.
    kit::ZRole WhatZDoes() const override;

    double ScrollY() const { return scrollY; }

  private:
    double scrollY = 0.0;  // a line at offset K is drawn at y = trunc(K - scrollY)
};
