/*
 * Defines the shared picture and sound handles and fills them in one fixed sequence through the
 * kit. Sheets are split into frames straight into their arrays, single pictures and sounds into
 * plain handles, and every sound goes through Sound with the same arguments. bgmTitle is defined
 * here but LoadAssets does not load it.
 */
#include "common/assets.h"

#include "kit/kit.h"

int imgHero[16];
int imgHeroAlt[4];
int imgPasserby[2][16];
int imgPunch[10];
int imgCoin[16];
int imgGround, imgGround2;
int imgFence;
int imgFenceParts[6];
int imgPipe[6];
int imgGrass[9];
int imgEndroll;
int imgEnd;
int sndMoney[4];
int sndPunch;
int sndBump;
int bgmGame;
int bgmGoodEnd;
int bgmBadEnd;
int bgmTitle;

namespace {

int Sound(const char* path) {
    return kit::LoadSound(path, 3, -1);
}

}  // namespace

void LoadAssets() {
    // In every sheet call, the first count equals the product of the next two and matches the
    // length of the destination array (16 = 4 × 4 for imgHero). A change to one must change the
    // others.
    kit::LoadImageSheet("File/Graph/character_main.png", 16, 4, 4, 64, 64, imgHero, 0);
    kit::LoadImageSheet("File/Graph/character.png", 4, 4, 1, 64, 64, imgHeroAlt, 0);
    kit::LoadImageSheet("File/Graph/wildcharacter.png", 16, 4, 4, 64, 64, imgPasserby[0], 0);
    kit::LoadImageSheet("File/Graph/GARIBO.png", 16, 4, 4, 64, 64, imgPasserby[1], 0);
    kit::LoadImageSheet("File/Graph/effect1.png", 10, 10, 1, 128, 128, imgPunch, 0);
    kit::LoadImageSheet("File/Graph/coin.png", 16, 16, 1, 32, 32, imgCoin, 0);
    imgGround = kit::LoadImage("File/Graph/vacant_land.png", 0);
    // Both ground handles come from the same file as separate loads.
    imgGround2 = kit::LoadImage("File/Graph/vacant_land.png", 0);
    imgFence = kit::LoadImage("File/Graph/fence.png", 0);
    // The fence file is loaded both as one picture and as six 32 × 192 slices.
    kit::LoadImageSheet("File/Graph/fence.png", 6, 6, 1, 32, 192, imgFenceParts, 0);
    kit::LoadImageSheet("File/Graph/clay pipe.png", 6, 6, 1, 32, 32, imgPipe, 0);
    kit::LoadImageSheet("File/Graph/Green feild.png", 9, 9, 1, 90, 90, imgGrass, 0);
    sndMoney[0] = Sound("File/Sound/money1.mp3");
    sndMoney[1] = Sound("File/Sound/money2.mp3");
    sndMoney[2] = Sound("File/Sound/money3.mp3");
    sndMoney[3] = Sound("File/Sound/money4.mp3");
    sndPunch = Sound("File/Sound/attack.mp3");
    bgmGame = Sound("File/Sound/BGM/RezededeTheme.mp3");
    sndBump = Sound("File/Sound/attack2.mp3");
    imgEndroll = kit::LoadImage("File/Graph/Endroll-1.png", 0);
    bgmGoodEnd = Sound("File/Sound/BGM/RezededeEnding.mp3");
    imgEnd = kit::LoadImage("File/Graph/end.png", 0);
    bgmBadEnd = Sound("File/Sound/BGM/RezededeBAD.mp3");
}
