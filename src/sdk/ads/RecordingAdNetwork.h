#pragma once
// The tests' ad network: scripted per ad unit, every call kept, every event raised from the
// network's own thread in the frame it is due (frames of the engine). A unit's script:
// - loads, cycled per unit: Fill, NoFill (with its message) or Never (no answer at all);
// - delayFrames before a load answers (0: the next frame);
// - notReady: a filled load raises loaded but the ad never reports itself ready;
// - at show: opening, then paid when paid is set, then reward (rewarded ads, when reward) and leave
//   (when leave), then closed when closeOnShow; otherwise the test closes it with Close.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/ScheduledAdNetwork.h"

namespace sdk {

class RecordingAdNetwork : public ScheduledAdNetwork {
  public:
    enum class LoadOutcome { Fill, NoFill, Never };
    struct Script {
        std::vector<LoadOutcome> loads{LoadOutcome::Fill};
        std::string noFillMessage = "No fill";
        int delayFrames = 0;
        bool notReady = false;
        bool reward = true;
        bool leave = false;
        bool closeOnShow = true;
        std::optional<AdValue> paid;
        std::string adapter = "RecordingAdapter";
    };
    struct Request {
        AdFormat format;
        std::string unit;
        std::string npa;  // the "npa" extra, "" when absent
        int64_t frame;
    };

    RecordingAdNetwork();
    ~RecordingAdNetwork() override;

    // The unit's script ("*" for every unit without its own).
    void SetScript(const std::string& unit, Script script);
    // "initialize", "volume 0", "muted true", "load rewarded sim-rewarded", "show ...",
    // "hide ...", "destroy ...", "partner 2 SetRestrictDataCollection true", oldest first.
    std::vector<std::string> Calls() const;
    std::vector<Request> Requests() const;
    // The events raised so far, "loaded rewarded sim-rewarded" and so on, oldest first.
    std::vector<std::string> Events() const;
    void ClearRecords();

    // Raised in the next frame for a shown ad (tests of the later steps of a show).
    void Close(const std::shared_ptr<Ad>& ad);
    void Leave(const std::shared_ptr<Ad>& ad);
    void Earn(const std::shared_ptr<Ad>& ad);
    void Paid(const std::shared_ptr<Ad>& ad, AdValue value);
    // Raises one paid report for the ad now, from a std::thread, and waits for it.
    void RaisePaidNow(const std::shared_ptr<Ad>& ad, AdValue value);

    void Initialize(std::function<void(const std::string& status)> done) override;
    void SetApplicationVolume(float volume) override;
    void SetApplicationMuted(bool muted) override;
    void Load(const std::shared_ptr<Ad>& ad, const AdRequest& request) override;
    void Show(const std::shared_ptr<Ad>& ad) override;
    void Hide(const std::shared_ptr<Ad>& ad) override;
    void Destroy(const std::shared_ptr<Ad>& ad) override;
    void PartnerConsent(int partner, const std::string& call, const std::string& value) override;

  protected:
    double ClockOf(int64_t frame, double unscaledTime) const override;

  private:
    Script ScriptOf(const std::string& unit) const;
    void Record(std::string call);
    void Raise(const std::shared_ptr<Ad>& ad, const std::string& event, int frames,
               std::function<void(Ad&)> raise);

    mutable std::mutex mutex_;
    std::map<std::string, Script> scripts_;
    std::map<std::string, size_t> nextLoad_;
    std::vector<std::string> calls_, events_;
    std::vector<Request> requests_;
};

}  // namespace sdk
