#pragma once
// The advertising manager, first cut: it keeps its running state, mode and interstitial pause,
// shows nothing and records each call. The advertising work replaces it.
#include <functional>
#include <optional>
#include <string>

class AdManager {
  public:
    // Mode bits.
    static constexpr int kBanner = 1;
    static constexpr int kInterstitial = 16;
    static constexpr int kRewardedVideo = 256;

    static AdManager& Instance();

    // Starts with the mode bits; refused while running.
    void Run(int mode);
    // Marks advertising stopped (a warning when it was not running).
    void Stop();
    bool Running() const { return running; }
    int Mode() const { return mode; }
    // No interstitial for that many seconds of real time.
    void SkipInterstitial(float seconds);
    // The engine's real time until which interstitials are skipped.
    double SkipUntil() const { return skipUntil; }

    // A rewarded video is loaded and ready: the setting "videoReady" of assets/settings/Ads.json
    // (false when absent), or what SetVideoReady set.
    bool IsPossibleToShowVideo() const;
    // Shows a rewarded video for the zone; onClose hears on the next frame whether the reward was
    // earned: false when no video is ready, else the set result (true by default).
    void ShowVideo(const std::string& zone, std::function<void(bool)> onClose, int level);
    void SetVideoReady(bool ready) { videoReady = ready; }
    void SetVideoResult(bool earned) { videoResult = earned; }

    void Reset();

  private:
    bool running = false;
    int mode = 0;
    double skipUntil = 0;
    std::optional<bool> videoReady;  // none: the setting decides
    bool videoResult = true;
};
