#pragma once
// The registry of the game's clips (assets/settings/LSSoundSettings.json, "audioClips") with a
// small set of audio sources per clip, made on demand under the persistent object "+LSSound" and
// never destroyed, and the numbered music channels with their fades. Each engine has its own.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace OrvModule::LSSound {

class LSSound;

// One clip and its sources; source i is the object "<clip>_<i>".
class ClipInfo {
  public:
    ClipInfo(LSSound& owner, std::string name, engine::AudioClipPtr clip, int max = 0);

    const std::string& name() const { return name_; }
    const engine::AudioClipPtr& clip() const { return clip_; }
    int maxCnt() const { return maxCnt_; }
    size_t SourceCount() const { return sources_.size(); }

    // Sources are made until there are max of them (never removed); 0 or less: no cap.
    void SetMaxChannel(int max);
    // Makes sources until index idx exists.
    engine::AudioSource* GetPlayer(int idx = 0);
    // Some source plays with a volume above 0.
    bool IsPlaying() const;
    // On the first source not playing; a capped clip with every source busy skips (false).
    bool Play(float volume, bool loop, float pitch = 1);
    // Every playing source: volume 0, stopped.
    void Stop();
    void SetVolume(float volume);
    void SetPitch(float amount);

  private:
    engine::AudioSource* AddSource();

    LSSound& owner_;
    std::string name_;
    engine::AudioClipPtr clip_;
    std::vector<engine::Ref<engine::AudioSource>> sources_;
    int maxCnt_ = 0;
};

class LSSound {
  public:
    // Clip names as they are played (exact, case-sensitive); none when the asset is missing.
    std::optional<std::vector<std::string>> audioClips;
    bool warnOnSkip = true;

    static LSSound& Instance();

    void Initialize();
    // The entry of that exact name; a missing one is reported and answers none.
    ClipInfo* FindClipInfoByName(const std::string& clipName);
    void Play(const std::string& clipName, float volume = 1, bool loop = false, float pitch = 1);
    void Stop(const std::string& clipName);
    void StopAll();
    bool IsPlaying(const std::string& clipName);
    void SetMaxChannelForClip(const std::string& clipName, int maxChn);
    // Effects only: entries not in a music channel.
    void SetVolumeSFX(float v);
    void SetVolumeBGM(float v);

    // Music on channel c, with a fade from the channel's previous clip (0.5 s out, 0.3 s of
    // silence, the new clip at v, the old one stopped 0.5 s later). Asking again for the clip
    // that is already playing keeps it playing.
    void PlayBGM(const std::string& clipName, float v, int channel = 0, bool loop = true,
                 bool useFade = true);
    void StopBGM(int channel = 0, bool useFade = true, float fadeTime = 0.5f);
    void StopBGMAll(bool useFade = true);
    bool IsPlayingBGM(int channel = 0);
    float VolumeOfBGM();
    void VolumeOfBGM(float v);
    void SetPitch(const std::string& clipName, float amount, bool useFade = true);

    size_t ChannelCount() const { return clipsForBGM.size(); }
    // The music channel's entry; none when the channel is unused.
    ClipInfo* Channel(int channel) const;
    engine::Transform* soundParent() const;

  private:
    friend class ClipInfo;
    static void FinishFade(int channel);

    std::map<std::string, std::unique_ptr<ClipInfo>> clipDic;
    std::vector<ClipInfo*> clipsForBGM;
    engine::Ref<engine::GameObject> parent;  // "+LSSound"
};

}  // namespace OrvModule::LSSound
