// The scene manager's switch protocol, and a whole cycle of scenes driven
// through the real frame loop on the recording kit.
#include "program/scene_mgr.h"

#include "common/assets.h"
#include "game/money_taken.h"
#include "game/s_game.h"
#include "program/program.h"
#include "recording_fixture.h"
#include "story/s_opening.h"

namespace {

using SceneMgrTest = RecordingTest;

TEST_F(SceneMgrTest, StartsOnTheTitleWithNothingPending) {
    SceneMgr scenes;
    EXPECT_EQ(scenes.CurrentId(), SceneId::Start);
    EXPECT_EQ(BaseScene::Alive(), 1);
    EXPECT_TRUE(Calls("LoadSound").empty());  // the title loads in Initialize, not before
}

TEST_F(SceneMgrTest, SwitchesAtTheNextUpdateAndTheLaterRequestWins) {
    SceneMgr scenes;
    scenes.Initialize();
    scenes.ChangeScene(SceneId::Game);
    scenes.ChangeScene(SceneId::Opening);
    EXPECT_EQ(scenes.CurrentId(), SceneId::Start);  // nothing happens until Update
    scenes.Update();
    EXPECT_EQ(scenes.CurrentId(), SceneId::Opening);
    // The new scene was initialized and updated once before any Draw.
    const auto* opening = dynamic_cast<const S_Opening*>(&scenes.Current());
    ASSERT_NE(opening, nullptr);
    EXPECT_DOUBLE_EQ(opening->ScrollY(), -300.0 + 0.3);
    scenes.Update();
    EXPECT_EQ(scenes.CurrentId(), SceneId::Opening);  // only one switch
}

TEST_F(SceneMgrTest, ARequestForTheCurrentSceneBuildsAFreshOne) {
    SceneMgr scenes;
    scenes.Initialize();
    scenes.ChangeScene(SceneId::Opening);
    scenes.Update();
    for (int i = 0; i < 10; ++i) {
        scenes.Update();
    }
    scenes.ChangeScene(SceneId::Opening);
    scenes.Update();
    const auto& opening = dynamic_cast<const S_Opening&>(scenes.Current());
    EXPECT_DOUBLE_EQ(opening.ScrollY(), -300.0 + 0.3);
    EXPECT_EQ(BaseScene::Alive(), 1);
}

// Drives the program pass by pass: each step of the plan holds its keys for
// its passes, and every pass checks that exactly one scene is alive.
class Driver : public ProgramHooks {
  public:
    struct Step {
        int passes;
        bool z;
    };
    Driver(kit::RecordingBackend& recording, std::vector<Step> plan)
        : kit(recording), steps(std::move(plan)) {}

    bool WantsPass(int) override {
        while (step < steps.size() && used == steps[step].passes) {
            ++step;
            used = 0;
        }
        if (step == steps.size()) {
            return false;
        }
        kit.ReleaseKeys();
        if (steps[step].z) {
            kit.HoldKeys({key::Z});
        }
        ++used;
        return true;
    }
    void AfterPass(int, const SceneMgr& scenes) override {
        maxAlive = std::max(maxAlive, BaseScene::Alive());
        visited.push_back(scenes.CurrentId());
    }

    std::vector<SceneId> Distinct() const {
        std::vector<SceneId> scenes;
        for (const SceneId id : visited) {
            if (scenes.empty() || scenes.back() != id) {
                scenes.push_back(id);
            }
        }
        return scenes;
    }

    int maxAlive = 0;
    std::vector<SceneId> visited;

  private:
    kit::RecordingBackend& kit;
    std::vector<Step> steps;
    std::size_t step = 0;
    int used = 0;
};

TEST_F(SceneMgrTest, ZHeldAcrossASwitchAdvancesExactlyOneScene) {
    Driver driver(kit, {{2, false}, {60, true}});
    RunProgram(&driver);
    EXPECT_EQ(driver.Distinct(), (std::vector<SceneId>{SceneId::Start, SceneId::Opening}));
    // The frame in which Z goes down still shows the title.
    EXPECT_EQ(driver.visited[2], SceneId::Start);
    EXPECT_EQ(driver.visited[3], SceneId::Opening);
}

TEST_F(SceneMgrTest, AFullCycleKeepsOneSceneAliveAndReturnsToTheTitle) {
    kit.SetLogging(false);
    Driver driver(kit, {
                           {1, false},
                           {1, true},  // title -> opening
                           {1, false},
                           {1, true},  // opening -> game
                           {5402, false},
                           {300, false},
                           {1, true},  // ending -> title
                           {3, false},
                       });
    RunProgram(&driver);
    const std::vector<SceneId> distinct = driver.Distinct();
    ASSERT_EQ(distinct.size(), 5u);
    EXPECT_EQ(distinct[0], SceneId::Start);
    EXPECT_EQ(distinct[1], SceneId::Opening);
    EXPECT_EQ(distinct[2], SceneId::Game);
    EXPECT_EQ(distinct[3], SceneId::Result2);  // no coins taken
    EXPECT_EQ(distinct[4], SceneId::Start);
    EXPECT_EQ(driver.maxAlive, 1);
}

TEST_F(SceneMgrTest, ReturningToTheTitleAgainAndAgainHoldsNoMoreHandles) {
    SceneMgr scenes;
    scenes.Initialize();
    const int images = kit.LiveImages();
    const int sounds = kit.LiveSounds();
    for (int entry = 0; entry < 100; ++entry) {
        scenes.ChangeScene(SceneId::Start);
        scenes.Update();
    }
    EXPECT_EQ(kit.LiveImages(), images);
    EXPECT_EQ(kit.LiveSounds(), sounds);
    // Every entry still starts the music from its beginning.
    EXPECT_EQ(Calls("PlaySound").size(), 101u);
}

}  // namespace
