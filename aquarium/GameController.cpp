#include "aquarium/GameController.h"

#include "framework/EventDefine.h"
#include "framework/Messenger.h"

void GameController::OnApplicationPause(bool paused) {
    if (paused) Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
}

void GameController::OnApplicationQuit() {
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
}
