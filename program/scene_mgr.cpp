/*
 * Builds scenes by id and swaps them. ChangeScene only records the wanted id; the next Update
 * finalizes and destroys the current scene, creates and initializes the new one, then updates it.
 * A change asked for during a frame therefore takes effect at the following Update, and Draw acts
 * on whichever scene is current.
 */
#include "program/scene_mgr.h"

#include "game/s_game.h"
#include "story/s_opening.h"
#include "story/s_result.h"
#include "story/s_result2.h"
#include "story/s_start.h"

SceneMgr::SceneMgr() : scene(Create(SceneId::Start)) {}

std::unique_ptr<BaseScene> SceneMgr::Create(SceneId id) {
    switch (id) {
        case SceneId::Start:
            return std::make_unique<S_Start>(this);
        case SceneId::Opening:
            return std::make_unique<S_Opening>(this);
        case SceneId::Game:
            return std::make_unique<S_Game>(this);
        case SceneId::Result:
            return std::make_unique<S_Result>(this);
        case SceneId::Result2:
            return std::make_unique<S_Result2>(this);
        case SceneId::None:
            break;
    }
    // None yields no scene; Update treats a pending None as no change at all, since it compares
    // nextScene against None.
    return nullptr;
}

void SceneMgr::PrepareEveryScene() {
    S_Opening::PrepareTexts();
    S_Game::PrepareTexts();
    kit::PrepareWhenPicturesReady(S_Game::PrepareField);
    S_Result::PrepareTexts();
    S_Result2::PrepareTexts();
}

void SceneMgr::Initialize() {
    scene->Initialize();
}

void SceneMgr::Finalize() {
    scene->Finalize();
}

void SceneMgr::Update() {
    if (nextScene != SceneId::None) {
        scene->Finalize();
        scene.reset();  // the old scene is gone before the new one exists
        scene = Create(nextScene);
        currentId = nextScene;
        nextScene = SceneId::None;
        scene->Initialize();
    }
    scene->Update();
}

void SceneMgr::Draw() {
    scene->Draw();
}

void SceneMgr::ChangeScene(SceneId id) {
    nextScene = id;
}
