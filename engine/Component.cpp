/*
 * Keeps a component's enabled flag, the scene's records and the enable hooks in step, and
 * unregisters the component when it is destroyed.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

Component::~Component() {
    MarkDead();
    Scene::Current().Unregister(this);
}

Transform* Component::transform() const {
    return mGameObject ? mGameObject->transform() : nullptr;
}

void Component::setEnabled(bool enabled) {
    if (enabled == mEnabled) return;
    mEnabled = enabled;
    Scene::Current().NoteState(this);
    if (enabled) Scene::Current().NoteArrival();
    // Under an inactive object the new flag is kept and noted, but no hook runs.
    if (!mGameObject || !mGameObject->activeInHierarchy()) return;
    if (enabled)
        mGameObject->RunEnableHooks(this);
    else
        mGameObject->RunDisableHooks(this);
}

bool Component::isActiveAndEnabled() const {
    return mEnabled && !mDestroyed && mGameObject && mGameObject->activeInHierarchy();
}

}  // namespace engine
