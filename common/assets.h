#pragma once

// Handles of the pictures and sounds shared by the scenes; -1 where a load failed.
extern int imgHero[16];
extern int imgHeroAlt[4];
extern int imgPasserby[2][16];  // row 0: ordinary passers-by, row 1: rich kids
extern int imgPunch[10];
extern int imgCoin[16];
extern int imgGround, imgGround2;
extern int imgFence;
extern int imgFenceParts[6];
extern int imgPipe[6];
extern int imgGrass[9];
extern int imgEndroll;
extern int imgEnd;
extern int sndMoney[4];
extern int sndPunch;
extern int sndBump;
extern int bgmGame;
extern int bgmGoodEnd;
extern int bgmBadEnd;
extern int bgmTitle;  // loaded by the title, stopped by the opening

// Loads every shared picture and sound, in the catalogue's order.
void LoadAssets();
