/*
 * Connects the type names used in templates to the aquarium's components, giving each a reader
 * that copies template properties into the component. RegisterAquariumTypes is the entry point and
 * does its work once: drawing and animation types first, then the tank's own types, the water
 * effects and the controller. Small helpers turn texts into sprites, textures and shaders, and log
 * a texture or shader that cannot be found. Number settings left out of a template keep the values
 * set in the code.
 */
#include "aquarium/AquariumTypes.h"

#include <cstdio>

#include "aquarium/AddRipper.h"
#include "aquarium/AnimationClipInfo.h"
#include "aquarium/ArchitectureBase.h"
#include "aquarium/BGCamera.h"
#include "aquarium/Caustics.h"
#include "aquarium/DistortPostEffect.h"
#include "aquarium/FishBody.h"
#include "aquarium/GameController.h"
#include "aquarium/GameFishUnlock.h"
#include "aquarium/PostGaussianBlur.h"
#include "aquarium/ScreenClearPostEffect.h"
#include "aquarium/WaterCauticsPostEffect.h"
#include "aquarium/WaterShaders.h"
#include "engine/DrawingTypes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/Sprite.h"
#include "engine/Template.h"

using engine::GameObject;
using engine::TemplateProps;

namespace {

// "sheet#name" is a sprite of a sheet; anything else is one image file.
std::shared_ptr<engine::Sprite> SpriteRef(const std::string& ref) {
    // For example "sprites/Placeholder#fish" asks for the sprite "fish" of the sheet
    // "sprites/Placeholder". The split is at the first '#', so a sheet path cannot contain one
    // itself.
    const size_t hash = ref.find('#');
    if (hash == std::string::npos) return engine::Sprites::Load(ref);
    return engine::Sprites::Find(ref.substr(0, hash), ref.substr(hash + 1));
}

// A failed load is logged with the place in the template and gives null, so each caller decides:
// the frame lists drop it, the single texture fields take the null.
std::shared_ptr<engine::Texture> LoadTexture(const std::string& path, TemplateProps& p) {
    auto t = engine::Sprites::LoadTexture(path);
    if (!t) engine::Log::Error("template: " + p.where() + ": no texture " + path);
    return t;
}

const EffectShader* ShaderRef(TemplateProps& p, const char* key) {
    std::string name;
    // A missing key gives null without a message; only a name that matches no shader is logged.
    if (!p.Read(key, name)) return nullptr;
    const EffectShader* s = EffectShader::Find(name);
    if (!s) engine::Log::Error("template: " + p.where() + ": no shader " + name);
    return s;
}

// The water's image effects, caustics and touch ripples.
void RegisterWaterTypes() {
    using engine::ComponentRegistry;
    RegisterWaterShaders();
    ComponentRegistry::Register<PostGaussianBlur>("PostGaussianBlur",
                                                  [](PostGaussianBlur& b, TemplateProps& p) {
                                                      b.shader = ShaderRef(p, "shader");
                                                      p.Read("BlurSize", b.BlurSize);
                                                      // The blur starts switched off whatever the template
                                                      // says, so some other code has to enable it when it
                                                      // is wanted.
                                                      b.setEnabled(false);
                                                  });
    ComponentRegistry::Register<DistortPostEffect>("DistortPostEffect",
                                                   [](DistortPostEffect& d, TemplateProps& p) {
                                                       d.shader = ShaderRef(p, "shader");
                                                       p.Read("DistortTimeFactor", d.DistortTimeFactor);
                                                       p.Read("DistortStrength", d.DistortStrength);
                                                       std::string noise;
                                                       if (p.Read("NoiseTexture", noise))
                                                           d.NoiseTexture = LoadTexture(noise, p);
                                                   });
    ComponentRegistry::Register<AddRipper>("AddRipper", [](AddRipper& r, TemplateProps& p) {
        r.shader = ShaderRef(p, "shader");
        r.dragShader = ShaderRef(p, "dragShader");
    });
    // Frames named by a path and a count: "Effects/Water/caustic_" and 60 are caustic_00 ... caustic_59.
    auto frames = [](TemplateProps& p) {
        std::vector<std::shared_ptr<engine::Texture>> out;
        std::string path;
        int count = 0;
        // Both keys are needed; with either one missing the component gets an empty list and
        // nothing is logged.
        if (!p.Read("frames", path) || !p.Read("frameCount", count)) return out;
        for (int i = 0; i < count; ++i) {
            char name[16];
            // Two digits is a minimum width: 7 becomes "07", while 100 becomes "100". The image
            // names have to follow the same pattern.
            std::snprintf(name, sizeof name, "%02d", i);
            // A frame that fails to load is left out and the later ones move up, so the list can
            // be shorter than frameCount and an index need not equal the number in the file name.
            if (auto t = LoadTexture(path + name, p)) out.push_back(std::move(t));
        }
        return out;
    };
    // The frames helper is captured by copy, since the registered reader is used after this
    // function has returned and its locals are gone.
    ComponentRegistry::Register<WaterCauticsPostEffect>(
        "WaterCauticsPostEffect", [frames](WaterCauticsPostEffect& w, TemplateProps& p) {
            w.CauticsTexs = frames(p);
            p.Read("mPlayTimer", w.mPlayTimer);
            // The mesh it lights: rows of tiles over the floor of the background plane.
            auto* mesh = w.gameObject()->GetComponent<engine::MeshRenderer>();
            // A renderer already on the object is reused, so the floor mesh replaces nothing but
            // that renderer's content and no second one is added.
            if (!mesh) mesh = w.gameObject()->AddComponent<engine::MeshRenderer>();
            // These values stand when the template gives none, and both must be read before the
            // mesh is built from them.
            float floorTop = 1.2f, widthScale = 2;
            p.Read("floorTop", floorTop);
            p.Read("widthScale", widthScale);
            WaterCauticsPostEffect::BuildFloorMesh(*mesh, floorTop, widthScale);
            p.Read("color", w.color);
            // Copied after the read, so the mesh gets the template's colour or, without one, the
            // component's default.
            mesh->color = w.color;
            int order = 0;
            if (p.Read("sortingOrder", order)) mesh->setSortingOrder(order);
            // Additive blending only brightens what lies behind: black parts of a frame add
            // nothing and stay invisible.
            mesh->setBlendMode(engine::BlendMode::Additive);
            // The mesh has a picture from the start, before any frame change; with no frames
            // loaded its texture is left alone.
            if (!w.CauticsTexs.empty()) mesh->texture = w.CauticsTexs.front();
        });
    ComponentRegistry::Register<Caustics>("Caustics", [frames](Caustics& c, TemplateProps& p) {
        c.frames = frames(p);
        p.Read("fps", c.fps);
        p.Read("maxCausticDepth", c.maxCausticDepth);
        p.Read("overrideWaterLevel", c.overrideWaterLevel);
        p.Read("waterLevel", c.waterLevel);
    });
    ComponentRegistry::Register<ScreenClearPostEffect>("ScreenClearPostEffect",
                                                       [](ScreenClearPostEffect& s, TemplateProps& p) {
                                                           std::string brush;
                                                           if (p.Read("brush", brush))
                                                               s.mTargetTexture = LoadTexture(brush, p);
                                                       });
}

}  // namespace

