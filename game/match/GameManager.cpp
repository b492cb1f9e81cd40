#include "game/match/GameManager.h"
