#pragma once

#include "kit/kit.h"
#include "scene/scene_changer.h"
#include "scene/task.h"

// Every scene. Counts the scene objects alive, so that tests can check that
// exactly one exists at any time.
class BaseScene : public Task {
  public:
    explicit BaseScene(ISceneChanger* changer) : sceneChanger(changer) { ++alive; }
    ~BaseScene() override { --alive; }
    BaseScene(const BaseScene&) = delete;
    BaseScene& operator=(const BaseScene&) = delete;

    static int Alive() { return alive; }

    // What Z does in this scene now, and whether its picture says so: the
    // program tells the kit after each pass (kit::SetZRole).
    virtual kit::ZRole WhatZDoes() const { return kit::ZRole::kGoOn; }

  protected:
    ISceneChanger* sceneChanger;

  private:
    static inline int alive = 0;
};
