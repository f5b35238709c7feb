#pragma once

#include <span>

#include "scene/base_scene.h"
#include "story/crawl.h"

// What tells the two endings apart.
struct EndingStyle {
    const int* music;  // global handle of the ending's music
    double scrollStep;
    std::span<const CrawlLine> story;
    const int* picture;      // global handle of the ending's picture
    bool praisesBigTakings;  // "ワザマエ！" above 250000 yen
};

// An ending: story, picture, money taken and credits rise over the music;
// after the first 300 updates Z returns to the title.
class EndingScene : public BaseScene {
  public:
    EndingScene(ISceneChanger* changer, const EndingStyle& endingStyle)
        : BaseScene(changer), style(endingStyle) {}

    void Initialize() override;
    void Update() override;
    void Draw() override;
    // Makes every text of an ending in `style` ready to draw (at start-up).
    static void PrepareTexts(const EndingStyle& style);

    // Z returns to the title after the first 300 updates; once the credits'
    // last line, which says so, has risen off the screen, nothing does.
    kit::ZRole WhatZDoes() const override;

    double ScrollY() const { return scrollY; }
    int FrameCount() const { return frameCount; }

  private:
    const EndingStyle& style;
    int frameCount = 0;    // updates since the scene began
    double scrollY = 0.0;  // an item at offset K is drawn at y = trunc(K - scrollY)
};
