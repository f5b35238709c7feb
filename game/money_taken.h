#pragma once

// Yen taken in the current round. Cleared when a round is set up; the
// endings read it after the game scene is gone.
extern int moneyTaken;
