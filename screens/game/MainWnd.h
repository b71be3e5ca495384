#pragma once
// The home window (window id 1). Until the home screens are built, an empty window.
#include "framework/WndBase.h"

class MainWnd : public WndBase {};
