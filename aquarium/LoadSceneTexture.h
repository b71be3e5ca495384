#pragma once
// The tank loader. Until the tank pictures and their transitions are built, the least the
// start needs: its start-up step fills the current tank with the player's fish and decorations.
#include "engine/Task.h"
#include "framework/Singleton.h"

class LoadSceneTexture : public Singleton<LoadSceneTexture> {
public:
    // Start-up step 6: the current tank's contents (GameController::CreateFishInScene).
    engine::Task<bool> Init() override;
};
