/*
 * Plays named clips, each through its own growing set of audio sources, and runs music channels on
 * top of them. Initialize makes one ClipInfo per listed clip, and later calls look it up by name,
 * so it has to run before anything can play. A music channel is an index into clipsForBGM, whose
 * plain pointers refer to objects owned by clipDic. Fades are tweens found again by a text id, one
 * per channel or per clip, so that a later request can complete the running one first.
 */
#include "modules/sound/LSSound.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tweens.h"
#include "modules/locator/Facades.h"

namespace OrvModule::LSSound {
namespace {

using DependencyResolver::Debugger;

// The engine's registry: it goes with its engine, so a new engine starts without sources.
struct SoundHolder : engine::EngineSystem {
    std::unique_ptr<LSSound> sound;
};

std::unique_ptr<LSSound> LoadSettings() {
    auto sound = std::make_unique<LSSound>();
    auto json = engine::Resources::LoadSettings("LSSoundSettings");
    if (auto it = json.find("audioClips"); it != json.end() && it->is_array()) {
        // An empty array still sets the list, and Initialize then goes on to make the parent
        // object; without a list it returns at once.
        sound->audioClips.emplace();
        for (auto& name : *it)
            if (name.is_string()) sound->audioClips->push_back(name.get<std::string>());
    }
    if (auto it = json.find("warnOnSkip"); it != json.end() && it->is_boolean())
        sound->warnOnSkip = it->get<bool>();
    return sound;
}

// PlayBGM and StopBGM tag their sequences with this id, and FinishFade finds them by it; channel 0
// gives BGM_Fade_0.
std::string FadeId(int channel) {
    return "BGM_Fade_" + std::to_string(channel);
}

}  // namespace

ClipInfo::ClipInfo(LSSound& owner, std::string name, engine::AudioClipPtr clip, int max)
    : owner_(owner), name_(std::move(name)), clip_(std::move(clip)) {
    SetMaxChannel(max);
}

// Sources are numbered in order of creation: name_0, name_1 and so on. A new one has volume 0, so
// it does not count as playing until Play gives it a volume.
engine::AudioSource* ClipInfo::AddSource() {
    engine::Transform* parent = owner_.soundParent();
    auto object = engine::GameObject::Create(name_ + "_" + std::to_string(sources_.size()), parent);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetVolume(0);
    source->SetClip(clip_);
    sources_.emplace_back(source);
    return source;
}

// Above 0, the missing sources are made now: a max of 3 with one source adds two. At 0 or below
// there is no limit and Play adds sources as needed. Lowering the max removes none.
void ClipInfo::SetMaxChannel(int max) {
    maxCnt_ = max;
    while (max > 0 && static_cast<int>(sources_.size()) < max) AddSource();
}

// Makes sources up to idx, whatever the channel limit says; idx must not be negative. Music uses
// index 0, which exists from the first call on.
engine::AudioSource* ClipInfo::GetPlayer(int idx) {
    while (static_cast<int>(sources_.size()) <= idx) AddSource();
    return sources_[idx].get_if();
}

// A source that has been faded to volume 0 may still be running, but counts as not playing here;
// PlayBGM relies on that difference.
bool ClipInfo::IsPlaying() const {
    for (auto& s : sources_)
        if (auto* source = s.get_if(); source && source->isPlaying() && source->volume() > 0) return true;
    return false;
}

// Reuses the first idle source and makes a new one only when there is no limit. With a limit of 2
// and both sources busy, the sound is dropped and the result is false.
bool ClipInfo::Play(float volume, bool loop, float pitch) {
    engine::AudioSource* free = nullptr;
    for (auto& s : sources_)
        if (auto* source = s.get_if(); source && !source->isPlaying()) {
            free = source;
            break;
        }
    if (!free) {
        if (maxCnt_ > 0) {
            if (owner_.warnOnSkip)
                engine::Log::Warning("LSSoundHelper : ChannelCount(" + std::to_string(maxCnt_) +
                                     ") for clip[" + name_ + "] exceeded. skipping..");
            return false;
        }
        free = AddSource();
    }
    // Every setting is written again, since a reused source still has those of its last sound, or
    // the volume 0 that Stop left.
    free->SetClip(clip_);
    free->loop = loop;
    free->SetVolume(volume);
    free->SetPitch(pitch);
    free->Play();
    return true;
}

void ClipInfo::Stop() {
    for (auto& s : sources_)
        if (auto* source = s.get_if(); source && source->isPlaying()) {
            source->SetVolume(0);
            source->Stop();
        }
}

void ClipInfo::SetVolume(float volume) {
    for (auto& s : sources_)
        if (auto* source = s.get_if()) source->SetVolume(volume);
}

void ClipInfo::SetPitch(float amount) {
    for (auto& s : sources_)
        if (auto* source = s.get_if()) source->SetPitch(amount);
}

// Made on first use within the current engine, with its settings read but no clips loaded;
// Initialize does that.
LSSound& LSSound::Instance() {
    auto& holder = engine::Engine::Get().System<SoundHolder>();
    if (!holder.sound) holder.sound = LoadSettings();
    return *holder.sound;
}

engine::Transform* LSSound::soundParent() const {
    engine::GameObject* object = parent.get_if();
    return object ? &object->transform() : nullptr;
}

void LSSound::Initialize() {
    if (!audioClips) return;
    // A parent that is already set is kept; otherwise one is made that survives scene changes, and
    // the sources under it with it.
    if (!parent) {
        auto made = engine::GameObject::Create("+LSSound");
        engine::Engine::Get().DontDestroyOnLoad(made.get());
        parent = made;
    }
    for (const auto& name : *audioClips) {
        // The first entry for a name stays in place, so the ClipInfo pointers held by the music
        // channels remain valid.
        if (name.empty() || clipDic.count(name)) {
            if (!name.empty()) engine::Log::Error("LSSound.Initialize : clip " + name + " is listed twice");
            continue;
        }
        // A max of 0 means no limit, and no source is made until the clip is first needed.
        clipDic.emplace(name, std::make_unique<ClipInfo>(*this, name, engine::AudioClips::Get(name), 0));
    }
}

ClipInfo* LSSound::FindClipInfoByName(const std::string& clipName) {
    auto it = clipDic.find(clipName);
    if (it != clipDic.end()) return it->second.get();
    Debugger::Assert(false, "Can't found audio clip - " + clipName);
    return nullptr;
}

void LSSound::Play(const std::string& clipName, float volume, bool loop, float pitch) {
    if (ClipInfo* info = FindClipInfoByName(clipName)) info->Play(volume, loop, pitch);
}

void LSSound::Stop(const std::string& clipName) {
    if (ClipInfo* info = FindClipInfoByName(clipName)) info->Stop();
}

void LSSound::StopAll() {
    for (auto& [name, info] : clipDic) info->Stop();
}

bool LSSound::IsPlaying(const std::string& clipName) {
    ClipInfo* info = FindClipInfoByName(clipName);
    return info && info->IsPlaying();
}

void LSSound::SetMaxChannelForClip(const std::string& clipName, int maxChn) {
    if (ClipInfo* info = FindClipInfoByName(clipName)) info->SetMaxChannel(maxChn);
}

// A clip counts as music while a channel points to it. StopBGM leaves that pointer in place, so a
// stopped track is still skipped here until its channel takes another clip.
void LSSound::SetVolumeSFX(float v) {
    for (auto& [name, info] : clipDic)
        if (std::find(clipsForBGM.begin(), clipsForBGM.end(), info.get()) == clipsForBGM.end())
            info->SetVolume(v);
}

void LSSound::SetVolumeBGM(float v) {
    for (ClipInfo* info : clipsForBGM)
        if (info) info->GetPlayer(0)->SetVolume(v);
}

ClipInfo* LSSound::Channel(int channel) const {
    return channel >= 0 && channel < static_cast<int>(clipsForBGM.size()) ? clipsForBGM[channel] : nullptr;
}

void LSSound::FinishFade(int channel) {
    // Volumes jump to their ends; a start or stop not yet reached does not run.
    engine::TweenManager::Complete(engine::TweenId(FadeId(channel)));
}

// Does nothing while NativeInterface reports music playing. Otherwise the channel list grows to
// reach the channel: asking for channel 2 on an empty list makes three entries, two of them null.
void LSSound::PlayBGM(const std::string& clipName, float v, int channel, bool loop, bool useFade) {
    if (DependencyResolver::NativeInterface::IsMusicPlaying()) return;
    if (channel < 0) return;
    while (static_cast<int>(clipsForBGM.size()) <= channel) clipsForBGM.push_back(nullptr);
    ClipInfo* prev = clipsForBGM[channel];
    ClipInfo* cur = FindClipInfoByName(clipName);
    if (!cur) {
        Debugger::LogError("LSSound.PlayBGM fail : clip not found " + clipName);
        return;
    }
    clipsForBGM[channel] = cur;
    // Completed before the IsPlaying tests below, so they see final volumes. A track that was
    // being faded out is then at 0, counts as not playing and is started anew.
    FinishFade(channel);

    // Fading a track into itself would end by stopping it: keep it playing instead.
    if (cur == prev && cur->IsPlaying()) return;
    // A finished fade can leave the new track's sources playing at volume 0; they would play on
    // under the new start, and later fades would fade the silent one.
    if (!cur->IsPlaying()) cur->Stop();
    // The same track was silent and has just been stopped, so there is no previous music left to
    // fade out.
    if (cur == prev) prev = nullptr;
    if (!useFade) {
        if (prev) prev->Stop();
        cur->Play(v, loop, 1);
        return;
    }
    // With music playing, the old track fades from 0 to 0.5 on the sequence, a pause lasts until
    // 0.8, the new track starts there, and the old one is stopped at 1.3. With none playing, the
    // new track starts at once.
    const bool prevPlaying = prev && prev->IsPlaying();
    auto fade = engine::tween::NewSequence();
    fade->SetId(engine::TweenId(FadeId(channel)));
    if (prevPlaying) {
        fade->Append(engine::tween::Volume(*prev->GetPlayer(0), 0.f, 0.5f));
        fade->AppendInterval(0.3f);
    }
    fade->AppendCallback([cur, v, loop] { cur->Play(v, loop, 1); });
    // The source just started already plays at v, so the new music is not faded in.
    fade->Append(engine::tween::Volume(*cur->GetPlayer(0), v, 0.5f));
    // The fade only brings the volume to 0; without this stop the old source would run on
    // silently.
    if (prevPlaying) fade->AppendCallback([prev] { prev->Stop(); });
}

// A channel outside the list is ignored, and so is one whose track is not audible. The channel
// keeps its clip after the stop, so PlayBGM can recognise the same track later.
void LSSound::StopBGM(int channel, bool useFade, float fadeTime) {
    if (channel < 0 || channel >= static_cast<int>(clipsForBGM.size())) return;
    ClipInfo* entry = clipsForBGM[channel];
    Debugger::Assert(entry != nullptr);
    if (!entry || !entry->IsPlaying()) return;
    FinishFade(channel);
    if (!useFade) {
        entry->Stop();
        return;
    }
    auto fade = engine::tween::NewSequence();
    fade->SetId(engine::TweenId(FadeId(channel)));
    fade->Append(engine::tween::Volume(*entry->GetPlayer(0), 0.f, fadeTime));
    fade->AppendCallback([entry] { entry->Stop(); });
}

void LSSound::StopBGMAll(bool useFade) {
    for (int c = 0; c < static_cast<int>(clipsForBGM.size()); ++c) StopBGM(c, useFade, 0.5f);
}

bool LSSound::IsPlayingBGM(int channel) {
    ClipInfo* entry = Channel(channel);
    return entry && entry->IsPlaying();
}

// Reads channel 0 alone, and gives 0 when that channel has no clip; the setter below reaches every
// channel that has one.
float LSSound::VolumeOfBGM() {
    ClipInfo* entry = Channel(0);
    return entry ? entry->GetPlayer(0)->volume() : 0.f;
}

void LSSound::VolumeOfBGM(float v) {
    SetVolumeBGM(v);
}

void LSSound::SetPitch(const std::string& clipName, float amount, bool useFade) {
    const std::string id = "SetPitch_" + clipName;
    // A running pitch fade jumps to its end first, so the new change starts from a settled pitch
    // and two tweens do not compete. The result lasts until the next Play on that source, which
    // sets a pitch of its own.
    engine::TweenManager::Complete(engine::TweenId(id));
    ClipInfo* info = FindClipInfoByName(clipName);
    if (!info) return;
    if (!useFade) {
        info->SetPitch(amount);
        return;
    }
    engine::AudioSource* first = info->GetPlayer(0);
    engine::tween::To(
        engine::TweenId(first), [first] { return first->pitch(); }, [first](float p) { first->SetPitch(p); },
        amount, 0.5f)
        ->SetId(engine::TweenId(id));
}

}  // namespace OrvModule::LSSound
