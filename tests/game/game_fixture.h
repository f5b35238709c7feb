#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/assets.h"
#include "common/key_hold.h"
#include "game/money_taken.h"
#include "game/s_game.h"
#include "kit/kit.h"
#include "kit/recording_backend.h"
#include "program/program_state.h"
#include "scene/scene_changer.h"

// Remembers which scenes a round asked for.
class ChangeLog : public ISceneChanger {
  public:
    void ChangeScene(SceneId id) override { requests.push_back(id); }
    std::vector<SceneId> requests;
};

// A round on the recording kit, with every shared asset "loaded" so that
// handles are real and distinct, the keys up and the generator seeded.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::UseBackend(&rec);
        ResetProgramState(7);
        LoadAssets();
        game = std::make_unique<S_Game>(&changes);
        game->Initialize();
        rec.ClearLog();
    }
    void TearDown() override {
        game.reset();
        kit::UseBackend(nullptr);
    }

    // A round with nobody on the field and the hero at (x, y).
    void EmptyField(double x = 600.0, double y = 500.0) {
        for (Passerby& p : game->passersby) {
            p.active = false;
        }
        game->heroX = x;
        game->heroY = y;
    }

    // An active passer-by in `slot`.
    Passerby& Place(int slot, float x, float y, int kind = 0, int hp = 5) {
        Passerby& p = game->passersby[slot];
        p = Passerby{};
        p.active = true;
        p.x = x;
        p.y = y;
        p.radius = 32.0f;
        p.kind = kind;
        p.hp = hp;
        return p;
    }

    // A settled coin in `slot`.
    Coin& PlaceCoin(int slot, float x, float y, int age = 10) {
        Coin& c = game->coins[slot];
        c = Coin{};
        c.active = true;
        c.x = x;
        c.y = y;
        c.radius = 16;
        c.age = age;
        return c;
    }

    int ActiveCoins() const {
        return static_cast<int>(std::count_if(std::begin(game->coins), std::end(game->coins),
                                              [](const Coin& c) { return c.active; }));
    }
    int ActivePassersby() const {
        return static_cast<int>(std::count_if(std::begin(game->passersby),
                                              std::end(game->passersby),
                                              [](const Passerby& p) { return p.active; }));
    }

    // The logged calls that start with `prefix`, in order.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : rec.Log()) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(rec.Log().begin(), rec.Log().end(), line));
    }
    static std::string PlayOnce(int handle) {
        return "PlaySound(" + std::to_string(handle) + ",1,1)";
    }

    // Sets the arrow keys and Z as held for `frames` frames (1 = went down now).
    static void Hold(int scanCode, int frames) { keyHold[scanCode] = frames; }

    kit::RecordingBackend rec;
    ChangeLog changes;
    std::unique_ptr<S_Game> game;
};
