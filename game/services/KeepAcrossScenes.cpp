/*
 * Relies on GameTool::IsFirstIntoGame, which FirstIn clears just before it loads the game scene.
 */
#include "game/services/KeepAcrossScenes.h"

#include "engine/core/GameObject.h"
#include "game/data/GameTool.h"

void KeepAcrossScenes::awake() {
    if (GameTool::IsFirstIntoGame) eng::GameObject::dontDestroyOnLoad(&gameObject());
}
