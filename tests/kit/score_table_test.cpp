// The kept runs in the window, offscreen (events pushed as the window would
// get them): S at the title opens the table, which holds the frame loop as
// a pause does; the arrow keys choose, Z picks a run to watch, Esc goes
// back; S does nothing elsewhere or in a replay. The result screen's notice
// and the pause screen's best take are shown over the picture, never drawn
// into the back buffer.
#include "kit/comforts/score_board.h"
#include "kit/comforts/score_board_view.h"
#include "kit/sdl_comforts/window_overlay.h"
#include "tests/kit/frame_loop_fixture.h"

namespace kittest {
namespace {

// Clears all 256 key slots on every read, so this key source never presses anything and the tests
// steer the window only through pushed events.
class NoKeys : public kit::KeySource {
  public:
    void Read(char* keys) override { std::fill(keys, keys + 256, 0); }
};

// Each test starts the kit with three kept runs and the title flag set; the watcher's tick count
// and callback show how long the frame loop is held, as it is for a pause.
class ScoreTableTest : public FrameLoopTest {
  protected:
    void Start(bool replay = false) {
        // The rows, the best take and the title flag are set again on every call, so a test that
        // clears atTitle after one Start finds it set again after the next.
        board_.rows = {{"213,400 yen", "good ending", "2026-12-16 07:00:00"},
                       {"1,200 yen", "bad ending", "2026-12-16 07:05:00"},
                       {"-400 yen", "bad ending", "2026-12-16 07:09:00"}};
        board_.best = "Best: 213,400 yen (good ending)";
        board_.atTitle = true;
        kit::SdlOptions options;
        options.keys = &keys_;
        kit::ComfortOptions comfort;
        comfort.pauseWatcher = &watcher_;
        comfort.scoreBoard = &board_;
        comfort.replay = replay;
        StartKit(options, &comfort);
        ASSERT_NE(Comforts(), nullptr);
    }

    NoKeys keys_;
    kit::ScoreBoard board_;
};

TEST_F(ScoreTableTest, SAtTheTitleOpensTheTableDownAndZPickTheSecondRun) {
    Start();
    ASSERT_TRUE(Pass());
    // Ticks count from 0, and a key pushed from a tick's callback is acted on in that same tick.
    // Starting on the first run, Down, Down, Up at tick 1 goes 1 to 2 to 3 and back to 2, and Z at
    // tick 3 picks that run and ends the hold after four ticks.
    watcher_.onTick = [&](int tick) {
        EXPECT_TRUE(Comforts()->TableOpen());
        // The update count stays at the one pass run before S, on every tick, so the open table
        // stops the game as a pause does.
        EXPECT_EQ(updates_, 1);
        if (tick == 1) {
            PushKey(SDLK_DOWN, SDL_SCANCODE_DOWN);
            PushKey(SDLK_DOWN, SDL_SCANCODE_DOWN);
            PushKey(SDLK_UP, SDL_SCANCODE_UP);
        } else if (tick == 3) {
            PushKey(SDLK_z, SDL_SCANCODE_Z);
        }
    };
    PushKey(SDLK_s, SDL_SCANCODE_S);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(watcher_.ticks, 4);
    EXPECT_FALSE(Comforts()->TableOpen());
    // chosen counts runs from 1 and holds 0 for none, so 2 is the board's second row.
    EXPECT_EQ(board_.chosen, 2);
}

TEST_F(ScoreTableTest, EscGoesBackChoosingNothingAndTheChoiceStopsAtTheLastRun) {
    Start();
    watcher_.onTick = [&](int tick) {
        if (tick == 0) {
            for (int i = 0; i < 6; ++i) {
                PushKey(SDLK_DOWN, SDL_SCANCODE_DOWN);
            }
        } else if (tick == 2) {
            PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        }
    };
    PushKey(SDLK_s, SDL_SCANCODE_S);
    ASSERT_TRUE(Pass());
    // Esc pushed at tick 2 ends the hold after ticks 0, 1 and 2.
    EXPECT_EQ(watcher_.ticks, 3);
    EXPECT_EQ(board_.chosen, 0);
    EXPECT_FALSE(Comforts()->Paused()) << "Esc in the table does not pause";
    // The next pass is not held at all, because Esc closed the table without opening the pause
    // screen.
    ASSERT_TRUE(Pass());
    EXPECT_EQ(watcher_.ticks, 3);

    // The last run is as far as Down goes.
    watcher_.onTick = [&](int tick) {
        if (tick == 0) {
            for (int i = 0; i < 6; ++i) {
                PushKey(SDLK_DOWN, SDL_SCANCODE_DOWN);
            }
            // Z is pushed in the same tick, after the Downs, so the pick reads the clamped choice
            // of 3, not the 7 that six steps from the first run would give.
            PushKey(SDLK_z, SDL_SCANCODE_Z);
        }
    };
    PushKey(SDLK_s, SDL_SCANCODE_S);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(board_.chosen, 3);
}

TEST_F(ScoreTableTest, SDoesNothingAwayFromTheTitleOrInAReplay) {
    Start();
    board_.atTitle = false;
    PushKey(SDLK_s, SDL_SCANCODE_S);
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(Pass());
    // No tick ran in either pass, so S away from the title never held the loop.
    EXPECT_EQ(watcher_.ticks, 0);
    // The first kit is ended before the second one starts. Start(true) sets atTitle again, so only
    // the replay flag refuses S here.
    kit::End();
    Start(true);
    PushKey(SDLK_s, SDL_SCANCODE_S);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(watcher_.ticks, 0);
}

// Counts the pixels of area where a and b differ. Nothing here checks that area lies inside both
// buffers.
int Differing(const kit::PixelBuffer& a, const kit::PixelBuffer& b, const kit::Rect& area) {
    int differ = 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            differ += a.Row(y)[x] != b.Row(y)[x];
        }
    }
    return differ;
}

