// What a frame of the round asks the kit to draw, and the kit left as found.
#include "tests/game/game_fixture.h"

namespace {

// Each test sets round fields directly, clears the log and compares whole logged call lines, so
// the expected strings must match the recording backend's format exactly.
class DrawTest : public GameTest {
  protected:
    // The first Update brings in an arrival, so the field is emptied again and the hero put back
    // at (600, 500). Clearing the log leaves each test with one frame played and only its own Draw
    // to inspect.
    void SetUp() override {
        GameTest::SetUp();
        EmptyField(600.0, 500.0);
        game->Update();  // the first frame, as the scene manager runs it
        EmptyField(600.0, 500.0);
        rec.ClearLog();
    }
    // Builds the log line of one DrawText call, with the trailing 0 taken as it stands in every
    // text this file expects.
    static std::string Text(int x, int y, const std::string& text, unsigned color) {
        return "DrawText(" + std::to_string(x) + "," + std::to_string(y) + "," + text + "," +
               std::to_string(color) + ",0)";
    }
    // The scale is passed as text so that expected forms such as "1.5" or "3" are written out
    // literally.
    static std::string Centered(int x, int y, const char* scale, int handle) {
        return "DrawImageCentered(" + std::to_string(x) + "," + std::to_string(y) + "," + scale +
               ",0," + std::to_string(handle) + ",1,0)";
    }
    const unsigned white = kit::MakeColor(255, 255, 255);
};

// From the table, frames 1 to 60 show 01:29 and frame 61 shows 01:28, so a second drops just after
// each multiple of 60 frames. From frame 5341 on, the clock reads 00:00, and 5401 is past the
// round's end.
TEST_F(DrawTest, TheClockCountsDownWholeSecondsLeft) {
    const struct {
        int frame;
        const char* text;
    } cases[] = {{1, "01:29"},    {60, "01:29"},   {61, "01:28"},   {3600, "00:30"},
                 {3601, "00:29"}, {5280, "00:02"}, {5281, "00:01"}, {5340, "00:01"},
                 {5341, "00:00"}, {5400, "00:00"}, {5401, "00:00"}};
    // The frame is set rather than played, and the log is cleared per case so that Count sees a
    // single Draw.
    for (const auto& c : cases) {
        game->frame = c.frame;
        rec.ClearLog();
        game->Draw();
        EXPECT_EQ(Count(Text(550, 0, c.text, white)), 1) << c.frame;
    }
}

// Exactly two texts are expected, the clock first. It reads 01:29 because SetUp played one frame.
TEST_F(DrawTest, TheMoneyStandsUnderTheClock) {
    moneyTaken = 123400;
    game->Draw();
    const auto texts = Calls("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], Text(550, 0, "01:29", white));
    EXPECT_EQ(texts[1], Text(400, 40, "巻き上げた金：123400円", white));
}

// The warning must sit between a font size change to 40 and one back to 20, and the kit must be
// left at 20.
TEST_F(DrawTest, TheWarningIsBigAndYellowAndPutsTheSizeBack) {
    game->warnOn = true;
    game->Draw();
    const auto& log = rec.Log();
    const auto warn =
        std::find(log.begin(), log.end(), Text(0, 0, "GARIBOタイム", kit::MakeColor(255, 241, 55)));
    // The ASSERT stops the test before warn - 1 and warn + 1 are read, which would be out of range
    // if the line were missing.
    ASSERT_NE(warn, log.end());
    EXPECT_EQ(*(warn - 1), "SetFontSize(40)");
    EXPECT_EQ(*(warn + 1), "SetFontSize(20)");
    EXPECT_EQ(rec.FontSize(), 20);
}

// Only frame 5400 draws the banner, and frames 5399 and 5401 must draw neither it nor any Wait. At
// 5400 the banner, Wait(540) and the size reset must be the last calls, so the pause comes after
// the rest of the frame is drawn.
TEST_F(DrawTest, TheBannerShowsOnlyOnTheLastFrameAfterAPause) {
    for (const int frame : {5399, 5400, 5401}) {
        game->frame = frame;
        rec.ClearLog();
        game->Draw();
        const auto& log = rec.Log();
        const auto banner = std::find(log.begin(), log.end(),
                                      Text(100, 200, "そこまで!", kit::MakeColor(255, 0, 0)));
        if (frame != 5400) {
            EXPECT_EQ(banner, log.end()) << frame;
            EXPECT_TRUE(Calls("Wait").empty());
            continue;
        }
        ASSERT_NE(banner, log.end());
        EXPECT_EQ(*(banner - 1), "SetFontSize(150)");
        EXPECT_EQ(*(banner + 1), "Wait(540)");
        EXPECT_EQ(*(banner + 2), "SetFontSize(20)");
        EXPECT_EQ(banner + 3, log.end());
    }
}

// Everything is drawn on the field surface first. That surface is then drawn once onto target -2
// at minus the camera offset, so camera (280, 260) gives DrawImage(-280,-260,...).
TEST_F(DrawTest, TheFieldIsDrawnWholeThenCopiedThroughTheView) {
    game->cameraX = 280;
    game->cameraY = 260;
    game->Draw();
    const auto& log = rec.Log();
    const std::string surface = std::to_string(game->fieldSurface);
    EXPECT_EQ(log.front(), "SetDrawTarget(" + surface + ")");
    // The tile at (240,180) must appear once. log[1] and log[2] show the ground stepping 180 down
    // a column before moving across.
    EXPECT_EQ(Count("DrawImage(240,180," + std::to_string(imgGround2) + ",1)"), 1);
    EXPECT_EQ(log[1], "DrawImage(0,0," + std::to_string(imgGround2) + ",1)");
    EXPECT_EQ(log[2], "DrawImage(0,180," + std::to_string(imgGround2) + ",1)");  // down first

    // 36 ground tiles, 110 grass tiles, 140 fence pieces and 30 pipes.
    auto counted = [&](int handle) {
        // The leading comma keeps a handle such as 2 from matching a line ending in ",12,1)". Both
        // the plain and the centred form of a draw are counted.
        const std::string plain = "," + std::to_string(handle) + ",1)";
        const std::string centred = "," + std::to_string(handle) + ",1,0)";
        return std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.ends_with(plain) || l.ends_with(centred);
        });
    };
    EXPECT_EQ(counted(imgGround2), 36);
    EXPECT_EQ(counted(imgGrass[0]), 56);
    EXPECT_EQ(counted(imgGrass[6]), 15);
    EXPECT_EQ(Count("DrawImage(1274,90," + std::to_string(imgGrass[6]) + ",1)"), 1);
    EXPECT_EQ(Count("DrawImage(1350,900," + std::to_string(imgGrass[0]) + ",1)"), 1);
    EXPECT_EQ(counted(imgFenceParts[0]) + counted(imgFenceParts[1]), 140);
    EXPECT_EQ(Count("DrawImage(1248,928," + std::to_string(imgFenceParts[1]) + ",1)"), 1);
    EXPECT_EQ(Count(Centered(1212, 208, "2", imgPipe[5])), 1);
    EXPECT_EQ(Calls("DrawImageCentered(").size(), 30u + 1u);  // pipes and the hero

