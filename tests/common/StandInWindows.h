#pragma once
// Windows of empty classes under a new canvas, each found by its id, and the window manager
// started on them: for tests of what drives the windows rather than of the windows.
#include <typeinfo>

#include "engine/GameObject.h"
#include "framework/UIManager.h"
#include "framework/WndBase.h"

struct StandInWindows {
    engine::GameObject* canvas = nullptr;
    UIManager* ui = nullptr;

    // A new canvas and a window registry with nothing in it.
    void Begin() {
        UIManager::ClearRegistry();
        canvas = engine::GameObject::Create("UICanvas");
    }
    // An inactive window of class T under the canvas, found by id.
    template <class T>
    T* Place(eUi id) {
        engine::GameObject* go = engine::GameObject::Create(typeid(T).name(), canvas);
        go->SetActive(false);
        UIManager::RegisterWndClass<T>(id);
        return go->AddComponent<T>();
    }
    // The window manager on the canvas; false when it would not start.
    bool Start() {
        ui = UIManager::Instance();
        return ui->Init(canvas);
    }
    void End() { UIManager::ClearRegistry(); }
    bool Shown(eUi id) const { return ui->SetWnd(id) != nullptr; }
};
