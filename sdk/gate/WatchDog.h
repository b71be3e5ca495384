#pragma once
// The remote ad gate: asks the gate server once per run whether this install may see ads
// ("is_hit") and whether the consent dialog is to be offered ("is_teu"). Until a readable
// answer has come the install counts as blocked, and with no answer it stays blocked for the
// run. The request goes through the SDK's downloader, so it waits for the network switch
// (consent first) and its retries are spaced out.
#include <functional>
#include <string>

#include "sdk/core/Singleton.h"

namespace KelvaraSDK {

class WatchDog : public Singleton<WatchDog> {
public:
    bool isInit() const { return mIsInit; }
    bool isDog() const { return mIsDog; }
    bool isTeu() const { return mIsTeu; }

    // Calls back at once when an answer is in; otherwise queues one request (to url, or the
    // gate endpoint when url is empty) and calls back when a readable answer arrives.
    void CheckDog(const std::string& url, std::function<void()> callback);
    void ForceSetNoDog() { mIsDog = false; }

    // The gate server's address with "/watch/cat.php".
    static std::string GateEndpoint();
    // The request address: base + "?req=" + bundle id + "&t=" + the UTC time stamp.
    static std::string RequestUrl(const std::string& base);

private:
    void OnAnswer(const std::string& body, const std::function<void()>& callback);

    bool mIsInit = false;
    bool mIsDog = true;
    bool mIsTeu = false;
};

}  // namespace KelvaraSDK
