#pragma once

#include <memory>

#include "scene/base_scene.h"
#include "scene/scene_changer.h"
#include "scene/task.h"

// Owns the one current scene and replaces it, at the start of the next
// frame's Update, with the scene a ChangeScene asked for.
class SceneMgr : public ISceneChanger, public Task {
  public:
    SceneMgr();

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    void ChangeScene(SceneId id) override;

    // Makes every text of every scene and the round's field ready to draw,
    // so that the first frame of a scene does no font, glyph or scenery
    // work (at start-up).
    static void PrepareEveryScene();

    // For the headless runner's trace and for tests.
    const BaseScene& Current() const { return *scene; }
    SceneId CurrentId() const { return currentId; }

  private:
    std::unique_ptr<BaseScene> Create(SceneId id);

    std::unique_ptr<BaseScene> scene;
    SceneId currentId = SceneId::Start;
    SceneId nextScene = SceneId::None;
};
