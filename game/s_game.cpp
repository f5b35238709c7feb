// Placeholder until the round of play is built: an empty scene.
#include "game/s_game.h"

S_Game::S_Game(ISceneChanger* changer) : BaseScene(changer) {}
void S_Game::Initialize() {}
void S_Game::Finalize() {}
void S_Game::Update() {}
void S_Game::Draw() {}
