#pragma once
// The top bar (window id 18). Until the home screens are built, an empty window.
#include "framework/WndBase.h"

class TopInfoWnd : public WndBase {
public:
    bool IsMainWnd = true;
};
