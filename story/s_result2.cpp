#include "story/s_result2.h"

#include "app/assets.h"

namespace {

constexpr CrawlLine kStory[] = {
    {520, "今日も修行が終わった．．．"},
    {580, "不甲斐ないことに私は"},
    {640, "警察に恐喝容疑で捕まってしまった"},
    {700, "奥義を習得するまで立ち止まるわけにはいかぬのに"},
    {760, "喪失感が私を襲った．．．"},
};

const EndingStyle kBadEnding{&bgmBadEnd, 0.55, kStory, &imgEnd, false};

}  // namespace

S_Result2::S_Result2(ISceneChanger* changer) : EndingScene(changer, kBadEnding) {}
