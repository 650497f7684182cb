/*
 * Emits, ages and draws particles on a clock that only the animator phase advances. Play resets
 * the clock and the emission count; the registry's next step calls Simulate, which ages the living
 * particles and spawns those now due. Emit and bounds then read the particles without changing
 * them. Enabling a system registers it, and disabling clears its particles and takes it out. The
 * registry also holds the record of plays, shared by all systems.
 */
#include "engine/render/ParticlePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr size_t kPlayedKept = 10000;
constexpr int64_t kMostSpawnsPerStep = 10000;

// Steps every enabled particle system in the animator phase, in enable order, and keeps the
// record of plays.
class ParticleSystems : public EngineSystem {
  public:
    void OnAnimators() override {
        // Steps a copy, because a system enabled or disabled during a step changes the list and
        // would upset the loop. The copy can therefore hold systems that have since gone or been
        // disabled, hence the two checks on each.
        std::vector<Ref<ParticleSystem>> batch = systems;
        float dt = Time::deltaTime();
        for (auto& ref : batch)
            if (ParticleSystem* s = ref.get_if())
                if (s->isActiveAndEnabled()) s->SafeCall("ParticleSystem", [&] { s->Simulate(dt); });
    }
    void Add(ParticleSystem* s) {
        // Removing first prevents a double entry, which would step the system twice a frame; a
        // system added again moves to the end.
        Remove(s);
        systems.emplace_back(s);
    }
    void Remove(ParticleSystem* s) {
        // Also sweeps out references whose system no longer exists.
        std::erase_if(systems, [s](const Ref<ParticleSystem>& r) { return !r || r.get_if() == s; });
    }
    std::vector<Ref<ParticleSystem>> systems;
    std::vector<ParticleSystem::Played> played;
};

ParticleSystems& Registry() {
    return Engine::Get().System<ParticleSystems>();
}

// A direction on the unit circle for the index-th particle of a seed, the same on every run.
Vector2 Direction(uint32_t seed, int64_t index) {
    // The seed fills the upper 32 bits and the index the lower ones, so the pair gives distinct
    // inputs while the index stays below 2^32.
    uint64_t z = (static_cast<uint64_t>(seed) << 32) ^ static_cast<uint64_t>(index);
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The shift leaves 53 bits, which a double holds exactly; dividing by 2^53 gives a value from
    // 0 up to but not including 1, and so an angle under one full turn.
    double angle =
        static_cast<double>(z >> 11) / static_cast<double>(1ull << 53) * 2 * 3.14159265358979323846;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

}  // namespace

// ---- ParticleSystem ----

ParticleSystem::ParticleSystem() {
    sortingLayerName = "Particle";
}

void ParticleSystem::SetFrames(const std::vector<std::string>& spriteNames) {
    frames.clear();
    for (const auto& name : spriteNames) frames.push_back(Sprites::FindOrPlaceholder(name));
}

void ParticleSystem::OnEnable() {
    Registry().Add(this);
}

void ParticleSystem::OnDisable() {
    Stop(true);
    if (auto* r = Engine::Get().FindSystem<ParticleSystems>()) r->Remove(this);
}

void ParticleSystem::Play() {
    if (!isActiveAndEnabled()) return;
    emitting_ = true;
    time_ = 0;
    emitted_ = 0;
    auto& played = Registry().played;
    // Drops the oldest 5000 entries in one go when the record reaches 10000, rather than shifting
    // the whole vector on each later Play.
    if (played.size() >= kPlayedKept) played.erase(played.begin(), played.begin() + kPlayedKept / 2);
    played.push_back({gameObject().name(), Time::frameCount(), Time::time(), duration, startLifetime});
    fresh_ = true;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

// Counts the emission even when no particle is made, as otherwise Simulate would find the same
// index due again. A particle whose whole life fell within one long step is skipped.
void ParticleSystem::Spawn(int64_t index, float age) {
    if (particlesPerCycle <= 0 || age >= startLifetime) {
        ++emitted_;
        return;
    }
    particles_.push_back({age, Direction(seed, index)});
    ++emitted_;
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime > 0) {
        // Ageing comes before spawning: a new particle gets its exact age from Spawn and must not
        // have the step added again.
        for (auto& p : particles_) p.age += deltaTime;
        std::erase_if(particles_, [this](const Particle& p) { return p.age >= startLifetime; });
    }
    if (!emitting_) return;
    // The first step after Play emits at time 0, like an animator's first pose.
    if (fresh_)
        fresh_ = false;
    else if (deltaTime > 0)
        time_ += deltaTime;
    else
        return;
    // At least 1, so the division below holds for a count of zero or less; Spawn then makes no
    // particle.
    const int perCycle = std::max(particlesPerCycle, 1);
    const double interval = static_cast<double>(std::max(duration, 0.f)) / perCycle;
    // The cap ends the loop when a looping system has no duration: its interval is 0, so the next
    // particle would be due forever.
    for (int64_t spawns = 0; spawns < kMostSpawnsPerStep; ++spawns) {
        if (!loop && emitted_ >= perCycle) break;
        // Multiplying from the count avoids the rounding drift of a running sum. With duration 1
        // and 10 particles the interval is 0.1: a clock going from 0 to 0.25 emits those due at
        // 0.1 and 0.2, aged 0.15 and 0.05.
        double at = static_cast<double>(emitted_) * interval;  // emission time of the next particle
        if (at > time_) break;
        Spawn(emitted_, static_cast<float>(time_ - at));
    }
    // Tested after the spawn loop, so a step that jumps past the duration still emits what was due
    // before it.
    if (!loop && time_ >= duration) emitting_ = false;
}

