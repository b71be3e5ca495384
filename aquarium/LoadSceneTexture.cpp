/*
 * Changes the tank on show, picture first and contents after. Init subscribes LoadScene to the
 * client's scene change and then runs it once itself. LoadScene compares the player's current tank
 * with mSceneID, waits for LoadPicture, and only then clears the old fish and decorations and
 * starts creating the new ones, so the old contents stay up while the picture loads.
 */
#include "aquarium/LoadSceneTexture.h"

#include <vector>

#include "aquarium/BGCamera.h"
#include "aquarium/FishBase.h"
#include "aquarium/GameController.h"
#include "aquarium/TankDecorations.h"
#include "aquarium/WaterCauticsPostEffect.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/Texture.h"
#include "framework/BundleManager.h"

std::string LoadSceneTexture::TexturePath(int sceneID) {
    return "SceneTexture/scene" + std::to_string(sceneID);
}

engine::Task<bool> LoadSceneTexture::Init() {
    // Subscribing before the first load means a switch during that wait is heard; mListening keeps
    // a repeated Init from adding a second listener.
    if (auto* client = ClientManager::Peek(); client && !mListening) {
        mSceneChange = client->sceneChangeEvent.Add([this] { LoadScene(); });
        mListening = true;
    }
    co_await LoadScene();
    co_return true;
}

engine::Task<void> LoadSceneTexture::LoadPicture(int sceneID) {
    // Looked up once and kept. mBg is set before the renderer is fetched from it, so a non-null
    // mMeshRenderer means mBg can be used below; while either is missing the next call looks
    // again.
    if (!mMeshRenderer)
        if (auto* gc = GameController::Peek(); gc && gc->bgCamera) {
            mBg = gc->bgCamera->transform();
            mMeshRenderer = mBg->gameObject()->GetComponent<engine::MeshRenderer>();
        }
    std::shared_ptr<engine::Texture> picture =
        co_await BundleManager::LoadAsync<engine::Texture>(TexturePath(sceneID));
    if (!picture) engine::Log::Error("LoadSceneTexture: no picture " + TexturePath(sceneID));
    if (!mMeshRenderer) co_return;
    mMeshRenderer->texture = picture;
    // Without its picture the plane is plain deep water, never a white wall.
    mMeshRenderer->color = picture ? engine::Color::White() : BGCamera::kNoPicture;
    if (engine::GameObject* floor = mBg->gameObject()->FindChild("Caustics"))
        if (auto* light = floor->GetComponent<WaterCauticsPostEffect>())
            light->SetStrength(picture ? WaterCauticsPostEffect::StrengthFor(*picture) : 0);
}

engine::Task<void> LoadSceneTexture::LoadScene() {
    auto* client = ClientManager::Peek();
    if (!client) co_return;
    const int tank = client->UserData().CurSceneID;
    if (mSceneID == tank) co_return;
    // Set before the wait: a second call meanwhile finds this tank loading and does nothing.
    mSceneID = tank;
    co_await LoadPicture(tank);

    std::vector<FishBase*> fish;
    // The pointers are copied out first, so the loop that destroys the fish does not depend on
    // fishDict staying unchanged meanwhile.
    for (const auto& [uid, f] : FishBase::fishDict) fish.push_back(f);
    for (FishBase* f : fish) f->OnDestroy();
    if (TankDecorations::destroyAll) TankDecorations::destroyAll();

    auto* gc = GameController::Peek();
    if (!gc) co_return;
    if (auto* data = DataManager::Peek())
        if (const SceneInfo* info = data->GetSceneInfo(tank))
            for (int id : info->initArchitectureIDs) {
                ArchitectureData record("0", id);
                record.isInit = true;
                gc->CreateArchitectureByID(id, record);  // not awaited
            }
    gc->CreateFishInScene();  // not awaited
}
