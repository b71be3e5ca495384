#pragma once
// The developer test panel. Until the developer tools are built, its boot step answers true.
#include "framework/Singleton.h"

class TestToolManager : public Singleton<TestToolManager> {
public:
    engine::Task<bool> Init() override { co_return true; }
    void show() {}
};
