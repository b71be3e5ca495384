#pragma once
// The shop screens' fixture: the whole game booted headless over a player record the case
// writes, with presses through the pointer at the middle of a window's parts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Composition.h"
#include "aquarium/FishBase.h"
#include "data/ClientManager.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/sdl/SdlBackend.h"
#include "framework/GameSaveData.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "solitaire/TableServices.h"
#include "tests/common/GameBoot.h"
#include "tests/common/GameTest.h"
#include "tests/common/ShotSupport.h"
#include "tests/framework/FrameworkTest.h"

class ShopTest : public GameTest {
protected:
    // A player past the guide, with coins, at the given guide step and records.
    static void Player(const std::string& userJson, const std::string& fishJson = "",
                       const std::string& decorationJson = "") {
        engine::PlayerPrefs::SetString(SaveDataDefine::UserData, userJson);
        if (!fishJson.empty()) engine::PlayerPrefs::SetString(SaveDataDefine::FishData, fishJson);
        if (!decorationJson.empty())
            engine::PlayerPrefs::SetString(SaveDataDefine::ArchitectureData, decorationJson);
        engine::PlayerPrefs::Save();
    }

    static void Boot() { testboot::Boot(); }
    // The process dies and starts again over what was saved.
    static void KillAndRestart() {
        engine::PlayerPrefs::SimulateKill();
        engine::Tweens::Reset();
        SolitaireReefholm::TableSeam::Uninstall();
        Fresh();
        Boot();
    }

    static UIManager& Ui() { return *UIManager::Instance(); }
    static ClientManager& Client() { return *ClientManager::Instance(); }
    template <class T>
    static T* Wnd(eUi ui) {
        return Ui().GetWnd<T>(ui);
    }
    static bool Shown(eUi ui) { return Ui().SetWnd(ui) != nullptr; }
    static void Open(eUi ui, const std::vector<std::any>& params = {}) {
        if (params.empty())
            Ui().ShowWnd(ui);
        else
            Ui().ShowWnd(ui, params);
        Frames(1);
    }

    // The middle of an object's rectangle on the canvas.
    static engine::Vec2 Middle(engine::GameObject* go) {
        engine::Vec3 c[4];
        go->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    // Presses the part at path under root through the pointer, times times in one frame.
    static void Press(engine::GameObject* root, const std::string& path, int times = 1) {
        ASSERT_NE(root, nullptr);
        engine::GameObject* go = path.empty() ? root : root->FindChild(path);
        ASSERT_NE(go, nullptr) << "no part " << path;
        ASSERT_TRUE(go->activeInHierarchy()) << path << " is not shown";
        for (int i = 0; i < times; ++i) engine::Input::ClickAtCanvas(Middle(go));
        Frames(1);
    }
    static void Press(eUi ui, const std::string& path, int times = 1) {
        WndBase* wnd = Ui().SetWnd(ui);
        ASSERT_NE(wnd, nullptr) << "window " << ui << " is not shown";
        Press(wnd->gameObject(), path, times);
    }
    static int LiveFish() { return static_cast<int>(FishBase::fishDict.size()); }
    static int FishIn(int tank) {
        int n = 0;
        for (const auto& [uid, f] : Client().FishDataDict()) n += f.sceneID == tank;
        return n;
    }
};

// The shop's pictures, once its rows, tiles and models are in place; each names the window
// parts that must be on it.
class ShopShots : public Shots<ShopTest> {
protected:
    void Shot(const std::string& name, eUi ui = eUi_empty, std::vector<std::string> parts = {}) {
        Frames(90);
        Shots<ShopTest>::Shot(name);
        if (parts.empty()) return;
        WndBase* wnd = Ui().SetWnd(ui);
        ExpectOnPicture(wnd ? wnd->gameObject() : nullptr, parts, name);
    }
};
