#pragma once

#include "scene/base_scene.h"

// The title: logo and character art over the title music; Z asks for the opening.
class S_Start : public BaseScene {
  public:
    explicit S_Start(ISceneChanger* changer) : BaseScene(changer) {}

    void Initialize() override;
    void Update() override;
    void Draw() override;
    // Z goes on, and the title says nothing of it.
    kit::ZRole WhatZDoes() const override { return kit::ZRole::kGoOnUnprompted; }

    // Forgets the title's handles from an earlier program in this process
    // (a verifier or a test runs the program again): a new program's kit
    // hands out handles of its own, and an old one would release them.
    static void ForgetEarlierEntries();

  private:
    int imgLogo = 0;
    int imgCharaBack = 0;
};
