#pragma once
// The fixture of the SDK cases that fetch: a real https server on 127.0.0.1, the network
// opened as after the consent dialog, and a loop stepped on the virtual clock until something
// happened.
#include <chrono>
#include <memory>
#include <thread>

#include "engine/Engine.h"
#include "engine/WebRequest.h"
#include "platform/Hosts.h"
#include "sdk/core/AssetDownloader.h"
#include "tests/common/TestServer.h"
#include "tests/sdk/SdkTest.h"

class NetTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        server = std::make_unique<testserver::TestServer>();
        platform::Hosts::SetGateHostForTest(server->base());
        platform::Hosts::SetAssetHostForTest(server->base());
        KelvaraSDK::AssetDownloader::limits() = {};
        KelvaraSDK::AssetDownloader::limits().timeoutSeconds = 2;
        KelvaraSDK::AssetDownloader::SetNetworkAllowed(true);
    }
    void TearDown() override {
        KelvaraSDK::AssetDownloader::SetNetworkAllowed(false);
        engine::WebRequest::CancelAll();
        platform::Hosts::SetGateHostForTest("");
        platform::Hosts::SetAssetHostForTest("");
        SdkTest::TearDown();
        server.reset();
        KelvaraSDK::AssetDownloader::limits() = {};
    }
    KelvaraSDK::AssetDownloader& downloader() { return *KelvaraSDK::AssetDownloader::Instance(); }

    // Steps frames of dt on the virtual clock until done() or limitSeconds of real time.
    template <class F>
    static bool StepUntil(F done, double limitSeconds = 10, double dt = 1.0 / 60) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine::Engine::Get().StepFrame(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Steps until the queue is idle.
    bool Settle(double limitSeconds = 10) {
        return StepUntil([&] { return !downloader().isRunning() && downloader().taskList().empty(); },
                         limitSeconds);
    }

    std::unique_ptr<testserver::TestServer> server;
};
