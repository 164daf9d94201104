#pragma once
// A burst of particles simulated on the CPU (headless too, deterministic:
// each Play takes one seed from Random). Particles start at the object,
// fly out in a cone around its up axis, fall with gravity and fade from
// startColor to endColor over their lifetime; the renderer draws them as
// camera-facing quads.
//
// Content settings: "count" (particles per burst), "lifetime" (s), "speed",
// "size", "endSize", "startColor", "endColor", "gravity" (multiplier of the
// 9.81 m/s² pull), "playOnAwake" (plays each time the object is activated),
// "spread" (cone angle in degrees: 0 straight up, 180 a hemisphere, 360 all
// round), "loop" (keep emitting count particles per lifetime), "randomness"
// (0..1, spread of speed and lifetime).
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/RandomStream.h"
#include "platform/Vector3.h"

namespace orvo {

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Behaviour {
public:
    ParticleSystem();
    ~ParticleSystem() override;
    const char* TypeName() const override { return "ParticleSystem"; }
    void Load(const ComponentReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    int count = 20;
    float lifetime = 1.0f;
    float speed = 4.0f;
    float size = 0.25f;
    float endSize = 0.1f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float gravity = 0.5f;
    bool playOnAwake = true;
    float spread = 60.0f;
    bool loop = false;
    float randomness = 0.3f;

    // Starts a burst (restarts when already playing; old particles stay).
    void Play();
    // Stops emitting; live particles fly on and fade.
    void Stop();
    // Removes every live particle.
    void Clear();
    // Emitting (or waiting to emit) since Play and not stopped; a burst
    // stops playing once its last particle has died.
    bool isPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Advances the simulation by dt seconds (Update does it with deltaTime).
    void Simulate(float dt);

    static const std::vector<ParticleSystem*>& all();

private:
    void Emit(int n);

    std::vector<Particle> particles_;
    RandomStream rng_;
    bool playing_ = false;
    float emitCarry_ = 0;
};

}  // namespace orvo
