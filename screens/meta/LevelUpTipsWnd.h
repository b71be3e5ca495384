#pragma once
// The level-up tips window (window id 24). Until the reward screens are built, an empty window.
#include "framework/WndBase.h"

class LevelUpTipsWnd : public WndBase {};
