#include "game/screens/HidePanel.h"

#include "engine/core/GameObject.h"

void HidePanel::DeActive() {
    gameObject().setActive(false);
}
