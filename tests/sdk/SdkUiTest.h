#pragma once
// The fixture of the SDK's dialog cases: SdkTest with the engine's components known to templates.
#include "engine/DrawingTypes.h"
#include "tests/sdk/SdkTest.h"

class SdkUiTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        engine::RegisterDrawingTypes();
    }
};
