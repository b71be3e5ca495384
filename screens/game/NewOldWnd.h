#pragma once
// The greeting window (window id 28): keeps its continuation and runs it when it hides.
#include "framework/WndBase.h"

class NewOldWnd : public WndBase {
protected:
    void OnShow(const std::vector<Action>& wndParams) override;
    void OnAfterHide() override;

private:
    Action mComplete;
};
