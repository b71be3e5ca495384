/*
 * Finds sprites by name, either in a sheet loaded on first request and kept by atlas name, or in
 * one list joined from two fixed sheets. The two lookups treat duplicates differently: LoadSprite
 * returns the first match, while GetSprite refuses a name that occurs more than once.
 */
#include "framework/BundleManager.h"

#include "engine/Log.h"

std::map<std::string, std::vector<std::shared_ptr<engine::Sprite>>>& BundleManager::spriteDict() {
    // Built on the first call, so it is ready even if another static object asks for a sprite
    // during start-up.
    static std::map<std::string, std::vector<std::shared_ptr<engine::Sprite>>> dict;
    return dict;
}

std::shared_ptr<engine::Sprite> BundleManager::LoadSprite(const std::string& atlasName,
                                                          const std::string& spriteName) {
    auto& dict = spriteDict();
    auto it = dict.find(atlasName);
    // A sheet that does not exist is kept as empty, so it is not looked for again.
    if (it == dict.end()) it = dict.emplace(atlasName, engine::Sprites::LoadSheet(atlasName)).first;
    for (const auto& sprite : it->second)
        if (sprite && sprite->name == spriteName) return sprite;
    return nullptr;
}

size_t BundleManager::CachedSheetCount() {
    return spriteDict().size();
}
void BundleManager::ClearForTest() {
    spriteDict().clear();
}

engine::Task<bool> SpriteCache::Init() {
    // Assigns before appending, so a second Init replaces the list instead of doubling it.
    sprites = engine::Sprites::LoadSheet("UI");
    const auto& second = engine::Sprites::LoadSheet("UI2");
    sprites.insert(sprites.end(), second.begin(), second.end());
    co_return true;
}

std::shared_ptr<engine::Sprite> SpriteCache::GetSprite(const std::string& spriteName) const {
    std::shared_ptr<engine::Sprite> found;
    int count = 0;
    for (const auto& sprite : sprites)
        if (sprite && sprite->name == spriteName) {
            found = sprite;
            ++count;
        }
    if (count == 1) return found;
    engine::Log::Info(spriteName);
    return nullptr;
}
