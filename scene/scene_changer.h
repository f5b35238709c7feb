#pragma once

#include "scene/scene_id.h"

// How a scene asks for its successor without knowing the manager.
class ISceneChanger {
  public:
    virtual ~ISceneChanger() = 0;
    virtual void ChangeScene(SceneId id) = 0;
};

inline ISceneChanger::~ISceneChanger() {}
