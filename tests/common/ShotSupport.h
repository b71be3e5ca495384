#pragma once
// Pictures drawn offscreen as a player would see them, at the parameter's size: Shots<Fixture>
// adds that to a screen test's fixture. Every case draws and checks what must be on its
// pictures (OnPicture); the files are written only when TIDEMOOR_SHOTS names a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/sdl/SdlBackend.h"

struct ShotSize {
    int w, h;
};

template <class Fixture>
class Shots : public Fixture, public ::testing::WithParamInterface<ShotSize> {
protected:
    void SetUp() override {
        if (const char* folder = std::getenv("TIDEMOOR_SHOTS"); folder && *folder) {
            mFolder = folder;
            std::filesystem::create_directories(mFolder);
        }
        Fixture::SetUp();
        engine::EngineConfig config;
        config.windowWidth = this->GetParam().w;
        config.windowHeight = this->GetParam().h;
        config.screenshotPath = "unused.png";  // keeps every frame for the pictures
        auto backend = std::make_unique<engine::SdlBackend>(engine::SdlBackend::Mode::Surface);
        mBackend = backend.get();
        ASSERT_TRUE(engine::Engine::Get().Init(config, std::move(backend)));
        mUp = true;
    }
    void TearDown() override {
        if (!mUp) return;
        Fixture::TearDown();
        engine::Engine::Get().Init(engine::EngineConfig{.headless = true});
    }
    // The last frame, written as NAME-WxH.png when a folder was named.
    void Shot(const std::string& name) {
        if (mFolder.empty()) return;
        const std::string size =
            std::to_string(this->GetParam().w) + "x" + std::to_string(this->GetParam().h);
        const std::string file = (std::filesystem::path(mFolder) / (name + "-" + size + ".png")).string();
        EXPECT_TRUE(mBackend->SaveScreenshot(file)) << file;
    }
    // The part is on the picture: where it lies (its rectangle, or the whole window for an
    // object without one, or a holder of no size) at least share of the pixels change when it
    // is hidden, so it is drawn, inside the window, and not covered there. A text's rectangle
    // is mostly empty between its letters, hence the small share.
    ::testing::AssertionResult OnPicture(engine::GameObject* part, double share = 0.03) {
        if (!part) return ::testing::AssertionFailure() << "no part";
        if (!part->activeInHierarchy()) return ::testing::AssertionFailure() << part->name() << " is hidden";
        const Box box = BoxOf(part);
        if (box.x1 <= box.x0 || box.y1 <= box.y0)
            return ::testing::AssertionFailure() << part->name() << " lies outside the window";
        this->Frames(1);
        const std::vector<uint32_t> shown = Read(box);
        part->SetActive(false);
        this->Frames(1);
        const std::vector<uint32_t> hidden = Read(box);
        part->SetActive(true);
        this->Frames(1);
        size_t changed = 0;
        for (size_t i = 0; i < shown.size(); ++i) changed += shown[i] != hidden[i];
        const double got = static_cast<double>(changed) / static_cast<double>(shown.size());
        if (got >= share) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << part->name() << " changes " << got * 100 << " % of its pixels on the picture";
    }

    // Each part at its path under root is on the picture (root null: the window is not shown).
    void ExpectOnPicture(engine::GameObject* root, const std::vector<std::string>& paths,
                         const std::string& shot) {
        ASSERT_NE(root, nullptr) << shot << ": its window is not shown";
        for (const std::string& path : paths)
            EXPECT_TRUE(OnPicture(root->FindChild(path))) << shot << ": " << path;
    }

    std::string mFolder;
    engine::SdlBackend* mBackend = nullptr;

private:
    struct Box {
        int x0, y0, x1, y1;  // pixels, y-up, end exclusive
    };
    Box BoxOf(engine::GameObject* part) const {
        const int w = this->GetParam().w, h = this->GetParam().h;
        auto* rect = part->GetComponent<engine::RectTransform>();
        if (!rect) return {0, 0, w, h};
        engine::Vec3 c[4];
        rect->GetWorldCorners(c);
        const engine::Vec2 lo = engine::Screen::CanvasToScreen({c[0].x, c[0].y});
        const engine::Vec2 hi = engine::Screen::CanvasToScreen({c[2].x, c[2].y});
        if (std::fabs(hi.x - lo.x) < 1 || std::fabs(hi.y - lo.y) < 1) return {0, 0, w, h};
        return {std::max(0, static_cast<int>(std::ceil(std::min(lo.x, hi.x)))),
                std::max(0, static_cast<int>(std::ceil(std::min(lo.y, hi.y)))),
                std::min(w, static_cast<int>(std::floor(std::max(lo.x, hi.x)))),
                std::min(h, static_cast<int>(std::floor(std::max(lo.y, hi.y))))};
    }
    std::vector<uint32_t> Read(const Box& b) const {
        std::vector<uint32_t> pixels;
        pixels.reserve(static_cast<size_t>(b.x1 - b.x0) * static_cast<size_t>(b.y1 - b.y0));
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                uint8_t p[4] = {0, 0, 0, 0};
                mBackend->ReadPixel(x, y, p);
                pixels.push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
            }
        return pixels;
    }
    bool mUp = false;
};
