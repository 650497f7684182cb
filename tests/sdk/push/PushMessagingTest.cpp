/*
 * Checks how push messages are parsed and how two services hand them to subscribers. FromJson
 * turns a text into either a data map or a notification, or gives an error. FolderPushMessaging
 * takes JSON files from a folder and RecordingPushMessaging takes messages from Send; both raise
 * handlers on a thread other than the test's. Heard collects what arrives, so that the tests can
 * wait for it and compare threads.
 */
#include "sdk/push/PushMessaging.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace {

using sdk::PushMessage;

// What a handler heard, from whichever thread raised it.
struct Heard {
    // Guards messages and threads, which the handler fills from the service's thread while the
    // test waits.
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<PushMessage> messages;
    std::vector<std::thread::id> threads;

    sdk::PushMessaging::Handler Handler() {
        return [this](const PushMessage& m) {
            std::lock_guard lock(mutex);
            messages.push_back(m);
            // Pushed under the same lock as the message, so threads[i] belongs to messages[i].
            threads.push_back(std::this_thread::get_id());
            cv.notify_all();
        };
    }
    // The predicate is tested before the first wait, so messages that came earlier count too.
    // False means that ten seconds passed with fewer than n.
    bool WaitFor(size_t n) {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return messages.size() >= n; });
    }
};

void Write(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete when Write
    // returns.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(PushMessage, ReadsDataOrANotification) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"data of texts", R"({"data":{"title":"t","desc":"d"}})", true},
        {"a notification", R"({"notification":{"title":"t","body":"b"}})", true},
        {"a notification without body", R"({"notification":{"title":"t"}})", true},
        {"not JSON", "{data:", false},
        {"not an object", "[1,2]", false},
        {"neither part", R"({"message":"x"})", false},
        {"data with a number", R"({"data":{"amount":5}})", false},
        {"data not an object", R"({"data":"x"})", false},
        {"a title that is no text", R"({"notification":{"title":3}})", false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto m = PushMessage::FromJson(c.text, &error);
        EXPECT_EQ(m.has_value(), c.ok) << c.name;
        // The error is filled exactly when there is no message, so one flag decides both checks.
        EXPECT_EQ(error.empty(), c.ok) << c.name << ": " << error;
    }
    auto data = PushMessage::FromJson(R"({"data":{"title":"t","desc":"d"}})");
    EXPECT_EQ(data->data, (std::map<std::string, std::string>{{"desc", "d"}, {"title", "t"}}));
    EXPECT_FALSE(data->notification);
    auto note = PushMessage::FromJson(R"({"notification":{"title":"t","body":"b"}})");
    EXPECT_TRUE(note->data.empty());
    EXPECT_EQ(note->notification->title, "t");
    EXPECT_EQ(note->notification->body, "b");
}

TEST(FolderPushMessaging, DeliversEachFileOnceSubscribedThenDeletesIt) {
    engine::LogCapture log;
    support::TempDir dir("floe-push");
    const auto folder = dir.Path() / "push";
    std::filesystem::create_directories(folder);
    // b.json is written before a.json, yet "first" from a.json must arrive first: delivery goes by
    // name, not by time of writing.
    Write(folder / "b.json", R"({"notification":{"title":"second","body":"2"}})");
    Write(folder / "a.json", R"({"data":{"title":"first","desc":"1"}})");
    Write(folder / "c.json", "not json");
    Write(folder / ".d.json", R"({"data":{"title":"being written"}})");
    Write(folder / "e.txt", "left alone");

    // With an hour between looks, the two messages below must come from the look that subscribing
    // sets off, not from a timed one.
    sdk::FolderPushMessaging service(folder, std::chrono::hours(1));
    EXPECT_EQ(service.Poll(), 0) << "nothing is taken before a subscriber";
    EXPECT_TRUE(std::filesystem::exists(folder / "a.json"));

    Heard heard;
    service.SubscribeMessageReceived(heard.Handler());
    ASSERT_TRUE(heard.WaitFor(2));
    EXPECT_EQ(service.Poll(), 0) << "each once";
    {
        // Held for this block only: the Poll further down raises the handler, which needs the same
        // mutex.
        std::lock_guard lock(heard.mutex);
        ASSERT_EQ(heard.messages.size(), 2u);
        EXPECT_EQ(heard.messages[0].data.at("title"), "first");
        EXPECT_EQ(heard.messages[1].notification->title, "second");
        EXPECT_NE(heard.threads[0], std::this_thread::get_id()) << "raised on the service's thread";
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "a.json"));
    EXPECT_FALSE(std::filesystem::exists(folder / "b.json"));
    EXPECT_FALSE(std::filesystem::exists(folder / "c.json"));
    // The new extension takes c.json out of the later looks, so it is not reported again.
    EXPECT_TRUE(std::filesystem::exists(folder / "c.bad"));
    // A leading dot marks a file still being written. It stays, as does any name without .json
    // such as e.txt.
    EXPECT_TRUE(std::filesystem::exists(folder / ".d.json"));
    EXPECT_TRUE(std::filesystem::exists(folder / "e.txt"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "push: c.json not JSON; renamed to .bad"));

    // A later file comes with a later look.
    Write(folder / "f.json", R"({"data":{"title":"third","desc":""}})");
    EXPECT_EQ(service.Poll(), 1);
    // Read with no wait, so the handlers must be done when Poll returns.
    EXPECT_EQ(heard.messages.size(), 3u);
}

TEST(RecordingPushMessaging, RaisesFromAThreadOfItsOwnToEachSubscriber) {
    sdk::RecordingPushMessaging fake;
    Heard first, second;
    const int token = fake.SubscribeMessageReceived(first.Handler());
    fake.SubscribeMessageReceived(second.Handler());
    fake.Send(PushMessage{{{"title", "t"}}, std::nullopt});
    // Removed between the two sends, so the first subscriber hears one message and the second
    // hears both, while Sent counts 2.
    fake.UnsubscribeMessageReceived(token);
    fake.Send(PushMessage{{}, sdk::PushNotification{"n", "b"}});
    EXPECT_EQ(fake.Sent(), 2);
    EXPECT_EQ(first.messages.size(), 1u);
    ASSERT_EQ(second.messages.size(), 2u);
    EXPECT_NE(second.threads[0], std::this_thread::get_id());
    EXPECT_EQ(fake.Subscribers(), 1);
}

}  // namespace
