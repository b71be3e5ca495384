// The cost of one headless frame of a busy scene: 1,000 objects with a per-frame
// component, and 500 tweens running (moves, scales and number tweens, looping so they
// never end). Target: under 0.5 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"

namespace {

using namespace engine;

// A small per-frame step, as a fish or a follower does.
class Drifter : public Component {
protected:
    void Update() override {
        Vec3 p = transform()->localPosition();
        p.x += mSpeed * Time::deltaTime();
        if (p.x > 500 || p.x < -500) mSpeed = -mSpeed;
        transform()->setLocalPosition(p);
    }

private:
    float mSpeed = 40;
};

void BM_Frame(benchmark::State& state) {
    EngineConfig config;
    config.headless = true;
    Engine::Get().Init(config);
    Time::Reset();
    GameObject* root = GameObject::Create("Root");
    std::vector<GameObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = GameObject::Create("Obj" + std::to_string(i), root);
        go->AddComponent<Drifter>();
        objects.push_back(go);
    }
    float sink = 0;
    for (int i = 0; i < 500; ++i) {
        Transform* t = objects[static_cast<size_t>(i)]->transform();
        switch (i % 3) {
            case 0:
                Tweens::LocalMoveY(t, 300, 1.5f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tweens::Scale(t, 1.5f, 0.7f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
                break;
            default:
                Tweens::Number(0, 100, 2, [&sink](float v) { sink += v; }).SetLoops(-1);
                break;
        }
    }
    Engine::Get().StepFrame(1.0 / 60.0);  // tweens made before the first frame start moving now
    for (auto _ : state) {
        Engine::Get().StepFrame(1.0 / 60.0);
        benchmark::DoNotOptimize(sink);
    }
    if (Tweens::ActiveCount() != 500) state.SkipWithError("tweens ended early");
    if (objects.back()->transform()->localPosition().x == 0)
        state.SkipWithError("the components did not update");
    Tweens::Reset();
    Scene::Current().Clear();
    Time::Reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
