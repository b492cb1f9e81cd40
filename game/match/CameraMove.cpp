#include "game/match/CameraMove.h"