std::array<Vector3, 4> ParticleSystem::Quad(const Particle& p) const {
    Placement world = transform().WorldPlacement();
    // The position follows from the age alone, so a speed changed in mid-flight moves the living
    // particles at once.
    Vector2 c = p.direction * (startSpeed * p.age);
    float h = startSize * 0.5f;
    return {world.Apply({c.x - h, c.y - h, 0}), world.Apply({c.x + h, c.y - h, 0}),
            world.Apply({c.x + h, c.y + h, 0}), world.Apply({c.x - h, c.y + h, 0})};
}

Bounds ParticleSystem::bounds() const {
    std::vector<Vector3> corners;
    for (const auto& p : particles_)
        for (const auto& v : Quad(p)) corners.push_back(v);
    return Bounds::FromPoints(corners);
}

void ParticleSystem::Emit(DrawList& list) const {
    for (const auto& p : particles_) {
        DrawItem item = MakeItem(DrawKind::Quad);
        // Runs from 0 at birth towards 1 at death and drives both the fade and the frame choice.
        float life = startLifetime > 0 ? p.age / startLifetime : 1.f;
        item.color = {item.color.r * startColor.r, item.color.g * startColor.g, item.color.b * startColor.b,
                      item.color.a * startColor.a * (1 - life)};
        item.quad = Quad(p);
        if (!frames.empty()) {
            // With 4 frames a life of 0.5 picks frame 2; a life of 1 would give 4, which the
            // minimum brings back to 3.
            size_t frame =
                std::min(frames.size() - 1, static_cast<size_t>(life * static_cast<float>(frames.size())));
            if (const SpritePtr& s = frames[frame]) {
                item.texture = s->name;
                item.textureData = s->texture;
                item.placeholder = s->placeholder;
                const Rect& uv = s->uv;
                // The uv corners follow the order of Quad's corners, so the two must be changed
                // together.
                item.quadUv = {Vector2{uv.x, uv.y}, Vector2{uv.x + uv.width, uv.y},
                               Vector2{uv.x + uv.width, uv.y + uv.height}, Vector2{uv.x, uv.y + uv.height}};
            }
        }
        list.items.push_back(std::move(item));
    }
}

const std::vector<ParticleSystem::Played>& ParticleSystem::PlayedRecord() {
    return Registry().played;
}

void ParticleSystem::ClearPlayedRecord() {
    Registry().played.clear();
}

// ---- ParticlePlayer ----

void ParticlePlayer::Awake() {
    // Systems set in either list before Awake are kept, and the search is skipped.
    if (!particleSystems.empty() || !subParticleSystems.empty()) return;
    std::vector<Ref<ParticleSystem>> found;
    for (ParticleSystem* s : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        found.emplace_back(s);
    SetSystems(std::move(found));
}

void ParticlePlayer::SetSystems(std::vector<Ref<ParticleSystem>> main, std::vector<Ref<ParticleSystem>> sub) {
    particleSystems = std::move(main);
    subParticleSystems = std::move(sub);
    for (auto* list : {&particleSystems, &subParticleSystems})
        for (auto& s : *list)
            if (ParticleSystem* p = s.get_if()) p->sortingLayerName = "Particle";
}

void ParticlePlayer::Stop(bool clear) {
    for (auto* list : {&particleSystems, &subParticleSystems})
        for (auto& s : *list)
            if (ParticleSystem* p = s.get_if()) p->Stop(clear);
}

float ParticlePlayer::PlayAll(const std::vector<Ref<ParticleSystem>>& systems) {
    float longest = 0;
    for (const auto& s : systems) {
        ParticleSystem* p = s.get_if();
        if (!p) continue;
        p->Play();
        // An inactive system ignores Play, yet its total time still counts here.
        longest = std::max(longest, p->totalTime());
    }
    return longest;
}

}  // namespace engine
