// The title, the opening and the endings, scene by scene on the recording kit.
#include "common/assets.h"
#include "game/money_taken.h"
#include "recording_fixture.h"
#include "story/crawl.h"
#include "story/s_opening.h"
#include "story/s_result.h"
#include "story/s_result2.h"
#include "story/s_start.h"

namespace {

using StoryTest = RecordingTest;

// One update with Z either just gone down or up.
template <typename Scene>
void Step(Scene& scene, bool zDown) {
    // keyHold counts the updates a key has been down, so 1 is a fresh press and 0 a release; Step
    // never leaves Z held from before.
    keyHold[key::Z] = zDown ? 1 : 0;
    scene.Update();
}

TEST_F(StoryTest, TheTitleAsksForTheOpeningOnlyWhenZGoesDown) {
    FakeChanger changer;
    S_Start title(&changer);
    title.Initialize();
    // Counts 0, 2 and 37 are all ignored: only 1 is a new press.
    for (const int hold : {0, 2, 37}) {  // up, or still held from before
        keyHold[key::Z] = hold;
        title.Update();
    }
    keyHold[key::Up] = 1;
    title.Update();
    EXPECT_TRUE(changer.requests.empty());
    Step(title, true);
    EXPECT_EQ(changer.requests, (std::vector<SceneId>{SceneId::Opening}));
    EXPECT_TRUE(Calls("StopSound").empty());  // the music plays on into the opening
}

TEST_F(StoryTest, TheOpeningStartsTheGameAndStopsTheTitleMusic) {
    // A handle of its own, so the log shows the opening stopping that very sound.
    bgmTitle = 42;
    FakeChanger changer;
    S_Opening opening(&changer);
    opening.Initialize();
    // The same 28 pixels serve below as the distance from a crawl line's top to its bottom.
    EXPECT_EQ(kit.FontSize(), 28);
    Step(opening, false);
    keyHold[key::Z] = 2;
    opening.Update();
    EXPECT_TRUE(changer.requests.empty());
    Step(opening, true);
    EXPECT_EQ(changer.requests, (std::vector<SceneId>{SceneId::Game}));
    EXPECT_TRUE(Logged("StopSound(42)"));
}

TEST_F(StoryTest, TheOpeningCrawlStartsInTheLowerHalfInLightBlue) {
    FakeChanger changer;
    S_Opening opening(&changer);
    opening.Initialize();
    Step(opening, false);
    kit.ClearLog();
    opening.Draw();
    const auto texts = Calls("DrawText");
    // After one update ScrollY lies between -300 and -299, so the lines at offsets 0, 240 and 450
    // land at 299, 539 and 749: the lower half of the screen and below it.
    ASSERT_EQ(texts.size(), 7u);
    // The log holds colours as the numbers kit::MakeColor returns.
    const std::string blue = std::to_string(kit::MakeColor(125, 125, 255));
    EXPECT_EQ(texts[0], "DrawText(0,299,時は世紀末．．．," + blue + ",0)");
    EXPECT_EQ(texts[4],
              "DrawText(0,539,カツアゲ真剣奥義　１００円チョップを極めるため," + blue + ",0)");
    EXPECT_EQ(texts[6], "DrawText(0,749,※Zボタンを押すと始まります," + blue + ",0)");
}

// CrawlY is offset minus scrollY truncated toward zero: 520 - 0.5 = 519.5 gives 519, and 0 - 1.5 =
// -1.5 gives -1, not -2.
TEST(Crawl, PositionsTruncateTowardZero) {
    struct Case {
        int offset;
        double scrollY;
        int y;
    };
    const Case cases[] = {
        {0, -299.7, 299}, {520, 0.5, 519}, {0, 0.5, 0}, {0, 0.999, 0}, {0, 1.5, -1}, {60, 60.7, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CrawlY(c.offset, c.scrollY), c.y) << c.offset << " - " << c.scrollY;
    }
}

template <typename Ending>
class EndingTest : public RecordingTest {};
using Endings = ::testing::Types<S_Result, S_Result2>;
TYPED_TEST_SUITE(EndingTest, Endings);

TYPED_TEST(EndingTest, IgnoresZForTheFirst300UpdatesThenReturnsToTheTitle) {
    bgmGoodEnd = 7;
    bgmBadEnd = 8;
    FakeChanger changer;
    TypeParam ending(&changer);
    ending.Initialize();
    for (int update = 1; update <= 300; ++update) {
        // Z goes down on every even update, so 150 fresh presses fall inside the window.
        Step(ending, update % 2 == 0);  // pressed again and again
    }
    EXPECT_TRUE(changer.requests.empty());
    EXPECT_TRUE(this->Calls("StopSound").empty());
    keyHold[key::Z] = 2;  // held across update 300: not a new press
    ending.Update();
    EXPECT_TRUE(changer.requests.empty());
    Step(ending, true);
    // Three hundred loop updates, one with Z held, then the press that ends the scene; only that
    // press requests Start and stops the music.
    EXPECT_EQ(ending.FrameCount(), 302);
    EXPECT_EQ(changer.requests, (std::vector<SceneId>{SceneId::Start}));
    EXPECT_EQ(this->Calls("StopSound").size(), 1u);
}

TEST_F(StoryTest, EndingsPlayTheirOwnMusicAndScrollAtTheirOwnSpeed) {
    bgmGoodEnd = 7;
    bgmBadEnd = 8;
    FakeChanger changer;
    S_Result good(&changer);
    S_Result2 bad(&changer);
    good.Initialize();
    bad.Initialize();
    EXPECT_EQ(Calls("PlaySound"),
              (std::vector<std::string>{"PlaySound(7,3,1)", "PlaySound(8,3,1)"}));
    for (int i = 0; i < 10; ++i) {
        Step(good, false);
        Step(bad, false);
    }
    // The good ending scrolls 0.5 per update and the bad one 0.55.
    EXPECT_NEAR(good.ScrollY(), 5.0, 1e-9);
    EXPECT_NEAR(bad.ScrollY(), 5.5, 1e-9);
}

// The threshold is strict, and the bad ending never praises, not even at 999900.
TEST_F(StoryTest, PraiseAppearsAbove250000YenInTheGoodEndingOnly) {
    struct Case {
        bool good;
        int money;
        bool praised;
    };
    const Case cases[] = {
        {true, 250000, false},
        {true, 250001, true},
        {false, 250001, false},
        {false, 999900, false},
    };
    FakeChanger changer;
    for (const Case& c : cases) {
        // moneyTaken is a global, set before each ending is built; the log is cleared so only that
        // ending's texts are searched.
        moneyTaken = c.money;
        kit.ClearLog();
        if (c.good) {
            S_Result ending(&changer);
            ending.Initialize();
            ending.Draw();
        } else {
            S_Result2 ending(&changer);
            ending.Initialize();
            ending.Draw();
        }
        bool praised = false;
        for (const std::string& call : Calls("DrawText")) {
            praised = praised || call.find("ワザマエ！") != std::string::npos;
        }
        EXPECT_EQ(praised, c.praised) << c.good << " " << c.money;
    }
}

TEST_F(StoryTest, TheEndingCrawlPlacesEveryItemByItsOffset) {
    moneyTaken = 12300;
    imgEndroll = 9;
    FakeChanger changer;
    S_Result ending(&changer);
    ending.Initialize();
    Step(ending, false);  // scrollY 0.5
    kit.ClearLog();
    ending.Draw();
    const std::string white = std::to_string(kit::MakeColor(255, 255, 255));
    // One update leaves ScrollY at 0.5, so each item at offset k lands at k - 1: the first line at
    // 520 shows at 519, the image centred at 1100 at 1099, the last line at 2430 at 2429.
    EXPECT_TRUE(Logged("DrawText(160,519,今日も修行が終わった．．．," + white + ",0)"));
    EXPECT_TRUE(Logged("DrawImageCentered(320,1099,1,0,9,0,0)"));
    EXPECT_TRUE(Logged("DrawText(320,1239,今回巻き上げた金:12300円," + white + ",0)"));
    EXPECT_TRUE(Logged("DrawText(250,1329,スタッフ," + white + ",0)"));
    EXPECT_TRUE(Logged("DrawText(160,2189,グッドエンディングBGM ZORVE," + white + ",0)"));
    EXPECT_TRUE(Logged("DrawText(160,2429,Zボタンでタイトルに戻れます," + white + ",0)"));
    EXPECT_EQ(Calls("DrawText").size(), 6u + 1u + 1u + 18u);
}

// What Z does, as the window hears it after each update: the title never
// says how to go on; the opening and the endings say it in a line of their
// crawl, and only once that line has risen off the screen does nothing.
template <typename Scene>
int UpdatesUntilUnprompted(Scene& scene, int limit) {
    // Checks before each update, so 0 means unprompted from the start; -1 means limit updates
    // never got there.
    for (int n = 0; n < limit; ++n) {
        if (scene.WhatZDoes() == kit::ZRole::kGoOnUnprompted) {
            return n;
        }
        Step(scene, false);
    }
    return -1;
}

TEST_F(StoryTest, ZGoesOnUnpromptedOnlyWhereNothingOnTheScreenSaysSo) {
    FakeChanger changer;
    S_Start title(&changer);
    title.Initialize();
    EXPECT_EQ(title.WhatZDoes(), kit::ZRole::kGoOnUnprompted);

    S_Opening opening(&changer);
    opening.Initialize();
    EXPECT_EQ(opening.WhatZDoes(), kit::ZRole::kGoOn);
    // At 0.3 per update ScrollY climbs from about -300 to about 478, where the last line, at
    // offset 450 and 28 pixels tall, is gone: some 2590 updates, 43 seconds at 60 a second.
    const int opened = UpdatesUntilUnprompted(opening, 10000);
    EXPECT_GT(opened, 40 * 60);  // its last line is on screen from about 15 s to 43 s
    EXPECT_LT(opened, 45 * 60);
    // The line's bottom is at or above the top edge now and was below it one update, 0.3 of
    // scroll, earlier, so Z's role changed on the very update the line left.
    EXPECT_LE(CrawlY(450, opening.ScrollY()) + 28, 0);
    EXPECT_GT(CrawlY(450, opening.ScrollY() - 0.3) + 28, 0);

    S_Result good(&changer);
    S_Result2 bad(&changer);
    for (EndingScene* ending :
         {static_cast<EndingScene*>(&good), static_cast<EndingScene*>(&bad)}) {
        ending->Initialize();
        EXPECT_EQ(ending->WhatZDoes(), kit::ZRole::kGoOn);
        const int until = UpdatesUntilUnprompted(*ending, 10000);
        EXPECT_GT(until, 300);
        // The credits' last line ("Z returns to the title") has just gone.
        EXPECT_LE(CrawlY(2430, ending->ScrollY()) + 20, 0);
        // The line at 2430, 20 pixels tall, is gone at ScrollY 2450: 4900 updates at 0.5, about 82
        // s, for the good ending, and about 4455 at 0.55, about 74 s, for the bad one.
        EXPECT_GT(until, 70 * 60);
        EXPECT_LT(until, 85 * 60);
    }
}

}  // namespace
