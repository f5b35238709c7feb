/*
 * Binds the bad ending's story, music, picture and a scroll of 0.55 per update into one
 * EndingStyle, which the scene and its text preparation share.
 */
#include "story/s_result2.h"

#include "common/assets.h"
#include "common/tr.h"

namespace {

constexpr CrawlLine kStory[] = {
    // TRANSLATORS: the bad ending's story, drawn from x = 160 at 20 pixels.
    {520, N_("今日も修行が終わった．．．")},
    {580, N_("不甲斐ないことに私は")},
    {640, N_("警察に恐喝容疑で捕まってしまった")},
    {700, N_("奥義を習得するまで立ち止まるわけにはいかぬのに")},
    {760, N_("喪失感が私を襲った．．．")},
};

// Scrolls a little faster than the good ending, and its false never shows the praise, whatever the
// takings.
const EndingStyle kBadEnding{&bgmBadEnd, 0.55, kStory, &imgEnd, false};

}  // namespace

S_Result2::S_Result2(ISceneChanger* changer) : EndingScene(changer, kBadEnding) {}

void S_Result2::PrepareTexts() {
    EndingScene::PrepareTexts(kBadEnding);
}
