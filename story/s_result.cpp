/*
 * Binds the good ending's story, music, picture and a scroll of 0.5 per update into one
 * EndingStyle, which the scene and its text preparation share.
 */
#include "story/s_result.h"

#include "common/assets.h"
#include "common/tr.h"

namespace {

constexpr CrawlLine kStory[] = {
    // TRANSLATORS: the good ending's story, drawn from x = 160 at 20 pixels.
    {520, N_("今日も修行が終わった．．．")},   {580, N_("この世紀末の中で生き残るため")},
    {640, N_("立ち止まる訳にはいかない")},     {700, N_("待っていろ小金持ち達")},
    {760, N_("１００円チョップを破らぬ限り")}, {820, N_("貴様らに勝ちはない．．．！")},
};

// Has static storage: EndingScene keeps only a reference to its style, so this must outlive every
// scene built from it.
const EndingStyle kGoodEnding{&bgmGoodEnd, 0.5, kStory, &imgEndroll, true};

}  // namespace

S_Result::S_Result(ISceneChanger* changer) : EndingScene(changer, kGoodEnding) {}

void S_Result::PrepareTexts() {
    EndingScene::PrepareTexts(kGoodEnding);
}
