#include "aquarium/LoadSceneTexture.h"

#include "aquarium/GameController.h"

engine::Task<bool> LoadSceneTexture::Init() {
    if (auto* gc = GameController::Peek()) co_await gc->CreateFishInScene();
    co_return true;
}
