#pragma once
// The customer-support service: install with the game's keys and set-up options, the player's
// metadata, the FAQ and contact screens and the push token for replies. The desktop's appends one
// JSON line per call to support.log in the data folder ({"time", "kind", ...}; keys are never
// written) and shows its screens as in-game cards, with texts from assets/text (the contact card
// names the player's adid and vid). The recording fake keeps the calls in order for tests.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

class SupportDesk {
  public:
    // Keys in the order given.
    using TextMap = std::vector<std::pair<std::string, std::string>>;
    // The screen is gone and the game is back.
    using Closed = std::function<void()>;
    virtual ~SupportDesk() = default;

    virtual void Install(const std::string& apiKey, const std::string& domainName, const std::string& appId,
                         const TextMap& options) = 0;
    virtual void UpdateMetadata(const TextMap& values) = 0;
    virtual void ShowFAQs(Closed closed) = 0;
    virtual void ShowConversation(Closed closed) = 0;
    virtual void RegisterDeviceToken(const std::string& token) = 0;

    // The installed service; a FileSupportDesk until something else is installed.
    static std::shared_ptr<SupportDesk> Current();
    // nullptr goes back to the file.
    static void Install(std::shared_ptr<SupportDesk> service);
};

class FileSupportDesk : public SupportDesk {
  public:
    static constexpr const char* kFaqText = "text/SupportFAQ.txt";
    static constexpr const char* kContactText = "text/SupportContact.txt";

    explicit FileSupportDesk(std::filesystem::path file = {});
    void Install(const std::string& apiKey, const std::string& domainName, const std::string& appId,
                 const TextMap& options) override;
    void UpdateMetadata(const TextMap& values) override;
    void ShowFAQs(Closed closed) override;
    void ShowConversation(Closed closed) override;
    void RegisterDeviceToken(const std::string& token) override;

  private:
    template <typename Json>
    void Write(Json line);
    void Show(const char* screen, const char* textPath, Closed closed);

    std::mutex mutex_;
    std::filesystem::path file_;
    bool failed_ = false;
    TextMap metadata_;
};

class RecordingSupportDesk : public SupportDesk {
  public:
    void Install(const std::string& apiKey, const std::string& domainName, const std::string& appId,
                 const TextMap& options) override;
    void UpdateMetadata(const TextMap& values) override;
    void ShowFAQs(Closed closed) override;
    void ShowConversation(Closed closed) override;
    void RegisterDeviceToken(const std::string& token) override;

    // "install KEY DOMAIN APP enableLogging=YES", "metadata adid=… vid=…", "show faq", "token T".
    std::vector<std::string> Calls() const;
    std::vector<TextMap> Metadata() const;
    // Closes the screen shown last, as the player leaving it.
    void CloseScreen();

  private:
    void Note(std::string call);

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<TextMap> metadata_;
    Closed closed_;
};

}  // namespace sdk
