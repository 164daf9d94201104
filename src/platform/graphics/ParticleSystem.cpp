/*
 * Emits particles in a cone around the object's up axis and moves them under gravity until their
 * lifetime ends. Play seeds the system's own generator and emits a first burst; each Update then
 * calls Simulate, which ages, moves and removes particles and, when looping, emits more. Stop only
 * ends emission and lets living particles finish, while disabling removes them at once. Systems
 * are listed from construction to destruction, whether they play or not.
 */
#include "platform/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Quaternion.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(ParticleSystem)

namespace {
constexpr float kGravity = 9.81f;
constexpr int kMaxParticles = 2000;

std::vector<ParticleSystem*>& Live() {
    static std::vector<ParticleSystem*> list;
    return list;
}
}  // namespace

ParticleSystem::ParticleSystem() { Live().push_back(this); }
ParticleSystem::~ParticleSystem() { std::erase(Live(), this); }

const std::vector<ParticleSystem*>& ParticleSystem::all() { return Live(); }

void ParticleSystem::Load(const ComponentReader& r) {
    r.Read("count", count);
    r.Read("lifetime", lifetime);
    r.Read("speed", speed);
    r.Read("size", size);
    r.Read("endSize", endSize);
    r.Read("startColor", startColor);
    r.Read("endColor", endColor);
    r.Read("gravity", gravity);
    r.Read("playOnAwake", playOnAwake);
    r.Read("spread", spread);
    r.Read("loop", loop);
    r.Read("randomness", randomness);
    if (count < 0 || count > kMaxParticles)
        r.Child("count").Fail("expected a particle count from 0 to " + std::to_string(kMaxParticles));
    // Simulate divides by the lifetime to get the emission rate, so zero has to be refused here.
    if (lifetime <= 0) r.Child("lifetime").Fail("a particle's lifetime must be greater than zero");
    if (size < 0) r.Child("size").Fail("a particle's size cannot be negative");
    if (endSize < 0) r.Child("endSize").Fail("a particle's size cannot be negative");
    if (spread < 0 || spread > 360) r.Child("spread").Fail("expected a cone angle from 0 to 360 degrees");
    if (randomness < 0 || randomness > 1) r.Child("randomness").Fail("expected a value from 0 to 1");
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    Clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Particles still alive from an earlier run stay. The shared Random gives only the seed, so the
// number of particles does not affect how many values others draw from it. A looping system also
// starts with the full burst.
void ParticleSystem::Play() {
    rng_.InitState(static_cast<uint32_t>(Random::Range(0, 0x7fffffff)));
    playing_ = true;
    emitCarry_ = 0;
    Emit(count);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // gravity is a multiplier on downward world y, so a negative value makes particles rise.
    Vector3 pull(0, -kGravity * gravity * dt, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity is updated before position, so the step already moves with the new speed.
        p.velocity += pull;
        p.position += p.velocity * dt;
    }
    // The dead are removed before emission, which frees their places under the limit. New
    // particles are added last and first move in the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    if (loop) {
        // Carries the fraction of a particle over to later steps. With count 10, lifetime 2 and dt
        // 0.1 each step adds 0.5, so one particle appears every second step; without the carry,
        // rounding down would emit none.
        emitCarry_ += dt * static_cast<float>(count) / lifetime;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    } else if (particles_.empty()) {
        playing_ = false;  // the burst is over
    }
}

void ParticleSystem::Emit(int n) {
    // The limit covers living particles too: with 1990 alive, a request for 50 adds 10.
    n = std::min(n, kMaxParticles - static_cast<int>(particles_.size()));
    if (n <= 0 || !gameObject()) return;
    Transform* t = transform();
    // Origin and rotation are taken in world space at emission, so particles already in flight do
    // not follow a moving object.
    Vector3 origin = t->position();
    Quaternion rot = t->rotation();
    // spread is the full angle: 60 gives 30 degrees to each side, 0 goes straight up and 360
    // covers the whole sphere.
    float halfCone = Mathf::Clamp(spread * 0.5f, 0.0f, 180.0f) * Mathf::Deg2Rad;
    for (int i = 0; i < n; ++i) {
        // Uniform over the spherical cap around local up.
        float cosMax = std::cos(halfCone);
        // The area of a cap grows evenly with its height, so the cosine is drawn evenly; drawing
        // the angle itself would crowd particles around the axis.
        float cosTheta = rng_.Range(cosMax, 1.0f);
        // Rounding could push the difference slightly below zero, and the root would then be NaN.
        float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        float phi = rng_.Range(0.0f, 2 * Mathf::PI);
        Vector3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        float speedFactor = 1 + randomness * rng_.Range(-1.0f, 1.0f);
        // Lifetime varies half as much as speed. At randomness 1 speed ranges from 0 to 2 times
        // its setting, but lifetime from 0.5 to 1.5, so it stays positive.
        float lifeFactor = 1 + randomness * rng_.Range(-0.5f, 0.5f);
        Particle p;
        p.position = origin;
        p.velocity = rot * local * (speed * speedFactor);
        p.lifetime = lifetime * lifeFactor;
        particles_.push_back(p);
    }
}

// Colour and size are worked out from age on each call and not stored, so changing the settings
// also affects particles already alive.
Color ParticleSystem::ColorOf(const Particle& p) const { return Color::Lerp(startColor, endColor, p.normalizedAge()); }

// With size 1 and endSize 0.2, a normalized age of 0.5 gives 0.6.
float ParticleSystem::SizeOf(const Particle& p) const { return Mathf::Lerp(size, endSize, p.normalizedAge()); }

}  // namespace orvo
