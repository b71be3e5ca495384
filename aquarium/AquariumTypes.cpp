#include "aquarium/AquariumTypes.h"

#include "aquarium/AnimationClipInfo.h"
#include "aquarium/ArchitectureBase.h"
#include "aquarium/BGCamera.h"
#include "aquarium/FishBody.h"
#include "aquarium/GameController.h"
#include "aquarium/PostGaussianBlur.h"
#include "engine/DrawingTypes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Template.h"

using engine::GameObject;
using engine::TemplateProps;

namespace {

// "sheet#name" is a sprite of a sheet; anything else is one image file.
std::shared_ptr<engine::Sprite> SpriteRef(const std::string& ref) {
    const size_t hash = ref.find('#');
    if (hash == std::string::npos) return engine::Sprites::Load(ref);
    return engine::Sprites::Find(ref.substr(0, hash), ref.substr(hash + 1));
}

}  // namespace

void RegisterAquariumTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterDrawingTypes();
    RegisterAnimationClipTypes();
    engine::ComponentRegistry::Register<FishBody>("FishBody", [](FishBody& b, TemplateProps& p) {
        std::string ref;
        if (p.Read("sprite", ref)) {
            b.sprite = SpriteRef(ref);
            // A picture still to come: the placeholder fish keeps the tank usable.
            if (!b.sprite) {
                engine::Log::Warning("template: " + p.where() + ": no sprite " + ref +
                                     ", using the placeholder");
                b.sprite = engine::Sprites::Find("sprites/Placeholder", "fish");
            }
        }
        p.Read("length", b.length);
        p.Read("height", b.height);
        p.Read("segments", b.segments);
        p.Read("minWidth", b.minWidth);
        p.Read("turnRate", b.turnRate);
        p.Read("maxTilt", b.maxTilt);
        p.Read("pivot", b.pivot);
        std::string axis;
        if (p.Read("bendAxis", axis)) b.bendAlongY = axis == "y";
        p.Read("color", b.color);
        int order = 0;
        if (p.Read("sortingOrder", order)) b.setSortingOrder(order);
        b.Rebuild();
    });
    // A decoration's trigger box measures itself; nothing to read.
    engine::ComponentRegistry::Register<ArchitectureCollider>("ArchitectureCollider",
                                                              [](ArchitectureCollider&, TemplateProps&) {});
    engine::ComponentRegistry::Register<BGCamera>("BGCamera", [](BGCamera& c, TemplateProps& p) {
        p.Read("mAnimScale", c.mAnimScale);
        p.Read("startTimer", c.startTimer);
        p.Read("endTimer", c.endTimer);
    });
    engine::ComponentRegistry::Register<PostGaussianBlur>("PostGaussianBlur",
                                                          [](PostGaussianBlur& b, TemplateProps& p) {
                                                              p.Read("levels", b.levels);
                                                              b.setEnabled(false);
                                                          });
    engine::ComponentRegistry::Register<GameController>(
        "GameController", [](GameController& gc, TemplateProps& p) {
            GameController* c = &gc;
            auto object = [&p](const char* key, GameObject** into) {
                p.ReadReference(key, [into](GameObject* go) { *into = go; });
            };
            object("architecturePart", &c->architecturePart);
            object("fishPart", &c->fishPart);
            object("BehaviorPart", &c->BehaviorPart);
            object("TestToolPart", &c->TestToolPart);
            object("HungerBarPart", &c->HungerBarPart);
            object("ResultAnimPart", &c->ResultAnimPart);
            object("fishFeedPart", &c->fishFeedPart);
            object("bgEffect", &c->bgEffect);
            p.ReadReference("FlyItemPart", [c](GameObject* go) { c->FlyItemPart = go->transform(); });
            p.ReadReference("ThingPart", [c](GameObject* go) { c->ThingPart = go->transform(); });
            p.ReadReference("mainCamera",
                            [c](GameObject* go) { c->mainCamera = go->GetComponent<engine::Camera>(); });
            p.ReadReference("bgCamera", [c](GameObject* go) { c->bgCamera = go->GetComponent<BGCamera>(); });
        });
}
