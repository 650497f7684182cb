#pragma once
// The device's local notifications, as the maker's notification class offers them: schedule one
// under a small index at a local date (the culture's general form, "MM/dd/yyyy HH:mm:ss"), or
// cancel an index. The desktop keeps the schedule in notifications.json in the data folder and
// shows a notification come due as a log line; tests install the recording one.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

namespace sdk {

class LocalNotification {
  public:
    virtual ~LocalNotification() = default;
    // Note the order: the text before the title. False when the date does not parse.
    virtual bool registNotification(const std::string& message, const std::string& title, const std::string& date,
                                    bool isSoundEnabled, int index) = 0;
    virtual bool unregistNotification(int index) = 0;
    // Shows what has come due by localNow and drops it; answers how many. Devices do this by
    // themselves: the default does nothing.
    virtual int DeliverDue(engine::SystemTime localNow) {
        (void)localNow;
        return 0;
    }

    // The installed one (the desktop's until one is installed); nullptr goes back to it.
    static std::shared_ptr<LocalNotification> instance();
    static void Install(std::shared_ptr<LocalNotification> notifications);
};

// The desktop's: notifications.json holds [{"index","title","message","date","sound"}], written
// whole through a temporary file. A file that cannot be read is set aside as
// notifications.json.corrupt (with a warning) rather than overwritten.
class FileLocalNotification : public LocalNotification {
  public:
    static constexpr const char* kFileName = "notifications.json";

    struct Entry {
        int index = 0;
        std::string title;
        std::string message;
        std::string date;  // as given
        bool sound = false;
    };

    bool registNotification(const std::string& message, const std::string& title, const std::string& date,
                            bool isSoundEnabled, int index) override;
    bool unregistNotification(int index) override;
    // Logs "LocalNotification: <title>: <message>" for each entry due, oldest first.
    int DeliverDue(engine::SystemTime localNow) override;

    std::vector<Entry> Scheduled();

  private:
    std::vector<Entry> Load();
    bool Store(const std::vector<Entry>& entries);
    std::mutex mutex_;
};

// For tests: the calls in order, the schedule by index, and scripted answers.
class RecordingLocalNotification : public LocalNotification {
  public:
    struct Scheduled {
        int index;
        std::string title;
        std::string message;
        std::string date;
        bool sound;
        bool operator==(const Scheduled&) const = default;
    };

    bool registResult = true;
    bool unregistResult = true;

    bool registNotification(const std::string& message, const std::string& title, const std::string& date,
                            bool isSoundEnabled, int index) override;
    bool unregistNotification(int index) override;

    // "registNotification [message,title,date,sound,index]", "unregistNotification [index]".
    std::vector<std::string> Calls() const;
    // What stands scheduled, by index.
    std::vector<Scheduled> Schedule() const;
    void ClearCalls();

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<Scheduled> schedule_;
};

}  // namespace sdk
