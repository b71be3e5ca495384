#pragma once
// The base of the water's image effects: a shader, and the material made from it on first use.
// A shader here is one of the game's drawing routines registered by name (WaterShaders.cpp);
// a material holds the named properties it reads (floats, vectors, textures), so an effect
// speaks to its shader only through names such as "_blurSize" or "_NoiseTex".
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Texture.h"

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vec4&) const = default;
};

class EffectMaterial;

struct EffectShader {
    using Draw = std::function<void(engine::EffectContext& ctx, const EffectMaterial& material,
                                    engine::Texture* source, engine::Texture* destination, int pass)>;
    std::string name;
    bool isSupported = true;
    Draw draw;

    // Registered shaders by name; null for a name nobody registered.
    static const EffectShader* Find(std::string_view name);
    static void Register(EffectShader shader);
};

class EffectMaterial {
public:
    explicit EffectMaterial(const EffectShader* shader) : mShader(shader) {}
    const EffectShader* shader() const { return mShader; }

    void SetFloat(std::string_view name, float value) { mFloats.insert_or_assign(std::string(name), value); }
    void SetVector(std::string_view name, Vec4 value) { mVectors.insert_or_assign(std::string(name), value); }
    void SetTexture(std::string_view name, std::shared_ptr<engine::Texture> value) {
        mTextures.insert_or_assign(std::string(name), std::move(value));
    }
    // 0, a zero vector or null for a property never set.
    float GetFloat(std::string_view name) const;
    Vec4 GetVector(std::string_view name) const;
    engine::Texture* GetTexture(std::string_view name) const;
    const std::shared_ptr<engine::Texture>& GetTextureShared(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

private:
    const EffectShader* mShader;
    std::map<std::string, float, std::less<>> mFloats;
    std::map<std::string, Vec4, std::less<>> mVectors;
    std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> mTextures;
};

// Draws source into destination through a material's shader pass; a plain copy without one.
void BlitThrough(engine::EffectContext& ctx, engine::Texture* source, engine::Texture* destination,
                 const EffectMaterial* material, int pass = 0);

class PostEffectBase : public engine::ImageEffect {
public:
    const EffectShader* shader = nullptr;

    // The material, made from the shader on first use; null without a usable shader.
    EffectMaterial* _Material();
    // A material for the shader; null when there is none or it cannot run here.
    static std::unique_ptr<EffectMaterial> GenerateMaterial(const EffectShader* shader);

protected:
    void DestroyMaterial() { _material.reset(); }
    std::unique_ptr<EffectMaterial> _material;
};
