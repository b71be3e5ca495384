#include "sdk/core/AdLogicManager.h"

#include "sdk/core/AdSdk.h"
#include "sdk/core/AssetDownloader.h"
#include "sdk/core/KelvaraUtils.h"
#include "sdk/gate/WatchDog.h"

namespace KelvaraSDK {

namespace {
AdLogicManager::ConsentStep& Step() {
    static AdLogicManager::ConsentStep step;
    return step;
}
}  // namespace

void AdLogicManager::SetConsentStep(ConsentStep step) {
    Step() = std::move(step);
}

void AdLogicManager::InitAds(engine::GameObject* canvas) {
    KelvaraUtils::Log("AdLogicManager InitAds");
    canvasGo = engine::Handle<engine::GameObject>(canvas);
    if (AdSdk* sdk = AdSdk::Instance()) sdk->InitWidgets(canvas);
    Config::Init();
    if (mStarted) {
        // The game rebuilt its canvas: the running mediation only moves its views.
        if (mConsentAnswered) AskGate();
        return;
    }
    mStarted = true;
    if (mConsentAnswered) return AskGate();
    engine::Handle<AdLogicManager> self(this);
    auto answered = [self](bool agreed) {
        if (AdLogicManager* manager = self.get()) manager->AnswerConsent(agreed);
    };
    if (Step()) Step()(answered);
}

void AdLogicManager::AnswerConsent(bool agreed) {
    // A second answer (a double press) starts nothing more.
    if (mConsentAnswered) return;
    mConsentAnswered = true;
    mConsent = agreed;
    // Nothing went out before the answer; now the gate and the settings may be asked.
    AssetDownloader::SetNetworkAllowed(true);
    if (mStarted) AskGate();
}

void AdLogicManager::AskGate() {
    engine::Handle<AdLogicManager> self(this);
    if (WatchDog* gate = WatchDog::Instance())
        gate->CheckDog("", [self] {
            if (AdLogicManager* manager = self.get()) manager->OnCheckDogCompleted();
        });
}

void AdLogicManager::OnCheckDogCompleted() {
    WatchDog* gate = WatchDog::Instance();
    if (!gate || gate->isDog()) return;
    if (AdSdk* sdk = AdSdk::Instance()) sdk->InitAds(canvasGo.get(), mConsent);
}

}  // namespace KelvaraSDK
