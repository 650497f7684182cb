#pragma once
// Reads five remote-configuration keys and, when the remote app version is the installed one,
// downloads the level-data file from cloud storage into the data folder unless the same file
// (by MD5) is already there. Nothing in the game starts it. The download goes to a temporary
// file first and replaces levelData.bin.bytes only once it is complete, so a broken transfer never
// leaves half a file where the whole one was.
//
// The fetch and the download complete on the services' threads and raise the events there: a
// subscriber that touches the engine hands its work to the main thread.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/cloud/CloudStorage.h"
#include "sdk/remoteconfig/RemoteConfig.h"

class RemoteConfigDataModel {
  public:
    static constexpr const char* kDefaultValue = "default local string";
    static constexpr const char* kFileName = "levelData.bin.bytes";

    // Handlers of a bool (success), added and removed from any thread.
    class Event {
      public:
        int Add(std::function<void(bool)> handler);
        void Remove(int id);
        // False when nobody listens.
        bool Raise(bool success);

      private:
        std::mutex mutex_;
        int next_ = 0;
        std::vector<std::pair<int, std::function<void(bool)>>> handlers_;
    };

    static RemoteConfigDataModel& s_Instance();

    bool isFirebaseInitialized = false;
    Event OnFetchComplete;
    Event OnDownloadComplete;

    void Init();
    void FetchDataAsync();
    void DisplayData();
    void DownloadFileAsync();
    static bool VersionCheck(const std::string& newVersion, const std::string& currentVersion);
    // 32 lower-case hexadecimal digits; "" when the file cannot be read.
    static std::string CalculateMD5(const std::string& filename);
    static std::string LocalFile();

    // The services it uses (the installed ones unless set; tests set fakes).
    void Use(std::shared_ptr<sdk::RemoteConfig> config, std::shared_ptr<sdk::CloudStorage> storage);

  private:
    void FetchComplete(sdk::TaskEnd end, const std::string& installedVersion);
    std::shared_ptr<sdk::RemoteConfig> Config();
    std::shared_ptr<sdk::CloudStorage> Storage();

    std::mutex mutex_;
    std::shared_ptr<sdk::RemoteConfig> config_;
    std::shared_ptr<sdk::CloudStorage> storage_;
};
