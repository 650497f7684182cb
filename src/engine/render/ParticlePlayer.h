#pragma once
// Particle effects. A ParticleSystem is one emitter on an object: over its duration it emits its
// particles at even intervals, each flying out from the object at its start speed in a direction
// drawn from the system's seed and fading out over its start lifetime. Particles live in the
// object's space, so the object's scale scales the burst; texture-sheet frames are sprites shown
// one after another over a particle's life. Systems advance in the animator phase on scaled time,
// so a headless run is the same every time, and every Play is recorded with its frame and time.
//
// A ParticlePlayer plays a set of systems (and a second set of sub-systems) and answers how long
// the effect lasts: the largest duration + start lifetime among them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystem : public Renderer {
  public:
    ParticleSystem();

    float duration = 1;       // seconds of emission
    float startLifetime = 1;  // seconds each particle lives
    bool loop = false;        // emit again every duration
    int particlesPerCycle = 10;
    float startSpeed = 1;    // world units a second, in the object's space
    float startSize = 0.2f;  // world units
    Color startColor = Color::white;
    uint32_t seed = 1;
    // Frames over a particle's life; none draws plain quads in the start colour.
    std::vector<SpritePtr> frames;
    void SetFrames(const std::vector<std::string>& spriteNames);

    // Starts emitting from the beginning (particles still alive fly on); the first particle leaves
    // in the next animator phase. Nothing on an inactive object.
    void Play();
    // Ends emission; with clear the living particles go too.
    void Stop(bool clear = false);
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    // Seconds since Play.
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // How long one play lasts, from Play until its last particle dies.
    float totalTime() const { return duration + startLifetime; }

    // One animator-phase step.
    void Simulate(float deltaTime);

    Bounds bounds() const override;
    void Emit(DrawList& list) const override;

    void OnEnable() override;
    void OnDisable() override;

    struct Played {
        std::string object;
        int64_t frame = 0;
        double time = 0;  // scaled game time of the frame
        float duration = 0, startLifetime = 0;
    };
    // Every Play since the engine started, in order.
    static const std::vector<Played>& PlayedRecord();
    static void ClearPlayedRecord();

  private:
    struct Particle {
        float age = 0;
        Vector2 direction;
    };
    std::array<Vector3, 4> Quad(const Particle& p) const;
    void Spawn(int64_t index, float age);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool fresh_ = false;
    float time_ = 0;
    int64_t emitted_ = 0;  // particles emitted since Play
};

class ParticlePlayer : public Component {
  public:
    std::vector<Ref<ParticleSystem>> particleSystems;
    std::vector<Ref<ParticleSystem>> subParticleSystems;

    // The systems below this object (itself included) become its main systems, unless some were set.
    void Awake() override;
    // Sets both lists and puts every renderer of them on the sorting layer "Particle".
    void SetSystems(std::vector<Ref<ParticleSystem>> main, std::vector<Ref<ParticleSystem>> sub = {});

    // Plays the main systems; the seconds until the last particle dies.
    float Play() { return PlayAll(particleSystems); }
    float PlaySubParticle() { return PlayAll(subParticleSystems); }
    void Stop(bool clear = false);

    // Plays each live system; the largest duration + start lifetime among them, 0 for none.
    static float PlayAll(const std::vector<Ref<ParticleSystem>>& systems);
};

}  // namespace engine
