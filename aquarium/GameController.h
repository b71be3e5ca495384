#pragma once
// The aquarium scene's hub. Until the aquarium is built, the least the card game needs:
// the start-up step answers true, and sending the app away saves the running deal.
#include "engine/Task.h"
#include "framework/Singleton.h"

class GameController : public Singleton<GameController> {
public:
    engine::Task<bool> Init() override { co_return true; }

protected:
    // A paused app broadcasts "pause_game", on which the table saves itself.
    void OnApplicationPause(bool paused) override;
    // A desktop window closes without pausing first; the deal is saved all the same.
    void OnApplicationQuit() override;
};
