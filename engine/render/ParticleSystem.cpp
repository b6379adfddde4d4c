/*
 * Moves particles on the CPU: Update hands the frame time to Simulate, which ages and moves the
 * living ones, erases the expired and then spawns new ones at the set rate. Emit spawns at once,
 * whatever emissionEnabled says. Both go through Spawn, which enforces maxParticles and stores
 * positions in the simulation space; WorldPosition converts them for drawing.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

std::uint32_t ParticleSystem::NextSeed() {
    static std::uint32_t counter = 0;
    // The `| 1u` applies to the whole product and keeps the seed nonzero: the xorshift in Next01
    // would stay at zero forever.
    return 0x9E3779B9u * ++counter | 1u;
}

float ParticleSystem::Next01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ >> 8) / float(1u << 24);
}

Vec3 ParticleSystem::RandomInSphere() {
    for (;;) {
        const Vec3 p(Next01() * 2 - 1, Next01() * 2 - 1, Next01() * 2 - 1);
        if (glm::dot(p, p) <= 1) return p;
    }
}

void ParticleSystem::Spawn() {
    if (int(particles_.size()) >= maxParticles) return;
    Particle p;
    p.lifetime = std::max(startLifetime, 1e-3f);
    Vec3 dir = glm::dot(direction, direction) > 1e-12f ? glm::normalize(direction) + RandomInSphere() * spread
                                                       : RandomInSphere();
    if (glm::dot(dir, dir) < 1e-12f) dir = {0, 1, 0};
    dir = glm::normalize(dir);
    Vec3 start = RandomInSphere() * shapeRadius;
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        start = t.TransformPoint(start);
        dir = t.rotation() * dir;
    }
    p.position = start;
    p.velocity = dir * startSpeed;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!emissionEnabled) {
        pending_ = 0;
        return;
    }
    // The fraction carries over: 10 per second over 0.25 s gives 2.5, so two spawn and 0.5 waits.
    // At the cap the count is still used up, so no burst builds up.
    pending_ += rateOverTime * dt;
    while (pending_ >= 1) {
        pending_ -= 1;
        Spawn();
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

}  // namespace engine
