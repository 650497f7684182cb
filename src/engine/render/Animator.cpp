/*
 * Plays keyframed states on game objects. Controllers are read from JSON, checked, sorted by time
 * and cached by name; an animator points at one state of its controller and keeps a running time.
 * Enabled animators register with a system that advances them in the animator phase. Each advance
 * moves the time, poses the targets and then sends the events passed, in that order. Event
 * handlers may switch state, replace the controller or destroy the object, so a generation counter
 * raised by Play and SetController tells the running step when to stop.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
using Controller = AnimatorController;

// Advances every enabled animator in the animator phase, in the order they were enabled, and
// keeps the controllers loaded by name.
class AnimationSystem : public EngineSystem {
  public:
    void OnAnimators() override {
        // Works on a copy, because event handlers may enable or disable animators and so change
        // the list during the loop. One added now waits for the next pass; one destroyed meanwhile
        // shows up as a null reference.
        std::vector<Ref<Animator>> batch = animators;
        float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
        for (auto& ref : batch) {
            Animator* a = ref.get_if();
            if (!a || !a->isActiveAndEnabled()) continue;
            a->SafeCall("Animator", [&] { a->Advance(a->unscaledTime ? unscaled : scaled); });
        }
    }
    // Removing first prevents a double entry, which would advance the animator twice a frame, and
    // moves a re-enabled one to the end of the order.
    void Add(Animator* a) {
        Remove(a);
        animators.emplace_back(a);
    }
    void Remove(Animator* a) {
        // Sweeps out references to destroyed animators as well.
        std::erase_if(animators, [a](const Ref<Animator>& r) { return !r || r.get_if() == a; });
    }

    std::vector<Ref<Animator>> animators;
    // A null entry records a load that failed, so it is not tried again. The transparent
    // comparison lets a string_view be looked up without building a string.
    std::map<std::string, AnimatorControllerPtr, std::less<>> controllers;
};

// Reports bad data by exception; the path names the exact spot in the file, and
// AnimatorController::Load turns it into a log line.
[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    throw json::Error(path + ": " + why);
}

float ReadTime(const Json& j, const std::string& path) {
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0)
        Fail(path, "a time must be a number of seconds, 0 or more");
    return j.get<float>();
}

// Leaves the target untouched and returns false when the name is unknown.
bool ReadProperty(std::string_view name, Controller::Property* p) {
    static const std::pair<const char*, Controller::Property> kNames[] = {
        {"position", Controller::Property::Position}, {"scale", Controller::Property::Scale},
        {"rotation", Controller::Property::Rotation}, {"color", Controller::Property::Color},
        {"alpha", Controller::Property::Alpha},       {"sprite", Controller::Property::Sprite},
        {"active", Controller::Property::Active},
    };
    for (auto& [n, v] : kNames)
        if (name == n) {
            *p = v;
            return true;
        }
    return false;
}

void ReadNumbers(const Json& j, const std::string& path, Controller::Key& key, int minSize, int maxSize) {
    if (j.is_number()) {
        if (minSize > 1) Fail(path, "expected a list of " + std::to_string(minSize) + " numbers");
        // A single number fills every component while size stays 1, so the caller can tell it from
        // a list. Only properties that accept one number, such as scale, get this far.
        key.v[0] = key.v[1] = key.v[2] = key.v[3] = j.get<float>();
        key.size = 1;
        return;
    }
    if (!j.is_array() || static_cast<int>(j.size()) < minSize || static_cast<int>(j.size()) > maxSize)
        Fail(path, "expected " + std::to_string(minSize) + " to " + std::to_string(maxSize) + " numbers");
    key.size = static_cast<int>(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || !std::isfinite(j[i].get<double>())) Fail(path, "expected numbers");
        key.v[i] = j[i].get<float>();
    }
}

Controller::Key ReadKey(const Json& j, const std::string& path, Controller::Property property) {
    if (!j.is_array() || j.size() != 2) Fail(path, "a key is [time, value]");
    Controller::Key key;
    key.time = ReadTime(j[0], path);
    const Json& v = j[1];
    switch (property) {
        case Controller::Property::Position:
            ReadNumbers(v, path, key, 2, 3);
            break;
        case Controller::Property::Scale:
            ReadNumbers(v, path, key, 1, 3);
            // A bare number scales uniformly: 2 becomes (2, 2, 2), with the size raised to 3 so
            // that Pose applies z too. A pair like [2, 3] keeps size 2 and leaves z alone.
            if (key.size == 1) key.size = 3;
            break;
        case Controller::Property::Rotation:
        case Controller::Property::Alpha:
            if (!v.is_number() || !std::isfinite(v.get<double>())) Fail(path, "expected a number");
            key.v[0] = v.get<float>();
            key.size = 1;
            break;
        case Controller::Property::Color:
            if (v.is_string()) {
                auto c = Color::FromHex(v.get<std::string>());
                if (!c) Fail(path, "\"" + v.get<std::string>() + "\" is not a colour like \"#FF8800\"");
                key.v[0] = c->r, key.v[1] = c->g, key.v[2] = c->b, key.v[3] = c->a;
                key.size = 4;
            } else {
                ReadNumbers(v, path, key, 3, 4);
                // Three numbers give an opaque colour.
                if (key.size == 3) key.v[3] = 1;
                key.size = 4;
            }
            break;
        case Controller::Property::Sprite:
            if (!v.is_string()) Fail(path, "expected a sprite name");
            key.sprite = v.get<std::string>();
            break;
        case Controller::Property::Active:
            if (!v.is_boolean()) Fail(path, "expected true or false");
            key.on = v.get<bool>();
            break;
    }
    return key;
}

Controller::State ReadState(const std::string& name, const Json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, "a state is an object");
    Controller::State s;
    s.name = name;
    // The time of the last key or event seen, which becomes the state's length when the file gives
    // none.
    float latest = 0;
    if (auto it = j.find("tracks"); it != j.end()) {
        if (!it->is_array()) Fail(path + ".tracks", "expected a list of tracks");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& t = (*it)[i];
            std::string tp = path + ".tracks[" + std::to_string(i) + "]";
            if (!t.is_object()) Fail(tp, "a track is an object");
            Controller::Track track;
            if (auto p = t.find("path"); p != t.end()) {
                if (!p->is_string()) Fail(tp + ".path", "expected a path like \"child/grandchild\"");
                track.path = p->get<std::string>();
            }
            auto prop = t.find("property");
            if (prop == t.end() || !prop->is_string() ||
                !ReadProperty(prop->get<std::string>(), &track.property))
                Fail(tp + ".property", "expected position, scale, rotation, color, alpha, sprite or active");
            auto keys = t.find("keys");
            if (keys == t.end() || !keys->is_array() || keys->empty())
                Fail(tp + ".keys", "expected a list of keys");
            for (size_t k = 0; k < keys->size(); ++k)
                track.keys.push_back(
                    ReadKey((*keys)[k], tp + ".keys[" + std::to_string(k) + "]", track.property));
            // Span needs the keys in time order. The stable sort keeps keys with the same time in
            // file order, so two keys at one time make a jump from the first value to the second.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
            latest = std::max(latest, track.keys.back().time);
            s.tracks.push_back(std::move(track));
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) Fail(path + ".events", "expected a list of events");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            std::string ep = path + ".events[" + std::to_string(i) + "]";
            if (!e.is_object()) Fail(ep, "an event is an object");
            Controller::AnimationEvent ev;
            auto t = e.find("time");
            if (t == e.end()) Fail(ep + ".time", "missing");
            ev.time = ReadTime(*t, ep + ".time");
            auto f = e.find("function");
            if (f == e.end() || !f->is_string() || f->get<std::string>().empty())
                Fail(ep + ".function", "expected the name of the handler");
            ev.function = f->get<std::string>();
            // Counts the argument kinds given, because each one found overwrites ev.argument.
            int arguments = 0;
            if (auto a = e.find("int"); a != e.end()) {
                if (!a->is_number_integer()) Fail(ep + ".int", "expected a whole number");
                ev.argument = a->get<int32_t>();
                ++arguments;
            }
            if (auto a = e.find("float"); a != e.end()) {
                if (!a->is_number()) Fail(ep + ".float", "expected a number");
                ev.argument = a->get<float>();
                ++arguments;
            }
            if (auto a = e.find("string"); a != e.end()) {
                if (!a->is_string()) Fail(ep + ".string", "expected a text");
                ev.argument = a->get<std::string>();
                ++arguments;
            }
            if (arguments > 1) Fail(ep, "an event takes one argument at most");
            latest = std::max(latest, ev.time);
            s.events.push_back(std::move(ev));
        }
        // FireEvents stops at the first event that is too late, so it depends on this order;
        // events with equal times are sent in file order.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    s.length = latest;
    if (auto it = j.find("length"); it != j.end()) {
        // A given length may cut keys off but not events, since an event past the end would never
        // be sent. With length 1, an event at 1.5 is an error, while a key at 1.5 still shapes the
        // movement towards it.
        s.length = ReadTime(*it, path + ".length");
        for (const auto& ev : s.events)
            if (ev.time > s.length)
                Fail(path + ".events", "the event '" + ev.function + "' at " + FormatFloat(ev.time) +
                                           " s comes after the state's length " + FormatFloat(s.length) +
                                           " s");
    }
    if (auto it = j.find("loop"); it != j.end()) {
        if (!it->is_boolean()) Fail(path + ".loop", "expected true or false");
        s.loop = it->get<bool>();
    }
    return s;
}

AnimationSystem& Animation() {
    return Engine::Get().System<AnimationSystem>();
}

// Lets currentState return a reference when no state is playing.
const std::string kNoState;

}  // namespace

// ---- controller ----

AnimatorControllerPtr AnimatorController::FromJson(const Json& j, std::string name) {
    if (!j.is_object()) Fail(name, "a controller is an object");
    auto c = std::make_shared<AnimatorController>();
    c->name_ = std::move(name);
    if (auto it = j.find("states"); it != j.end()) {
        if (!it->is_object()) Fail(c->name_ + ": states", "expected an object of states by name");
        for (auto& [stateName, state] : it->items())
            c->states_.push_back(ReadState(stateName, state, c->name_ + ": states." + stateName));
    }
    if (auto it = j.find("default"); it != j.end()) {
        if (!it->is_string()) Fail(c->name_ + ": default", "expected a state name");
        c->default_ = it->get<std::string>();
        // Checked after the states are read, so a named default is known to exist by the time an
        // animator plays it.
        if (!c->Find(c->default_)) Fail(c->name_ + ": default", "there is no state '" + c->default_ + "'");
    }
    return c;
}

// Animators asking for the same name share one controller. Each name is read once: a missing or
// broken file is logged then, and later calls get the cached null without another message.
AnimatorControllerPtr AnimatorController::Load(std::string_view name) {
    AnimationSystem& system = Animation();
    if (auto it = system.controllers.find(name); it != system.controllers.end()) return it->second;
    std::string path = "animations/" + std::string(name) + ".json";
    AnimatorControllerPtr controller;
    if (!Resources::Exists(path)) {
        Log::Warning("Animation not found: " + path + "; its animators stay still");
    } else if (auto text = Resources::ReadText(path)) {
        std::string error;
        if (auto doc = json::Parse(*text, &error)) {
            try {
                controller = FromJson(*doc, path);
            } catch (const json::Error& e) {
                Log::Error(std::string(e.what()) + "; its animators stay still");
            }
        } else {
            Log::Error(path + " could not be read (" + error + "); its animators stay still");
        }
    }
    system.controllers.emplace(std::string(name), controller);
    return controller;
}

// The pointer leads into the controller's own list, so it is good only while the controller lives.
const AnimatorController::State* AnimatorController::Find(std::string_view state) const {
    for (const auto& s : states_)
        if (s.name == state) return &s;
    return nullptr;
}

// ---- animator ----

void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    // The old state belongs to the controller just released and may be gone, so the pointer must
    // not outlive this call.
    current_ = nullptr;
    time_ = 0;
    finished_ = false;
    fresh_ = false;
    // Raised here as well as in Play, because a controller without a default state never reaches
    // Play, and a step in progress must still notice the change.
    ++generation_;
    if (controller_ && !controller_->defaultState().empty()) Play(controller_->defaultState());
}

bool Animator::SetController(std::string_view name) {
    AnimatorControllerPtr c = AnimatorController::Load(name);
    // Also done when the load failed: the animator then drops its previous controller and stands
    // still.
    SetController(c);
    return c != nullptr;
}

// Restarts the state from 0 even if it is already playing. An unknown name leaves the current
// state running.
void Animator::Play(std::string_view state) {
    const AnimatorController::State* s = controller_ ? controller_->Find(state) : nullptr;
    if (!s) {
        // The insertion succeeds only the first time, so each missing state is reported once per
        // animator.
        if (reported_.emplace("state:" + std::string(state)).second)
            Log::Warning(
                "Animator on '" + gameObject().name() + "': no state '" + std::string(state) + "' in " +
                (controller_ ? "'" + controller_->name() + "'" : std::string("its missing controller")));
        return;
    }
    current_ = s;
    time_ = 0;
    // Nothing is posed or sent here; the next Advance shows time 0 first.
    fresh_ = true;
    finished_ = false;
    ++generation_;
}

const std::string& Animator::currentState() const {
    return current_ ? current_->name : kNoState;
}

float Animator::normalizedTime() const {
    if (!current_) return 0;
    if (current_->length <= 0) return finished_ ? 1.f : 0.f;
    // The time of a looping state is not wrapped, so this grows past 1: at 5 s into a 2 s loop it
    // is 2.5, halfway through the third cycle.
    return time_ / current_->length;
}

void Animator::OnEnable() {
    Animation().Add(this);
    // Like a view taken from a pool, an animator that comes back starts over in its default state.
    if (controller_ && !controller_->defaultState().empty()) Play(controller_->defaultState());
}

void Animator::OnDisable() {
    // Looks the system up and accepts that there may be none, in which case there is nothing to
    // leave.
    if (auto* system = Engine::Get().FindSystem<AnimationSystem>()) system->Remove(this);
}

void Animator::Advance(float deltaTime) {
    if (!controller_ || !current_) return;
    AnimatorControllerPtr keep = controller_;  // a handler may replace the controller
    // A reference into the controller's states; it stays valid through the handlers below because
    // of the extra owner above.
    const AnimatorController::State& s = *current_;
    // Compared after the handlers have run: a different value means another state or controller
    // took over, and its time and flags must not be touched.
    const uint64_t generation = generation_;
    // The first step after Play ignores deltaTime, so the pose at 0 is shown and events at exactly
    // 0 are sent, which the later steps leave out. A non-looping state of zero length ends right
    // here.
    if (fresh_) {
        fresh_ = false;
        Pose(0);
        if (!FireEvents(0, 0, true)) return;
        if (generation_ == generation && !s.loop && s.length <= 0) {
            finished_ = true;
            stateEnded.Raise(s.name);
        }
        return;
    }
    if (finished_) return;
    float step = deltaTime * speed;
    // Written this way round so that NaN stops here too. A zero or negative speed holds the
    // current pose.
    if (!(step > 0)) return;
    float from = time_;
    // A looping state of zero length is handled here as well, because the loop arithmetic divides
    // by the length; it ends on the step after its first.
    if (!s.loop || s.length <= 0) {
        // Stopping exactly at the length lets events placed at the very end fire, and no time
        // beyond it is posed.
        float to = std::min(from + step, s.length);
        // Stored before any handler runs: handlers see the new time, and a Play from one of them
        // is not overwritten afterwards.
        time_ = to;
        Pose(to);
        if (!FireEvents(from, to, false) || generation_ != generation) return;
        if (to >= s.length) {
            finished_ = true;
            stateEnded.Raise(s.name);
        }
        return;
    }
    // Looping: an event at t of cycle k happens at k * length + t; fire those in (from, to].
    double length = s.length;
    double to = static_cast<double>(from) + step;
    // Kept unwrapped, since the cycle numbers below are worked out from it; only the pose uses the
    // remainder.
    time_ = static_cast<float>(to);
    Pose(static_cast<float>(std::fmod(to, length)));
    // With length 2, from 1.5 and to 4.5, the cycles are 0 to 2. Shifted into each cycle's own
    // time, the ranges are (1.5, 4.5], (-0.5, 2.5] and (-2.5, 0.5]: the rest of the first cycle,
    // the whole second and the start of the third.
    auto first = static_cast<int64_t>(std::floor(from / length));
    // Bounds the work when a long step meets a very short state: at most 1001 cycles send their
    // events, while the time still moves the full step.
    auto last = std::min(static_cast<int64_t>(std::floor(to / length)), first + 1000);
    for (int64_t k = first; k <= last; ++k) {
        double base = static_cast<double>(k) * length;
        if (!FireEvents(static_cast<float>(from - base), static_cast<float>(to - base), false)) return;
    }
}

// Sends the events in (from, to], or [from, to] when includeFrom is set. The open start keeps an
// event on the boundary between two steps from being sent twice. A false result means the caller
// must stop at once, without touching the animator, which may no longer exist.
bool Animator::FireEvents(float from, float to, bool includeFrom) {
    const uint64_t generation = generation_;
    const AnimatorController::State* s = current_;
    Ref<Animator> self(this);
    for (const auto& e : s->events) {
        if (e.time > to) break;
        if (e.time < from || (e.time == from && !includeFrom)) continue;
        gameObject().SendMessage(e.function, e.argument, true);
        // A handler may play another state, disable the animator or destroy its object.
        if (!self || generation_ != generation || !isActiveAndEnabled()) return false;
    }
    return true;
}

// Finds a track's target, an empty path being the animator's own object. It is looked up again for
// each pose, so a child added later is picked up; until then the track is skipped, with one
// warning per path.
GameObject* Animator::Bind(const std::string& path) {
    if (path.empty()) return &gameObject();
    if (Transform* t = transform().Find(path)) return &t->gameObject();
    if (reported_.emplace("path:" + path).second)
        Log::Warning("Animator on '" + gameObject().name() + "' (" + controller_->name() +
                     "): no object at '" + path + "'");
    return nullptr;
}

namespace {

// The key pair around a time, and how far between them it is.
template <typename Keys>
std::pair<size_t, float> Span(const Keys& keys, float time) {
    // Before the first key its value holds; the key list is never empty, which ReadState
    // guarantees.
    if (time <= keys.front().time) return {0, 0.f};
    // With keys at 0, 1 and 3, time 2 falls in the second pair and gives {1, 0.5}. A time equal to
    // a later key starts from that key, and among equal times from the last one.
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        if (time < keys[i + 1].time) {
            float span = keys[i + 1].time - keys[i].time;
            return {i, span > 0 ? (time - keys[i].time) / span : 0.f};
        }
    // Past the last key its value holds.
    return {keys.size() - 1, 0.f};
}

}  // namespace

void Animator::Pose(float time) {
    for (const auto& track : current_->tracks) {
        GameObject* target = Bind(track.path);
        if (!target) continue;
        auto [i, f] = Span(track.keys, time);
        const auto& a = track.keys[i];
        // The last key has no successor and is paired with itself.
        const auto& b = track.keys[std::min(i + 1, track.keys.size() - 1)];
        float v[4];
        // Blends all four components, whether or not the property uses them. Sprite and active
        // ignore the result and take key a as it is, so they change in steps.
        for (int k = 0; k < 4; ++k) v[k] = a.v[k] + (b.v[k] - a.v[k]) * f;
        Transform& tr = target->transform();
        switch (track.property) {
            case AnimatorController::Property::Position: {
                Vector3 p = tr.localPosition();
                // The earlier key's size decides about z: a two-number key leaves the object's own
                // depth unchanged.
                tr.SetLocalPosition({v[0], v[1], a.size > 2 ? v[2] : p.z});
                break;
            }
            case AnimatorController::Property::Scale: {
                Vector3 sc = tr.localScale();
                tr.SetLocalScale({v[0], v[1], a.size > 2 ? v[2] : sc.z});
                break;
            }
            case AnimatorController::Property::Rotation: {
                Vector3 e = tr.localEulerAngles();
                // Only z turns, and the angle is blended as a plain number: from 350 to 10 the
                // halfway point is 180, not 0. Use 350 to 370 to go the short way.
                tr.SetLocalEulerAngles({e.x, e.y, v[0]});
                break;
            }
            case AnimatorController::Property::Color:
                if (auto* r = target->GetComponent<Renderer>()) r->SetColor({v[0], v[1], v[2], v[3]});
                break;
            case AnimatorController::Property::Alpha:
                if (auto* r = target->GetComponent<Renderer>()) {
                    // Keeps the red, green and blue the renderer has now. Tracks apply in file
                    // order, so an alpha track must come after a colour track on the same object
                    // to have the last word.
                    Color c = r->color();
                    c.a = v[0];
                    r->SetColor(c);
                }
                break;
            case AnimatorController::Property::Sprite:
                // Compared by name, so nothing is looked up or set while the renderer already
                // shows the key's sprite.
                if (auto* r = target->GetComponent<SpriteRenderer>())
                    if (!r->sprite() || r->sprite()->name != a.sprite)
                        r->SetSprite(Sprites::FindOrPlaceholder(a.sprite));
                break;
            case AnimatorController::Property::Active:
                // Calls SetActive only on a real change, not again on every step the key holds.
                if (target->activeSelf() != a.on) target->SetActive(a.on);
                break;
        }
    }
}

}  // namespace engine
