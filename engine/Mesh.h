#pragma once
// Meshes drawn as triangles by the backend: a mesh renderer draws a mesh with a
// texture or a sprite's part of one. A strip mesh is a band of quads along x that can
// bend: each column is moved up or down by an offset function, which is how a fish's
// body swims. Particles are simple quads born, moved and faded by a particle system.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Renderer.h"

namespace engine {

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;       // texture coordinates 0..1 over the sprite or texture, v down
    std::vector<Color> colors;  // optional, one per vertex
    std::vector<uint32_t> indices;

    // A band length x height centred on the origin, cut into `segments` columns of quads.
    static Mesh Strip(float length, float height, int segments);
    // Moves every column of a strip made by Strip: offset(t) for t = 0 at the left end
    // and 1 at the right end, added to the column's y.
    void BendStrip(const std::function<float(float)>& offset);

private:
    std::vector<Vec3> mRest;  // a strip's unbent vertices
    int mSegments = 0;
};

class MeshRenderer : public Renderer {
public:
    const char* TypeName() const override { return "MeshRenderer"; }
    Mesh mesh;
    // Drawn with the sprite's part of its texture, or with a whole texture when set.
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Texture> texture;
    Color color = Color::White();
    void Draw(RenderContext& ctx) override;
};

class ParticleSystem : public Renderer {
public:
    const char* TypeName() const override { return "ParticleSystem"; }
    std::shared_ptr<Sprite> sprite;  // a white square when unset
    float duration = 1;              // seconds of emission a cycle
    bool looping = false;
    bool playOnAwake = true;
    float emissionRate = 20;  // particles a second
    int burst = 0;            // particles at once when a cycle starts
    int maxParticles = 200;
    Vec2 lifetime{0.6f, 1.0f};  // seconds, random between
    Vec2 speed{1, 2};           // units a second
    Vec2 size{0.1f, 0.2f};
    float spreadDegrees = 360;  // around +y
    float shapeRadius = 0;      // born within this distance of the centre
    Vec3 gravity{};
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    bool worldSpace = true;  // particles stay where born when the object moves

    void Play();
    void Stop();  // no more births; live particles finish
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return mPlaying; }
    // Playing or particles still alive.
    bool isAlive() const { return mPlaying || !mParticles.empty(); }
    size_t particleCount() const { return mParticles.size(); }
    void Simulate(float seconds);
    void Draw(RenderContext& ctx) override;

protected:
    void Start() override {
        if (playOnAwake) Play();
    }
    void Update() override;

private:
    struct Particle {
        Vec3 position, velocity;
        float age, lifetime, size;
    };
    std::vector<Particle> mParticles;
    bool mPlaying = false;
    float mElapsed = 0, mEmitDebt = 0;
    RandomGenerator mRandom{12345};
};

}  // namespace engine