    const auto view = std::find(log.begin(), log.end(), "DrawImage(-280,-260," + surface + ",0)");
    ASSERT_NE(view, log.end());
    EXPECT_EQ(*(view - 1), "SetDrawTarget(-2)");
    // Draw must leave target -2 set, not the field surface.
    EXPECT_EQ(rec.DrawTarget(), -2);
}

// Positions are truncated, not rounded: 600.9 draws at 600 and 700.7 at 700. The hero's image
// index is facing × 4 + step, 2 × 4 + 2 = 10. The still kind-1 passer-by takes row 0 with the same
// step 2. The coin follows straight after the 30 pipes.
TEST_F(DrawTest, FiguresFollowCoinsInOrderAndWalkTogether) {
    game->frame = 45;  // walk step 2
    game->facing = 2;
    game->heroX = 600.9;
    game->heroY = 500.2;
    PlaceCoin(0, 10.0f, 20.0f).anim = 0;
    Place(1, 700.7f, 300.3f, 1);
    game->Draw();
    const auto centered = Calls("DrawImageCentered");
    ASSERT_EQ(centered.size(), 30u + 3u);
    EXPECT_EQ(centered[30], Centered(10, 20, "1", imgCoin[0]));
    EXPECT_EQ(centered[31], Centered(600, 500, "1", imgHero[2 * 4 + 2]));
    EXPECT_EQ(centered[32], Centered(700, 300, "1", imgPasserby[1][0 * 4 + 2]));
}

