/*
 * Exercises the notices that announce pause and quit, and the device information an application
 * reports. A listener is added to an Event and stays registered while the returned ListenerToken
 * lives, so the tests keep their tokens in locals. A raised pause reaches both such listeners and
 * the components in the scene. The application's state is static and shared between tests, which
 * is why the fixture puts it back after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Notes each pause value in a vector owned by the test. The pointer must be set before a pause is
// raised, as the handler uses it unchecked.
class PauseProbe : public Component {
public:
    std::vector<bool>* heard = nullptr;

protected:
    void OnApplicationPause(bool paused) override { heard->push_back(paused); }
};

class ApplicationTest : public ::testing::Test {
protected:
    void TearDown() override {
        // RaiseQuit leaves isQuitting true, and later tests must not start in that state.
        Application::ResetStateForTest();
        Application::ResetDevice();
        Scene::Current().Clear();
    }
};

TEST_F(ApplicationTest, ListenersRunInOrderAndARemovedOneNeverRuns) {
    Event<> notice;
    std::string order;
    // Added first but run last: this order value sorts behind the default, and listeners of equal
    // order run as they were added.
    auto late = notice.Add([&] { order += "late "; }, Application::kFlushOrder);
    auto first = notice.Add([&] { order += "first "; });
    // Declared ahead of its listener so that the lambda below can capture it. Resetting it during
    // the raise must skip a listener whose turn has not come yet.
    ListenerToken removedWhileRaising;
    auto second = notice.Add([&] {
        order += "second ";
        removedWhileRaising.Reset();
    });
    removedWhileRaising = notice.Add([&] { order += "never "; });
    {
        // The token dies at the closing brace and takes the listener with it.
        auto gone = notice.Add([&] { order += "gone "; });
    }
    notice.Raise();
    EXPECT_EQ(order, "first second late ");
    // Five were added and two removed.
    EXPECT_EQ(notice.listenerCount(), 3u);
}

TEST_F(ApplicationTest, PauseReachesComponentsAndQuitNoticesRunOnce) {
    std::vector<bool> heard;
    GameObject::Create("Probe")->AddComponent<PauseProbe>()->heard = &heard;
    std::vector<bool> listened;
    auto pause = Application::pauseNotice().Add([&](bool p) { listened.push_back(p); });
    Application::RaisePause(true);
    Application::RaisePause(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(listened, heard);

    std::string order;
    auto quit = Application::quitNotice().Add([&] { order += "quit "; });
    auto quitting = Application::quittingNotice().Add([&] { order += "quitting "; });
    Application::RaiseQuit();
    // The second call must add nothing to the order.
    Application::RaiseQuit();
    EXPECT_EQ(order, "quitting quit ");
    EXPECT_TRUE(Application::isQuitting());
}

TEST_F(ApplicationTest, DeviceInformationComesFromTheSystemAndTheBackend) {
    const DeviceInfo& device = Application::Device();
    EXPECT_GE(device.processorCount, 1);
    EXPECT_GT(device.systemMemoryMB, 0);
    Application::SetGraphicsDevice(0x8086, 1536);
    // 0x8086 in decimal: 32768 + 128 + 6.
    EXPECT_EQ(Application::Device().graphicsVendorId, 32902);
    EXPECT_EQ(Application::Device().graphicsMemoryMB, 1536);
    EXPECT_GT(Application::ProcessMemoryBytes(), 0);
}

}  // namespace
