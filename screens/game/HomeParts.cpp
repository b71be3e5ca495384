/*
 * Helpers for the home screen and top bar that turn template paths, saved amounts and level rows
 * into parts, texts and popups. Child logs a missing part and returns null, and the helpers taking
 * a part accept null, so callers can chain them unchecked. Nothing is kept between calls; the one
 * lasting change is to the saved chest queue.
 */
#include "screens/game/HomeParts.h"

#include <cmath>

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/LevelInfo.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "framework/UIManager.h"

namespace HomeParts {

engine::GameObject* Child(engine::GameObject* root, const std::string& path) {
    engine::GameObject* go = root ? root->FindChild(path) : nullptr;
    if (!go)
        engine::Log::Error("home: no " + path + " under " + (root ? root->name() : std::string("nothing")));
    return go;
}

void SetActive(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

void DropUnshowableLevelChests() {
    auto* client = ClientManager::Peek();
    auto* data = DataManager::Peek();
    if (!client || !data) return;
    auto& queue = client->UserData().LevelBoxIDs;
    // erase_if tests each id once, so each dropped chest logs one line.
    const auto unshowable = [&](int id) {
        if (data->GetLevelBoxInfo(id)) return false;
        engine::Log::Error("level chest: queued chest " + std::to_string(id) +
                           " has no row in the level-chest table; dropped from the queue");
        return true;
    };
    if (std::erase_if(queue, unshowable) > 0) client->SaveUserData();
}

std::string Whole(double value) {
    // Floors, so 12.9 gives "12" and an unfinished amount is not rounded up.
    return std::to_string(static_cast<long long>(std::floor(value)));
}

std::string Text(const std::string& key) {
    return engine::Localization::Get(key);
}

std::string Format(std::string fmt, const std::string& arg) {
    // Only the first "{0}" is replaced; a text without one comes back unchanged.
    if (const size_t at = fmt.find("{0}"); at != std::string::npos) fmt.replace(at, 3, arg);
    return fmt;
}

void ShowUnlockInfo(const LevelInfo* row) {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    if (!row) {
        ui->ShowWnd(eUi_levelComingSoonWnd);
        return;
    }
    // A row that unlocks nothing shows its chest, or no popup when it has no prizes either.
    if (row->unlockIDs.empty()) {
        if (!row->prizeIDs.empty()) ui->ShowWnd(eUi_boxTipsWnd, {std::string("levelBox"), row->level});
        return;
    }
    // The first unlock type alone picks the popup.
    const int type = row->unlockTypes.empty() ? -1 : row->unlockTypes.front();
    if (type == eItemType_fish)
        ui->ShowWnd(eUi_boxTipsWnd, {std::string("fishLock"), row->level});
    else if (type == eItemType_scene)
        ui->ShowWnd(eUi_boxTipsWnd, {std::string("sceneLock"), row->level});
}

}  // namespace HomeParts