void RegisterAquariumTypes() {
    // The flag makes repeated calls harmless: a second one returns before registering anything
    // again.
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
                // The lookup can come back empty too, and the result is not tested here, so
                // b.sprite may still be null when Rebuild runs.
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
        // Exactly "y" bends along that axis and any other text turns it off; without the key the
        // component's default stays.
        if (p.Read("bendAxis", axis)) b.bendAlongY = axis == "y";
        p.Read("color", b.color);
        int order = 0;
        if (p.Read("sortingOrder", order)) b.setSortingOrder(order);
        // Comes last so that the body is built from the final sprite, sizes and segment count; a
        // property read after this call would not be in that build.
        b.Rebuild();
    });
    // A decoration's trigger box measures itself; nothing to read.
    engine::ComponentRegistry::Register<ArchitectureCollider>("ArchitectureCollider",
                                                              [](ArchitectureCollider&, TemplateProps&) {});
    // Registered with an empty reader so that templates can name the type although it takes no
    // properties.
    engine::ComponentRegistry::Register<GameFishUnlock>("GameFishUnlock",
                                                        [](GameFishUnlock&, TemplateProps&) {});
    engine::ComponentRegistry::Register<BGCamera>("BGCamera", [](BGCamera& c, TemplateProps& p) {
        p.Read("mAnimScale", c.mAnimScale);
        p.Read("startTimer", c.startTimer);
        p.Read("endTimer", c.endTimer);
    });
    RegisterWaterTypes();
    engine::ComponentRegistry::Register<GameController>(
        "GameController", [](GameController& gc, TemplateProps& p) {
            GameController* c = &gc;
            auto object = [&p](const char* key, GameObject** into) {
                // The callback holds the address of the controller's field by value and nothing of
                // this reader's locals, so it does not matter whether it runs now or after the
                // reader returns. The controller must still exist when it runs.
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
            // These two fields hold a transform rather than the object, so the callback reads it
            // from the object it is handed.
            p.ReadReference("FlyItemPart", [c](GameObject* go) { c->FlyItemPart = go->transform(); });
            p.ReadReference("ThingPart", [c](GameObject* go) { c->ThingPart = go->transform(); });
            p.ReadReference("mainCamera",
                            [c](GameObject* go) { c->mainCamera = go->GetComponent<engine::Camera>(); });
            // The reference names an object, and the field takes the component found on it; if the
            // object has no BGCamera the field becomes null. AddRipper looks for its water through
            // this field and checks it for null first.
            p.ReadReference("bgCamera", [c](GameObject* go) { c->bgCamera = go->GetComponent<BGCamera>(); });
            std::string fade;
            // Without the key the texture is left as it was; with a path that fails to load it is
            // set to null and the failure is logged.
            if (p.Read("fadeColorTex", fade)) c->fadeColorTex = LoadTexture(fade, p);
            p.ReadReference("gameFishUnlock",
                            [c](GameObject* go) { c->gameFishUnlock = go->GetComponent<GameFishUnlock>(); });
        });
}
