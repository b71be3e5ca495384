#pragma once
// The tank loader: puts the current tank's picture on the background plane and rebuilds the
// tank's contents, at start-up and whenever the player switches tanks (it hears the switch
// itself): every fish and decoration goes, then the tank's fixed decorations, then the player's
// fish and decorations of that tank.
#include <memory>

#include "engine/Event.h"
#include "engine/Task.h"
#include "framework/Singleton.h"

namespace engine {
class MeshRenderer;
class Texture;
class Transform;
}  // namespace engine

class LoadSceneTexture : public Singleton<LoadSceneTexture> {
public:
    // Start-up step 6: the current tank's picture and contents.
    engine::Task<bool> Init() override;
    // Reloads when the player's current tank is not the one loaded.
    engine::Task<void> LoadScene();

    // Puts a tank's picture on the plane; none when it is missing (logged).
    engine::Task<void> LoadPicture(int sceneID);

    int sceneID() const { return mSceneID; }
    // The resource path of a tank's picture.
    static std::string TexturePath(int sceneID);

private:
    int mSceneID = 0;
    engine::Transform* mBg = nullptr;
    engine::MeshRenderer* mMeshRenderer = nullptr;
    engine::ListenerToken mSceneChange;
    bool mListening = false;
};
