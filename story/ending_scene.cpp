#include "story/ending_scene.h"

#include <iterator>

#include "common/key_hold.h"
#include "common/tr.h"
#include "game/money_taken.h"
#include "kit/kit.h"

namespace {

constexpr int kZAcceptedAfter = 300;  // updates during which Z is ignored
constexpr int kPraisedAbove = 250000;
constexpr int kFontSize = 20;

// TRANSLATORS: the money taken in the round, from x = 320 at 20 pixels.
// Write %'d for the number to group its digits with commas (200,000).
constexpr const char* kMoneyText = N_("今回巻き上げた金:%d円");
constexpr const char* kStaffText = N_("スタッフ");
// TRANSLATORS: praise for more than 250000 yen, from x = 440.
constexpr const char* kPraiseText = N_("ワザマエ！");

constexpr CrawlLine kCredits[] = {
    // TRANSLATORS: the staff credits, role then name, drawn from x = 160 at
    // 20 pixels. Names in katakana are read out in your script.
    {1410, N_("プランナー　ヌラリン")},
    {1470, N_("プロジェクトマネージャー　ヌラリン")},
    {1530, N_("シナリオライター　ヌラリン")},
    {1590, N_("技術アドバイザー　ヌラリン")},
    {1650, N_("主任プログラマー　ガジェタ")},
    {1710, N_("AIプログラマー　ソヨリ")},
    {1770, N_("キャラクタードット　チグサン")},
    {1830, N_("キャラクターデザイン　チグサン")},
    {1890, N_("背景ドット　ドルミカ")},
    {1950, N_("エンディング絵　ドルミカ")},
    {2010, N_("タイトルロゴ　ドルミカ")},
    {2070, N_("タイトルBGM　ZQX")},
    {2130, N_("ゲームメインBGM　ZORVE")},
    {2190, N_("グッドエンディングBGM ZORVE")},
    {2250, N_("バッドエンディングBGM ZQX")},
    {2310, N_("And You!!")},
    {2370, N_("プレイして頂き、ありがとうございました")},
    {2430, N_("Zボタンでタイトルに戻れます")},
};

}  // namespace

void EndingScene::PrepareTexts(const EndingStyle& style) {
    PrepareCrawl(style.story, kFontSize);
    kit::PrepareText(kFontSize, Tr(kMoneyText));
    kit::PrepareText(kFontSize, "0123456789-,");
    kit::PrepareText(kFontSize, Tr(kStaffText));
    kit::PrepareText(kFontSize, Tr(kPraiseText));
    PrepareCrawl(kCredits, kFontSize);
}

kit::ZRole EndingScene::WhatZDoes() const {
    const bool accepted = frameCount > kZAcceptedAfter;
    return accepted && CrawlLineGone(kCredits[std::size(kCredits) - 1], scrollY, kFontSize)
               ? kit::ZRole::kGoOnUnprompted
               : kit::ZRole::kGoOn;
}

void EndingScene::Initialize() {
    kit::SetFontSize(kFontSize);
    scrollY = 0.0;
    kit::PlaySound(*style.music, kit::kPlayLoop, 1);
    frameCount = 0;
}

void EndingScene::Update() {
    scrollY += style.scrollStep;
    frameCount += 1;
    if (keyHold[key::Z] == 1 && frameCount > kZAcceptedAfter) {
        kit::StopSound(*style.music);
        sceneChanger->ChangeScene(SceneId::Start);
    }
}

void EndingScene::Draw() {
    const unsigned white = kit::MakeColor(255, 255, 255);
    DrawCrawl(style.story, 160, scrollY, white);
    kit::DrawImageCentered(320, CrawlY(1100, scrollY), 1.0, 0.0, *style.picture, 0, 0);
    // The take and the praise under it lie over the coins of the ending's
    // picture: they ask for the dark outline of the HUD's setting.
    const unsigned edge = kit::MakeColor(0, 0, 0);
    kit::DrawTextFormatEdged(320, CrawlY(1240, scrollY), white, edge, Tr(kMoneyText), moneyTaken);
    kit::DrawText(250, CrawlY(1330, scrollY), Tr(kStaffText), white, 0);
    if (style.praisesBigTakings && moneyTaken > kPraisedAbove) {
        kit::DrawText(440, CrawlY(1280, scrollY), Tr(kPraiseText), white, edge);
    }
    DrawCrawl(kCredits, 160, scrollY, white);
}
