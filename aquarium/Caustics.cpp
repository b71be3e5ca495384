/*
 * Plays a list of textures as a loop on a material and a mesh, and tells the material where the
 * water surface lies. Start shows the first frame and launches a timer task that calls NextFrame
 * from then on. Update runs beside it and passes on the surface height, taken from the parent or
 * from waterLevel when overridden.
 */
#include "aquarium/Caustics.h"

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Task.h"
#include "engine/TimedTasks.h"
#include "engine/Transform.h"

void Caustics::Start() {
    mRenderer = gameObject()->GetComponent<engine::MeshRenderer>();
    // Comes after the renderer is fetched, so the mesh gets the first frame too.
    NextFrame();
    if (fps > 0) engine::TimedTasks::Run(TurnFrames(), {}, this);
    if (engine::Transform* parent = transform()->parent()) {
        const float y = parent->position().y;
        mMaterial.SetFloat("_WaterLevel", y);
        mMaterial.SetFloat("_DepthFade", y - maxCausticDepth);
        waterLevel = y;
    }
}

engine::Task<> Caustics::TurnFrames() {
    while (true) {
        // fps is read again for each wait, so a new rate holds from the next frame on.
        co_await engine::WaitSeconds(1.0 / fps);
        NextFrame();
    }
}

void Caustics::NextFrame() {
    if (frames.empty()) return;
    const auto& frame = frames[static_cast<size_t>(mFrameIndex)];
    mMaterial.SetTexture("_Texture", frame);
    if (mRenderer) mRenderer->texture = frame;
    // Moves on after showing, so the index names the frame to come: with 3 frames it goes 0, 1, 2,
    // 0.
    mFrameIndex = (mFrameIndex + 1) % static_cast<int>(frames.size());
}

void Caustics::Update() {
    engine::Transform* parent = transform()->parent();
    if (!parent) {
        if (!overrideWaterLevel) return;
        mMaterial.SetFloat("_DepthFade", waterLevel - maxCausticDepth);
    } else {
        // A surface at 3 with a maxCausticDepth of 5 gives a fade height of -2.
        mMaterial.SetFloat("_DepthFade", parent->position().y - maxCausticDepth);
    }
    if (overrideWaterLevel) {
        mMaterial.SetFloat("_WaterLevel", waterLevel);
    } else if (parent && parent->position().y != waterLevel) {
        waterLevel = parent->position().y;
        mMaterial.SetFloat("_WaterLevel", waterLevel);
    }
}
