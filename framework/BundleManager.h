#pragma once
// The one door to the packaged resources: loads by path, now or awaited, and finds
// sprites by name in a sprite sheet, keeping each sheet's sprites once asked for.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Task.h"
#include "framework/Singleton.h"

class BundleManager {
public:
    // The resource of type T at path; null when there is none of that type.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return engine::Resources::Load<T>(path);
    }
    // The same, completing in a later frame.
    template <class T>
    static engine::Task<std::shared_ptr<T>> LoadAsync(const std::string& path) {
        co_return co_await engine::Resources::LoadAsync<T>(path);
    }
    // The first sprite named spriteName in the sheet at atlasName; null when none.
    static std::shared_ptr<engine::Sprite> LoadSprite(const std::string& atlasName,
                                                      const std::string& spriteName);
    // Sheets asked for so far (each one is read once).
    static size_t CachedSheetCount();
    static void ClearForTest();

private:
    static std::map<std::string, std::vector<std::shared_ptr<engine::Sprite>>>& spriteDict();
};

// The card-table sprites of the sheets "UI" and "UI2", for lookup by name.
class SpriteCache : public Singleton<SpriteCache> {
public:
    // Fills sprites (at once; the task is already complete).
    engine::Task<bool> Init() override;
    // The one sprite of that name; null (and the name logged) when none or several have it.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& spriteName) const;

    std::vector<std::shared_ptr<engine::Sprite>> sprites;
};
