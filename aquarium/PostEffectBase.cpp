/*
 * Keeps a registry of drawing routines by name and runs image copies through them. An effect gets
 * its material from _Material, sets named properties on it, and passes it to BlitThrough, which
 * hands the material to the shader's draw routine to read them back. Missing pieces fall back
 * quietly: an unset property reads as zero or null, and a missing shader gives a plain copy.
 */
#include "aquarium/PostEffectBase.h"

#include <vector>

namespace {

// Built on the first call, so a shader can be registered during static initialisation in whatever
// order the files are set up.
std::map<std::string, EffectShader, std::less<>>& Shaders() {
    static std::map<std::string, EffectShader, std::less<>> shaders;
    return shaders;
}

}  // namespace

const EffectShader* EffectShader::Find(std::string_view name) {
    auto it = Shaders().find(name);
    return it == Shaders().end() ? nullptr : &it->second;
}

void EffectShader::Register(EffectShader shader) {
    // The name is copied out before the shader is moved. Registering a name again replaces the
    // shader in place, so pointers from Find stay valid and see the new one.
    std::string name = shader.name;
    Shaders().insert_or_assign(std::move(name), std::move(shader));
}

float EffectMaterial::GetFloat(std::string_view name) const {
    auto it = mFloats.find(name);
    return it == mFloats.end() ? 0.0f : it->second;
}

Vec4 EffectMaterial::GetVector(std::string_view name) const {
    auto it = mVectors.find(name);
    return it == mVectors.end() ? Vec4{} : it->second;
}

engine::Texture* EffectMaterial::GetTexture(std::string_view name) const {
    return GetTextureShared(name).get();
}

const std::shared_ptr<engine::Texture>& EffectMaterial::GetTextureShared(std::string_view name) const {
    // The return is a reference, so a miss needs an empty pointer that outlives the call.
    static const std::shared_ptr<engine::Texture> none;
    auto it = mTextures.find(name);
    return it == mTextures.end() ? none : it->second;
}

bool EffectMaterial::HasProperty(std::string_view name) const {
    return mFloats.count(name) || mVectors.count(name) || mTextures.count(name);
}

void BlitThrough(engine::EffectContext& ctx, engine::Texture* source, engine::Texture* destination,
                 const EffectMaterial* material, int pass) {
    const EffectShader* s = material ? material->shader() : nullptr;
    if (s && s->draw)
        s->draw(ctx, *material, source, destination, pass);
    else
        ctx.Blit(source, destination);
}

EffectMaterial* PostEffectBase::_Material() {
    // A null result is not remembered: each call tries again until a usable shader is set.
    if (!_material) _material = GenerateMaterial(shader);
    return _material.get();
}

std::unique_ptr<EffectMaterial> PostEffectBase::GenerateMaterial(const EffectShader* s) {
    if (!s || !s->isSupported) return nullptr;
    return std::make_unique<EffectMaterial>(s);
}