using ScoreOverlayTest = KitTest;

TEST_F(ScoreOverlayTest, TheNoticeAndTheBestTakeAreDrawnOverThePicture) {
    kit::WindowOverlay overlay;
    overlay.Open(640, 480);
    const kit::PixelBuffer grey(640, 480, 0xFF808080u);
    const kit::PixelBuffer noticed = overlay.WithNotice(grey, "New best!");
    // The notice band from row 360 down changes, while the top 350 rows stay as they were.
    EXPECT_GT(Differing(grey, noticed, kit::Rect{40, 360, 560, 48}), 500);
    EXPECT_EQ(Differing(grey, noticed, kit::Rect{0, 0, 640, 350}), 0)
        << "the game's texts are up there";
    EXPECT_EQ(grey.Row(380)[320], 0xFF808080u) << "the picture itself is left alone";
    // The board's answer: in its own panel above the notice's, both at once.
    const kit::PixelBuffer answered = overlay.WithBoardAnswer(grey, "On the board at rank 3");
    const kit::Rect& area = kit::WindowOverlay::kBoardAnswerArea;
    EXPECT_GT(Differing(grey, answered, area), 500);
    int outside = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool in =
                x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
            outside += !in && answered.Row(y)[x] != grey.Row(y)[x];
        }
    }
    EXPECT_EQ(outside, 0) << "the board's answer reaches out of its panel";
    // Drawn onto the picture that already has the notice, the answer leaves the bottom 120 rows
    // unchanged, so its panel lies wholly above the notice's band.
    const kit::PixelBuffer both = overlay.WithBoardAnswer(noticed, "On the board at rank 3");
    EXPECT_EQ(Differing(noticed, both, kit::Rect{0, 360, 640, 120}), 0) << "it covers the notice";

    overlay.BeginPause(grey);
    kit::MasterVolume volume;
    kit::ControlNames names;
    names.punchKey = "Z";
    const kit::PixelBuffer plain = overlay.PauseScreen(names, volume);
    names.best = "Best: 213,400 yen (good ending)";
    const kit::PixelBuffer best = overlay.PauseScreen(names, volume);
    // The two pause screens differ only in the best take, and it shows in a 24-row band from row
    // 110.
    EXPECT_GT(Differing(plain, best, kit::Rect{0, 110, 640, 24}), 200);  // under the heading

    const std::vector<kit::ScoreRow> rows = {{"213,400 yen", "good ending", "2026-12-16 07:00:00"},
                                             {"1,200 yen", "bad ending", "2026-12-16 07:05:00"}};
    // ScoreTable's lit row is an index from 0, unlike the board's chosen, which counts from 1.
    const kit::PixelBuffer first = overlay.ScoreTable(rows, 0, "Z");
    const kit::PixelBuffer second = overlay.ScoreTable(rows, 1, "Z");
    // The lit row moves down: both rows change, nothing below them does.
    EXPECT_GT(Differing(first, second, kit::Rect{60, 107, 520, 26}), 1000);
    EXPECT_GT(Differing(first, second, kit::Rect{60, 135, 520, 26}), 1000);
    EXPECT_EQ(Differing(first, second, kit::Rect{0, 170, 640, 310}), 0);
    const kit::PixelBuffer empty = overlay.ScoreTable({}, 0, "Z");
    // With no rows at all, the first row's band differs from the same band in the two-row table.
    EXPECT_GT(Differing(first, empty, kit::Rect{60, 107, 520, 26}), 1000);
    overlay.Close();
}

