#include "story/s_result.h"

#include "app/assets.h"

namespace {

constexpr CrawlLine kStory[] = {
    {520, "今日も修行が終わった．．．"},   {580, "この世紀末の中で生き残るため"},
    {640, "立ち止まる訳にはいかない"},     {700, "待っていろ小金持ち達"},
    {760, "１００円チョップを破らぬ限り"}, {820, "貴様らに勝ちはない．．．！"},
};

const EndingStyle kGoodEnding{&bgmGoodEnd, 0.5, kStory, &imgEndroll, true};

}  // namespace

S_Result::S_Result(ISceneChanger* changer) : EndingScene(changer, kGoodEnding) {}
