#pragma once
// The SDK's entry object: the game starts the SDK here with its canvas. The start-up asks the
// player's consent first, then the remote ad gate, and starts the mediation only when the gate
// lets this install through; nothing reaches the network before the consent answer.
#include <functional>

#include "engine/GameObject.h"
#include "sdk/core/Singleton.h"

namespace KelvaraSDK {

class AdLogicManager : public Singleton<AdLogicManager> {
public:
    // Asks the player (or reads the kept answer) and calls answered once with it: true when
    // the player agreed to personalised ads. The game installs the consent dialog here;
    // without one the start-up waits for AnswerConsent.
    using ConsentStep = std::function<void(std::function<void(bool agreed)> answered)>;
    static void SetConsentStep(ConsentStep step);

    // Reads the build configuration, asks consent, then the gate, then starts the facade.
    void InitAds(engine::GameObject* canvas);
    // The player's answer; the first one starts the rest of the start-up, later ones nothing.
    void AnswerConsent(bool agreed);
    // Whether the start-up has its consent answer yet.
    bool ConsentAnswered() const { return mConsentAnswered; }

    engine::Handle<engine::GameObject> canvasGo;

private:
    void AskGate();
    void OnCheckDogCompleted();

    bool mStarted = false;
    bool mConsentAnswered = false;
    bool mConsent = false;
};

}  // namespace KelvaraSDK
