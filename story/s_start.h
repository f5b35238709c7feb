#pragma once

#include "scene/base_scene.h"

// The title: logo and character art over the title music; Z asks for the opening.
class S_Start : public BaseScene {
  public:
    explicit S_Start(ISceneChanger* changer) : BaseScene(changer) {}

    void Initialize() override;
    void Update() override;
    void Draw() override;

  private:
    int imgLogo = 0;
    int imgCharaBack = 0;
};
