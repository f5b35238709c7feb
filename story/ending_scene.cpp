#include "story/ending_scene.h"

#include "app/key_hold.h"
#include "game/money_taken.h"
#include "kit/kit.h"

namespace {

constexpr int kZAcceptedAfter = 300;  // updates during which Z is ignored
constexpr int kPraisedAbove = 250000;

constexpr CrawlLine kCredits[] = {
    {1410, "プランナー　ヌラリン"},
    {1470, "プロジェクトマネージャー　ヌラリン"},
    {1530, "シナリオライター　ヌラリン"},
    {1590, "技術アドバイザー　ヌラリン"},
    {1650, "主任プログラマー　ガジェタ"},
    {1710, "AIプログラマー　ソヨリ"},
    {1770, "キャラクタードット　チグサン"},
    {1830, "キャラクターデザイン　チグサン"},
    {1890, "背景ドット　ドルミカ"},
    {1950, "エンディング絵　ドルミカ"},
    {2010, "タイトルロゴ　ドルミカ"},
    {2070, "タイトルBGM　ZQX"},
    {2130, "ゲームメインBGM　ZORVE"},
    {2190, "グッドエンディングBGM ZORVE"},
    {2250, "バッドエンディングBGM ZQX"},
    {2310, "And You!!"},
    {2370, "プレイして頂き、ありがとうございました"},
    {2430, "Zボタンでタイトルに戻れます"},
};

}  // namespace

void EndingScene::Initialize() {
    kit::SetFontSize(20);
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
    kit::DrawTextFormat(320, CrawlY(1240, scrollY), white, "今回巻き上げた金:%d円", moneyTaken);
    kit::DrawText(250, CrawlY(1330, scrollY), "スタッフ", white, 0);
    if (style.praisesBigTakings && moneyTaken > kPraisedAbove) {
        kit::DrawText(440, CrawlY(1280, scrollY), "ワザマエ！", white, 0);
    }
    DrawCrawl(kCredits, 160, scrollY, white);
}
