#include "app/Composition.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace app {

void BuildFirstScene(const Options& /*options*/) {
    engine::GameObject* canvas = engine::GameObject::Create("UICanvas");
    canvas->AddComponent<engine::RectTransform>()->setSize(engine::RectTransform::ReferenceSize());
    engine::GameObject::Create("Boot");
}

}  // namespace app
