#include "story/s_opening.h"

#include <iterator>

#include "common/assets.h"
#include "common/key_hold.h"
#include "common/tr.h"
#include "kit/kit.h"
#include "story/crawl.h"

namespace {

constexpr CrawlLine kLines[] = {
    // TRANSLATORS: the opening story, seven lines rising up the screen, each
    // drawn from the left edge at 28 pixels and no wider than the screen
    // (640 pixels). The last one tells how to start the round.
    {0, N_("時は世紀末．．．")},
    {60, N_("強者が弱者から奪う時代に一人の男が居た")},
    {120, N_("彼の名は寅丸ゴンゾウ")},
    {180, N_("一子相伝のカツアゲ真拳の百代目伝承者である彼は")},
    {240, N_("カツアゲ真剣奥義　１００円チョップを極めるため")},
    {300, N_("今日も修行に明け暮れるのであった")},
    {450, N_("※Zボタンを押すと始まります")},
};

constexpr int kFontSize = 28;

}  // namespace

void S_Opening::PrepareTexts() {
    PrepareCrawl(kLines, kFontSize);
}

kit::ZRole S_Opening::WhatZDoes() const {
    return CrawlLineGone(kLines[std::size(kLines) - 1], scrollY, kFontSize)
               ? kit::ZRole::kGoOnUnprompted
               : kit::ZRole::kGoOn;
}

void S_Opening::Initialize() {
    kit::SetFontSize(kFontSize);
    scrollY = -300.0;
}

void S_Opening::Update() {
    scrollY += 0.3;
    if (keyHold[key::Z] == 1) {
        sceneChanger->ChangeScene(SceneId::Game);
        kit::StopSound(bgmTitle);
    }
}

void S_Opening::Draw() {
    DrawCrawl(kLines, 0, scrollY, kit::MakeColor(125, 125, 255));
}
