/*
 * Builds and bends strip meshes, draws meshes, and runs and draws particles. A mesh is transformed
 * to pixels on each draw and appended to the context's draw list. A particle system moves on in
 * Update through Simulate, which emits, moves and then removes particles, and it requests frames
 * for as long as it is alive.
 */
#include "engine/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

// Each column adds its top vertex, then its bottom one, so column i owns vertices 2i and 2i + 1.
// Two segments give 3 columns, 6 vertices and 12 indices, the first quad being 0, 2, 3 and 0, 3,
// 1.
Mesh Mesh::Strip(float length, float height, int segments) {
    Mesh m;
    segments = std::max(1, segments);
    m.mSegments = segments;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments;
        const float x = -length / 2 + length * t;
        m.vertices.push_back({x, height / 2, 0});   // top of the column
        m.vertices.push_back({x, -height / 2, 0});  // bottom
        m.uv.push_back({t, 0});
        m.uv.push_back({t, 1});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
        const uint32_t a = i * 2;
        const uint32_t q[6] = {a, a + 2, a + 3, a, a + 3, a + 1};
        m.indices.insert(m.indices.end(), q, q + 6);
    }
    m.mRest = m.vertices;
    return m;
}

void Mesh::BendStrip(const std::function<float(float)>& offset) {
    // Skips meshes not made by Strip and strips whose vertex count has changed since. Offsets
    // start from the rest shape, so repeated bends do not add up.
    if (mSegments <= 0 || mRest.size() != vertices.size()) return;
    for (int i = 0; i <= mSegments; ++i) {
        const float dy = offset(static_cast<float>(i) / mSegments);
        for (int k = 0; k < 2; ++k) {
            const size_t v = static_cast<size_t>(i) * 2 + k;
            vertices[v] = {mRest[v].x, mRest[v].y + dy, mRest[v].z};
        }
    }
}

void MeshRenderer::Draw(RenderContext& ctx) {
    if (mesh.vertices.empty() || mesh.indices.empty()) return;
    Texture* tex = texture ? texture.get() : sprite ? sprite->texture.get() : nullptr;
    Vec2 uvMin{0, 0}, uvSpan{1, 1};
    // Maps the mesh's 0..1 coordinates into the sprite's part, v down. With lo (0.25, 0.75) and hi
    // (0.5, 0.5), the corner (1, 1) becomes (0.5, 0.75).
    if (!texture && sprite) {
        const Vec2 lo = sprite->uvMin(), hi = sprite->uvMax();  // lo is the lower-left (v larger)
        uvMin = {lo.x, hi.y};
        uvSpan = {hi.x - lo.x, lo.y - hi.y};
    }
    const Mat4 m = transform()->WorldMatrix();
    uint32_t* idx = nullptr;
    uint32_t base = 0;
    DrawVertex* v =
        ctx.list->AllocTriangles(tex, mesh.vertices.size(), mesh.indices.size(), blendMode(), &idx, &base);
    const bool perVertex = mesh.colors.size() == mesh.vertices.size();
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2{};
        Color c = color;
        if (perVertex)
            c = {c.r * mesh.colors[i].r, c.g * mesh.colors[i].g, c.b * mesh.colors[i].b,
                 c.a * mesh.colors[i].a};
        c.a *= ctx.alpha;
        v[i] = DrawList::MakeVertex(ctx.projection.ToPixel(m.MultiplyPoint(mesh.vertices[i])),
                                    {uvMin.x + uv.x * uvSpan.x, uvMin.y + uv.y * uvSpan.y}, c);
    }
    // Indices are shifted by base to this mesh's place in the list, and one beyond the last vertex
    // is clamped to it.
    for (size_t i = 0; i < mesh.indices.size(); ++i)
        idx[i] = base + std::min<uint32_t>(mesh.indices[i], static_cast<uint32_t>(mesh.vertices.size() - 1));
}

void ParticleSystem::Play() {
    mPlaying = true;
    mElapsed = 0;
    mEmitDebt = 0;
    if (burst > 0) Emit(burst);
    Engine::Get().RequestFrame();
}

void ParticleSystem::Stop() {
    mPlaying = false;
}
void ParticleSystem::Clear() {
    mParticles.clear();
}

void ParticleSystem::Emit(int count) {
    const Vec3 origin = worldSpace ? transform()->position() : Vec3{};
    // Births beyond maxParticles are dropped, not put off until there is room.
    for (int i = 0; i < count && static_cast<int>(mParticles.size()) < maxParticles; ++i) {
        const float angle = (90 + mRandom.Range(-spreadDegrees / 2, spreadDegrees / 2)) * kDeg2Rad;
        const Vec3 dir{std::cos(angle), std::sin(angle), 0};
        // The square root spreads births evenly over the area instead of crowding the centre: half
        // the radius covers only a quarter of it.
        const float r = shapeRadius * std::sqrt(mRandom.Value());
        Particle p;
        p.position = origin + dir * r;
        p.velocity = dir * mRandom.Range(speed.x, speed.y);
        p.age = 0;
        // The floor keeps the age / lifetime division in Draw away from zero.
        p.lifetime = std::max(0.01f, mRandom.Range(lifetime.x, lifetime.y));
        p.size = mRandom.Range(size.x, size.y);
        mParticles.push_back(p);
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
    if (isAlive()) Engine::Get().RequestFrame();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (mPlaying) {
        mElapsed += dt;
        // Carries the fraction of a particle over between steps. At 20 a second and steps of
        // 0.016, the debt grows by 0.32; the fourth step reaches 1.28, emits one and keeps 0.28.
        mEmitDebt += emissionRate * dt;
        const int n = static_cast<int>(mEmitDebt);
        mEmitDebt -= n;
        Emit(n);
        if (mElapsed >= duration) {
            if (looping) {
                // Keeps the overshoot so cycles stay in time: 1.25 of a 1 second cycle leaves
                // 0.25. A step longer than several cycles still bursts once.
                mElapsed = std::fmod(mElapsed, std::max(0.001f, duration));
                if (burst > 0) Emit(burst);
            } else {
                mPlaying = false;
            }
        }
    }
    for (Particle& p : mParticles) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Draw(RenderContext& ctx) {
    if (mParticles.empty()) return;
    const Sprite* s = sprite.get();
    const Vec2 uvMin = s ? s->uvMin() : Vec2{0, 1}, uvMax = s ? s->uvMax() : Vec2{1, 0};
    // World-space particles already hold world positions; the others are stored relative to the
    // object and follow it.
    const Mat4 local = worldSpace ? Mat4{} : transform()->WorldMatrix();
    for (const Particle& p : mParticles) {
        const float t = p.age / p.lifetime;
        Color c = Color::Lerp(startColor, endColor, t);
        const Vec3 at = local.MultiplyPoint(p.position);
        Mat4 m = Mat4::TRS(at, {}, {p.size, p.size, 1});
        draw::Quad(ctx, s ? s->texture.get() : nullptr, m, {-0.5f, -0.5f, 1, 1}, uvMin, uvMax, c,
                   blendMode());
    }
}

}  // namespace engine
