// A frame of the game's heaviest screens at once: 60 fish swimming as bending strip
// meshes in the perspective tank, a full card table of 52 card sprites, and 40 UI
// texts. Measured headless (update and draw-list cost) and through SDL's software
// renderer offscreen (draw cost).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/BackendFactory.h"
#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Mesh.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Swims a fish: a wave runs along the body, stronger towards the tail.
class Swimmer : public Component {
public:
    MeshRenderer* body = nullptr;
    float phase = 0;
    void Update() override {
        phase += Time::deltaTime() * 6;
        body->mesh.BendStrip([this](float t) { return 0.12f * (1 - t) * std::sin(phase - t * 5); });
        Vec3 p = transform()->localPosition();
        p.x += Time::deltaTime() * 0.3f;
        if (p.x > 4) p.x = -4;
        transform()->setLocalPosition(p);
    }
};

// What goes in the frame: 1 the fish, 2 the cards, 4 the texts.
void BuildScene(int parts = 7) {
    Scene::Current().Clear();
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->transform()->setLocalPosition({0, 0, -10});
    camGo->AddComponent<Camera>();
    auto fishSprite = Sprites::Find("sprites/Placeholder", "fish");
    for (int i = 0; i < ((parts & 1) ? 60 : 0); ++i) {
        GameObject* fish = GameObject::Create("Fish| uid: " + std::to_string(i));
        fish->transform()->setLocalPosition(
            {-4.0f + (i % 10) * 0.8f, -3.0f + (i / 10) * 1.1f, -4.0f + (i % 7) * 1.4f});
        auto* r = fish->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Strip(1.2f, 0.6f, 16);
        r->sprite = fishSprite;
        auto* s = fish->AddComponent<Swimmer>();
        s->body = r;
        s->phase = static_cast<float>(i);
    }
    GameObject* canvas = GameObject::Create("UICanvas");
    canvas->AddComponent<Canvas>();
    auto front = Sprites::Find("sprites/Placeholder", "card_front");
    auto back = Sprites::Find("sprites/Placeholder", "card_back");
    // Seven columns fanned 30 apart face down and 100 face up, the rest on the stock and waste.
    int card = 0;
    for (int col = 0; col < ((parts & 2) ? 7 : 0); ++col)
        for (int row = 0; row <= col; ++row, ++card) {
            GameObject* go = GameObject::Create("Card", canvas);
            auto* rt = go->AddComponent<RectTransform>();
            rt->setSizeDelta({180, 260});
            rt->setAnchoredPosition({-600.0f + col * 200, 500.0f - row * (row == col ? 100.0f : 30.0f)});
            auto* img = go->AddComponent<Image>();
            img->setSprite(row == col ? front : back);
            img->type = Image::Type::Sliced;
        }
    for (; (parts & 2) && card < 52; ++card) {
        GameObject* go = GameObject::Create("Card", canvas);
        auto* rt = go->AddComponent<RectTransform>();
        rt->setSizeDelta({180, 260});
        rt->setAnchoredPosition({400.0f + (card % 3) * 70, 900});
        go->AddComponent<Image>()->setSprite(card < 50 ? back : front);
    }
    for (int i = 0; i < ((parts & 4) ? 40 : 0); ++i) {
        GameObject* go = GameObject::Create("Label", canvas);
        auto* rt = go->AddComponent<RectTransform>();
        rt->setSizeDelta({320, 60});
        rt->setAnchoredPosition({-540.0f + (i % 4) * 360, -300.0f - (i / 4) * 70});
        auto* t = go->AddComponent<Text>();
        t->setText("Score " + std::to_string(1000 + i * 37));
        t->fontSize = 40;
    }
}

void BM_FrameHeadless(benchmark::State& state) {
    EngineConfig config;
    config.headless = true;
    Engine::Get().Init(config, std::make_unique<CountingHeadlessBackend>());
    BuildScene();
    Engine::Get().StepFrames(2);
    for (auto _ : state) Engine::Get().StepFrame(1.0 / 60.0);
    state.counters["drawCalls"] = static_cast<double>(Graphics::lastFrame().drawCalls);
    state.counters["vertices"] = static_cast<double>(Graphics::lastFrame().vertices);
    Scene::Current().Clear();
}
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMillisecond);

// Only the SDL half: the draw list is built once and played every iteration.
void DrawWith(benchmark::State& state, SdlBackend::Mode mode) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    EngineConfig config;
    auto b = std::make_unique<SdlBackend>(mode);
    SdlBackend* backend = b.get();
    if (!Engine::Get().Init(config, std::move(b))) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    BuildScene(static_cast<int>(state.range(0)));
    Engine::Get().StepFrames(2);
    DrawList list;
    Graphics::BuildFrame(list);
    for (auto _ : state) {
        backend->Execute(list);
        backend->Present();
    }
    state.counters["drawCalls"] = static_cast<double>(backend->drawCalls());
    state.SetLabel(backend->rendererName());
    Scene::Current().Clear();
    Engine::Get().Init(EngineConfig{.headless = true});
}

void BM_DrawOffscreenWindow(benchmark::State& state) {
    DrawWith(state, SdlBackend::Mode::Window);
}
void BM_DrawSoftwareSurface(benchmark::State& state) {
    DrawWith(state, SdlBackend::Mode::Surface);
}
// The whole frame (7), then the fish (1), the cards (2) and the texts (4) alone.
BENCHMARK(BM_DrawOffscreenWindow)->Arg(7)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSoftwareSurface)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
