#pragma once

#include "game/s_game.h"

// The busiest frame a round can have: 30 passers-by and 500 coins in and
// around the view, the warning showing, the hero charging and punching. The
// state is saved so that every timed frame starts from the same place.
class BusyRound {
  public:
    // Where the crowd stands: all around the hero in the view, or spread
    // over the whole field as a long round leaves it.
    enum class Crowd { InView, AllOverTheField };
    BusyRound(S_Game& game, Crowd crowd);
    // Puts the round back to the saved state.
    void Restore();

  private:
    S_Game& game;
    Passerby passersby[S_Game::kPasserbyCount];
    Coin coins[S_Game::kCoinCount];
};