// From the table, the larger of |vx| and |vy| picks the row: 3 for right, 2 for left, 1 for up, 0
// for down. Ties such as (1, -1) or (-2, -2) take the vertical row, and standing still gives row
// 0.
TEST_F(DrawTest, APasserByFacesWhereItMostlyWalks) {
    const struct {
        float vx, vy;
        int row;
    } cases[] = {{0, 0, 0},  {2, 1, 3},  {-2, 1, 2},  {1, -1, 1},      {1, 1, 0},
                 {-1, 1, 0}, {0, -2, 1}, {-2, -2, 1}, {0.5f, -0.4f, 3}};
    for (const auto& c : cases) {
        // Place resets the slot each case. The passer-by is drawn last, so the final centred call
        // is its own.
        Passerby& p = Place(0, 800.0f, 800.0f);
        p.vx = c.vx;
        p.vy = c.vy;
        rec.ClearLog();
        game->Draw();
        EXPECT_EQ(Calls("DrawImageCentered").back(),
                  Centered(800, 800, "1", imgPasserby[0][c.row * 4 + 0]))
            << c.vx << "," << c.vy;
    }
}

// The glow needs a charge of 36 or more and an even frame, so 35 on frame 2 and 36 on frame 3 show
// none. When it glows, the hero is drawn twice and the blend mode is set once and then put back to
// 0.
TEST_F(DrawTest, TheHeroGlowsOnEvenFramesOnceAChargedPunchIsReady) {
    const struct {
        int charge, frame;
        bool glows;
    } cases[] = {{35, 2, false}, {36, 2, true}, {36, 3, false}, {100, 10, true}};
    for (const auto& c : cases) {
        game->charge = c.charge;
        game->frame = c.frame;
        rec.ClearLog();
        game->Draw();
        const auto blends = Calls("SetBlendMode");
        if (!c.glows) {
            EXPECT_TRUE(blends.empty());
            continue;
        }
        EXPECT_EQ(blends, (std::vector<std::string>{"SetBlendMode(2,255)", "SetBlendMode(0,0)"}));
        const std::string hero = Centered(600, 500, "1", imgHero[0]);
        EXPECT_EQ(Count(hero), 2);
        EXPECT_EQ(rec.BlendMode(), 0);
    }
}

// Z is down only for the first Update, which throws a tap. After the nth Update the effect's age
// is n, and Draw shows cell n at scale 1.5 for ages 1 to 9. Fewer than 32 centred calls means no
// effect was drawn, which is recorded as an empty string.
TEST_F(DrawTest, ThePunchEffectShowsCellsOneToNineOnTheFist) {
    keyHold[key::Z] = 1;
    std::vector<std::string> effects;
    for (int i = 0; i < 12; ++i) {
        game->Update();
        keyHold[key::Z] = 0;
        rec.ClearLog();
        game->Draw();
        const auto centered = Calls("DrawImageCentered");
        // After the pipes and the hero.
        effects.push_back(centered.size() > 31 ? centered.back() : "");
    }
    // With no arrow held the hero stays at (600, 500), so the effect's y is the fist offset plus
    // 500, truncated.
    const int fistY = static_cast<int>(game->fistY + game->heroY);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(effects[i], Centered(600, fistY, "1.5", imgPunch[i + 1])) << i;
    }
    EXPECT_EQ(effects[9], "");  // age 10: still active, nothing to draw
    EXPECT_EQ(effects[10], "");
    EXPECT_EQ(fistY, 539);  // 500 + 39.99999999999787, truncated

    // A charged punch set directly at age 4 is drawn at scale 3 with cell 4.
    game->punchActive = true;
    game->punchKind = 1;
    game->punchAge = 4;
    rec.ClearLog();
    game->Draw();
    EXPECT_EQ(Calls("DrawImageCentered").back(), Centered(600, 539, "3", imgPunch[4]));
}

}  // namespace
