#include "game/fighters/Arrow.h"
