/*
 * Defines the one shared yen counter that the header declares extern.
 */
#include "game/money_taken.h"

// Static storage makes this zero before any round first clears it.
int moneyTaken;