// What every window shows of the board, whatever reads its keys: the
// notice and the board's answer once each changes, and the table held
// until a run is picked.
TEST_F(ScoreOverlayTest, TheViewShowsEachNoticeOnceItChangesAndHoldsTheTableTillAPick) {
    kit::WindowOverlay overlay;
    overlay.Open(640, 480);
    const kit::PixelBuffer grey(640, 480, 0xFF808080u);
    kit::ScoreBoard board;
    kit::ScoreBoardView view;
    view.SetBoard(&board);
    // When nothing has changed, the very buffer passed in comes back rather than a copy, as the
    // address comparison shows.
    EXPECT_EQ(&view.WithNotices(overlay, grey), &grey) << "nothing has changed yet";
    board.notice = "New best!";
    // The view goes by the serials, so each text is set and its serial raised together.
    ++board.noticeSerial;
    const kit::PixelBuffer noticed = view.WithNotices(overlay, grey);
    EXPECT_GT(Differing(grey, noticed, kit::Rect{40, 360, 560, 48}), 500);
    const kit::Rect& answerArea = kit::WindowOverlay::kBoardAnswerArea;
    EXPECT_EQ(Differing(grey, noticed, answerArea), 0);
    board.boardAnswer = "On the board at rank 3";
    ++board.boardAnswerSerial;
    const kit::PixelBuffer both = view.WithNotices(overlay, grey);
    // Raising the answer's serial adds its panel, while the notice band stays as it was.
    EXPECT_GT(Differing(noticed, both, answerArea), 500);
    EXPECT_EQ(Differing(noticed, both, kit::Rect{0, 360, 640, 120}), 0);

    board.rows = {{"213,400 yen", "good ending", "2026-12-16 07:00:00"},
                  {"1,200 yen", "bad ending", "2026-12-16 07:05:00"}};
    // atTitle is only set on the next line, so this ask is refused; the argument is true when the
    // ask comes from the pause screen.
    EXPECT_FALSE(view.AskTable(false)) << "away from the title";
    board.atTitle = true;
    EXPECT_FALSE(view.AskTable(true)) << "in the pause screen";
    view.SetReplay(true);
    EXPECT_FALSE(view.AskTable(false)) << "in a replay";
    view.SetReplay(false);
    ASSERT_TRUE(view.AskTable(false));
    kit::PlayerControls controls({}, nullptr);
    int shown = 0;
    // HoldTable shows a picture before each look. At the first look, Down moves from the first run
    // to the second and the next Down stops there, since the board has two rows. At the second
    // look, Pick takes run 2, so two pictures were shown in all.
    const bool held = view.HoldTable(
        overlay, controls, grey, "Z", [&](const kit::PixelBuffer&) { ++shown; },
        [&] {
            EXPECT_TRUE(view.Open());
            // Down stops at the last run; the first look picks nothing yet.
            view.Press(shown == 1 ? kit::TableInput::kDown : kit::TableInput::kPick);
            view.Press(kit::TableInput::kDown);
            return true;
        });
    EXPECT_TRUE(held);
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(view.Open());
    EXPECT_EQ(board.chosen, 2);
    // Once a run is picked, HoldTable returns false until AskTable opens the table again.
    EXPECT_FALSE(view.HoldTable(
        overlay, controls, grey, "Z", [](const kit::PixelBuffer&) {}, [] { return true; }))
        << "held again without S";
    overlay.Close();
}

}  // namespace
}  // namespace kittest
