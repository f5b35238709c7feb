#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/key_hold.h"
#include "kit/backend.h"
#include "kit/kit.h"
#include "kit/recording_backend.h"
#include "program/program_state.h"
#include "scene/scene_changer.h"

// Makes a fresh recording kit current for each test and clears the keys.
class RecordingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::UseBackend(&kit);
        ResetProgramState();
    }
    void TearDown() override { kit::UseBackend(nullptr); }

    // The logged calls that start with `prefix`, in order.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : kit.Log()) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }
    bool Logged(const std::string& line) const {
        return std::find(kit.Log().begin(), kit.Log().end(), line) != kit.Log().end();
    }

    kit::RecordingBackend kit;
};

// Remembers what a scene asked for.
class FakeChanger : public ISceneChanger {
  public:
    void ChangeScene(SceneId id) override { requests.push_back(id); }
    std::vector<SceneId> requests;
};
