#include "story/s_start.h"

#include "common/assets.h"
#include "common/key_hold.h"
#include "kit/kit.h"

namespace {

// The title's pictures from its previous entry. Each entry loads its assets
// afresh and then releases the previous entry's, so that coming back to the
// title again and again holds no more handles than the first time. Loading
// first lets the kit reuse the music it still holds: decoding it again would
// stall the frame that comes back to the title.
int previousLogo = 0;
int previousCharaBack = 0;

}  // namespace

void S_Start::ForgetEarlierEntries() {
    previousLogo = 0;
    previousCharaBack = 0;
    bgmTitle = 0;
}

void S_Start::Initialize() {
    kit::SetFontSize(64);
    const int previousMusic = bgmTitle;

    bgmTitle = kit::LoadSound("File/Sound/BGM/RezededeTitle.mp3", 3, -1);
    imgLogo = kit::LoadImage("File/Graph/rogo.png", 0);
    imgCharaBack = kit::LoadImage("File/Graph/chara_back.png", 0);
    kit::DeleteSound(previousMusic);
    kit::DeleteImage(previousLogo);
    kit::DeleteImage(previousCharaBack);
    previousLogo = imgLogo;
    previousCharaBack = imgCharaBack;

    kit::PlaySound(bgmTitle, kit::kPlayLoop, 1);
}

void S_Start::Update() {
    if (keyHold[key::Z] == 1) {
        sceneChanger->ChangeScene(SceneId::Opening);
    }
}

void S_Start::Draw() {
    kit::DrawImageCentered(320, 160, 4.0, 0.0, imgLogo, 1, 0);
    kit::DrawImageCentered(490, 380, 0.75, 0.0, imgCharaBack, 1, 0);
}
