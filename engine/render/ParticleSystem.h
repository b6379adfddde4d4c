#pragma once
// Simple CPU particles drawn as camera-facing soft discs: glows and trails. Simulated in Update with the
// game's frame time, headless too; draws of its own random generator leave the game's sequence alone.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace engine {

class ParticleSystem : public Behaviour<ParticleSystem> {
  public:
    enum class SimulationSpace { Local, World };

    struct Particle {
        Vec3 position;  // in the simulation space
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
    };

    bool emissionEnabled = true;  // new particles appear; existing ones live out their lifetime either way
    float rateOverTime = 10;      // particles per second
    float startLifetime = 1;
    float startSpeed = 1;
    float startSize = 0.3f;
    float endSize = 0.3f;
    Vec4 startColor{1, 1, 1, 1};  // colour over life: start to end
    Vec4 endColor{1, 1, 1, 0};
    SimulationSpace simulationSpace = SimulationSpace::Local;
    Vec3 direction{0, 1, 0};  // local direction of the start velocity; zero: any direction
    float spread = 0.5f;      // 0: exactly along the direction; 1 and more: widely scattered
    float shapeRadius = 0;    // particles start inside a sphere of this radius
    Vec3 gravity{0, 0, 0};    // units per second squared, in the simulation space
    int maxParticles = 200;
    bool additive = true;  // glows add light; false blends

    void SetEmission(bool on) { emissionEnabled = on; }
    void Emit(int count);
    void Clear() { particles_.clear(); }

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return int(particles_.size()); }
    Vec3 WorldPosition(const Particle& p) const;
    Vec4 ColorAt(float lifeFraction) const { return glm::mix(startColor, endColor, lifeFraction); }
    float SizeAt(float lifeFraction) const { return startSize + (endSize - startSize) * lifeFraction; }

    // Advances the particles by `dt` seconds; Update calls it with the frame time.
    void Simulate(float dt);
    void Update() override;
    // The renderer draws the enabled ones from the engine's list.
    int registryKind() const override { return RegistryKindOf<ParticleSystem>(); }

  private:
    float Next01();
    Vec3 RandomInSphere();
    void Spawn();

    std::vector<Particle> particles_;
    float pending_ = 0;
    std::uint32_t rng_ = NextSeed();
    static std::uint32_t NextSeed();
};

}  // namespace engine
