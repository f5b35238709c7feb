#include "program/program.h"

#include <cstdio>

#include "common/assets.h"
#include "common/key_hold.h"
#include "common/tr.h"
#include "kit/kit.h"
#include "program/scene_mgr.h"
#include "replay/key_runs.h"
#include "story/s_start.h"

namespace {

void ConfigureKit() {
    kit::SetWindowTitle(Tr("ドロモカ"));
    kit::SetLogOutput(0);
    kit::SetScreenMode(640, 480, 16, 60);
    kit::SetWindowed(1);
}

void ConfigureText() {
    kit::SetDrawTarget(kit::kBackBuffer);
    kit::SetFontType(2);
    // TRANSLATORS: the font face the game asks for. Name a brush-style face
    // that has your language's letters (Kaushan Script for English); where it
    // is not installed the game draws with a Japanese brush face instead.
    kit::SetFontFace(Tr("HGP行書体"), -1);
    kit::SetFontSize(20);
}

// One pass: present the last picture, handle the window, then update and
// draw the next picture. false when the window was closed.
bool RunPass(SceneMgr& scenes, char* keys, ProgramHooks& hooks) {
    if (kit::PresentFrame() != 0 || kit::PumpMessages() != 0) {
        return false;
    }
    kit::ClearTarget();
    kit::ReadKeyboard(keys);
    hooks.AfterKeys(PassKeys{keys, HeldScriptKeys(keys)});
    UpdateKeyHold(keys);
    hooks.BeforeUpdate(scenes);
    scenes.Update();
    scenes.Draw();
    // For the window's comforts: Enter and Space as Z, and the prompts.
    kit::SetZRole(scenes.Current().WhatZDoes());
    return true;
}

}  // namespace

int RunProgram(ProgramHooks* hooks) {
    ProgramHooks noHooks;
    if (hooks == nullptr) {
        hooks = &noHooks;
    }

    ConfigureKit();
    if (kit::Init() != 0) {
        std::fprintf(stderr, "doromoka: cannot start: %s\n", kit::LastError());
        kit::End();
        return 1;
    }
    ConfigureText();

    S_Start::ForgetEarlierEntries();
    SceneMgr scenes;
    scenes.Initialize();  // the title: its music starts before everything else loads
    LoadAssets();
    SceneMgr::PrepareEveryScene();
    hooks->AfterStartup(scenes);

    char keys[256] = {};
    for (int pass = 1; hooks->WantsPass(pass) && RunPass(scenes, keys, *hooks); ++pass) {
        hooks->AfterPass(pass, scenes);
    }

    kit::End();
    return 0;
}
