/*
 * Checks the requests that go to the device plug-in and the way their answers come back. A request
 * leaves its callback in a slot of its kind; the plug-in raises the answer on a worker thread, and
 * the callback runs on the main thread when a frame is stepped. The tests therefore go through
 * request, Raise, Frames and check in that order. The slots, the installed plug-in and the recover
 * point are global, so the fixture sets them up and clears them around a test.
 */
#include "platform/AndroidExt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/DataFolder.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "sdk/device/RecordingDevicePlugin.h"
#include "support/Services.h"

namespace {

using Larkspire::NativeInterface;
using Larkspire::Platform;

// Answers raised by the plug-in on a thread of its own, seen by the game on the main thread.
class AndroidExtTest : public support::ServicesTest {
  protected:
    AndroidExtTest() {
        sdk::DevicePlugin::Install(plugin);
        NativeInterface::Reset();
        Platform::SetRecoverPoint("");
    }
    ~AndroidExtTest() override {
        Platform::SetRecoverPoint("");
        sdk::DevicePlugin::Install(nullptr);
        NativeInterface::Reset();
    }

    // A callback that notes its answer and whether it ran on the main thread.
    template <class T>
    struct Answer {
        std::optional<T> value;
        // Counted apart from the value, so a second answer with the same value would still be
        // noticed.
        int calls = 0;
        bool onMain = false;
    };
    // The callback holds a reference to the Answer, which must outlive any answer still to come.
    // The main thread's id is copied in, so the callback does not reach back into the fixture.
    template <class T>
    auto Into(Answer<T>& answer) {
        return [&answer, main = mainThread](T v) {
            answer.value = v;
            ++answer.calls;
            answer.onMain = std::this_thread::get_id() == main;
        };
    }
    // The tests step frames straight after this call, so they count on the answer being queued by
    // the time it returns.
    void Raise(std::function<void(sdk::NativeInterfaceListener&)> call) { plugin->RaiseOnThread(std::move(call)); }

    // Taken while the fixture is constructed, on the thread that later steps the frames.
    std::thread::id mainThread = std::this_thread::get_id();
    std::shared_ptr<sdk::RecordingDevicePlugin> plugin = std::make_shared<sdk::RecordingDevicePlugin>();
};

// The answer is decided by comparing the clicked label with the positive one. With two equal
// labels the click therefore counts as positive, and a cancel gives false.
TEST_F(AndroidExtTest, AlertAnswersFromAWorkerThreadArriveOnTheMainThread) {
    struct Case {
        const char* name;
        std::string positive, negative;
        std::optional<std::string> clicked;  // none: cancelled
        bool expected;
        const char* logLine;
    };
    const Case cases[] = {
        {"positive", "Yes", "No", "Yes", true, "alertButtonClickedEvent: Yes"},
        {"other label", "Yes", "No", "No", false, "alertButtonClickedEvent: No"},
        {"cancel", "Yes", "No", std::nullopt, false, "alertCanceledEvent"},
        {"equal labels", "OK", "OK", "OK", true, "alertButtonClickedEvent: OK"},
        {"one button", "OK", "", "OK", true, "alertButtonClickedEvent: OK"},
    };
    for (const auto& c : cases) {
        // Two cases expect the same log line for "OK", so a line left from the earlier one must
        // not satisfy the later.
        Log().Clear();
        Answer<bool> answer;
        NativeInterface::SystemAlert("Gift", "Take it?", c.positive, c.negative, Into(answer));
        Raise([&](sdk::NativeInterfaceListener& l) {
            if (c.clicked)
                l.alertButtonClicked(*c.clicked);
            else
                l.alertButtonCanceled();
        });
        EXPECT_EQ(answer.calls, 0) << c.name << ": never inside the plug-in's thread";
        Frames();
        EXPECT_EQ(answer.calls, 1) << c.name;
        EXPECT_EQ(answer.value, c.expected) << c.name;
        EXPECT_TRUE(answer.onMain) << c.name;
        EXPECT_TRUE(Log().Contains(c.logLine)) << c.name;
    }
}

// One alert slot exists. The second request is dropped before it reaches the plug-in, and its
// callback is not kept. Both clicks are queued before a frame is stepped; the first empties the
// slot and the second finds nobody to answer.
TEST_F(AndroidExtTest, SecondAlertWhileOneIsOpenIsDroppedAndOnlyTheFirstAnswers) {
    Answer<bool> first, second;
    NativeInterface::SystemAlert("A", "a", "OK", std::nullopt, Into(first));
    NativeInterface::SystemAlert("B", "b", "OK", std::nullopt, Into(second));
    EXPECT_TRUE(Log().Contains("alertCallBack is not null!! 2nd call is ignored.."));
    EXPECT_EQ(plugin->CallsOf("showAlert").size(), 1u);

    Raise([](auto& l) { l.alertButtonClicked("OK"); });
    Raise([](auto& l) { l.alertButtonClicked("OK"); });
    Frames();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);

    // The slot is free again.
    Answer<bool> third;
    NativeInterface::SystemAlert("C", "c", "OK", std::nullopt, Into(third));
    Raise([](auto& l) { l.alertButtonCanceled(); });
    Frames();
    EXPECT_EQ(third.value, false);
}

// Alert, photo and share each have their own slot, so three requests can be open together and each
// answer finds its own callback. The listener is set once for all of them, not once per request.
TEST_F(AndroidExtTest, ShareOrPhotoRequestNeverStrandsAnOpenAlert) {
    Answer<bool> alert;
    Answer<std::string> photo;
    Answer<bool> share;
    NativeInterface::SystemAlert("Gift", "Take it?", "OK", std::nullopt, Into(alert));
    NativeInterface::TakePhoto(64, 64, "me.png", Into(photo));
    NativeInterface::ShowShare("t", "m", Into(share));

    Raise([](auto& l) { l.alertButtonClicked("OK"); });
    Raise([](auto& l) { l.takePhotoSucceeded("/tmp/me.png"); });
    Raise([](auto& l) { l.showShareClosed(true); });
    Frames();
    EXPECT_EQ(alert.value, true);
    EXPECT_EQ(photo.value, "/tmp/me.png");
    EXPECT_EQ(share.value, true);  // cancelled
    EXPECT_EQ(plugin->ListenerChanges(), 1);
}

// A cancel is logged but neither calls nor removes the callback, so the next success still goes to
// it.
TEST_F(AndroidExtTest, CancelledPhotoKeepsItsSlotForTheNextResult) {
    Answer<std::string> photo;
    NativeInterface::TakePhoto(64, 64, "me.png", Into(photo));
    Raise([](auto& l) { l.takePhotoCanceled(); });
    Frames();
    EXPECT_EQ(photo.calls, 0);
    EXPECT_TRUE(Log().Contains("takePhotoCanceledEvent: "));
    Raise([](auto& l) { l.takePhotoSucceeded("/p.png"); });
    Frames();
    EXPECT_EQ(photo.value, "/p.png");
}

// Permission 2 sends the image at once. Permission 1 asks first, and the answer decides: 2 sends
// the image, 0 falls back to the text share. Permission 0 goes to the text share without asking.
// The caller is not blocked while the request is out.
TEST_F(AndroidExtTest, ImageShareFollowsThePermissionWithoutWaiting) {
    const std::string shot = (engine::DataFolder::Path() / "shot.png").string();
    struct Case {
        const char* name;
        int hasPermission;
        std::optional<int> granted;  // the answer to the request, when one is made
        bool image;
    };
    const Case cases[] = {
        {"granted", 2, std::nullopt, true},
        {"asked, then granted", 1, 2, true},
        {"asked, then refused", 1, 0, false},
        {"neither", 0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        plugin->ClearCalls();
        // The screenshot file has the same path in each round, so an old one would make the exists
        // check pass by itself.
        std::filesystem::remove(shot);
        NativeInterface::Reset();
        plugin->Edit([&](auto& s) { s.permission = c.hasPermission; });
        Answer<bool> answer;
        auto texture = engine::Texture::Solid("shot", 4, 2, 0xff336699u);
        NativeInterface::ShowShare("Look", "My board", texture, Into(answer));
        if (c.granted) {
            // The request is out and nothing has been sent while its answer is awaited.
            EXPECT_EQ(plugin->CallsOf("grantPermission").size(), 1u) << c.name;
            EXPECT_TRUE(plugin->CallsOf("SendImage").empty()) << c.name;
            EXPECT_TRUE(plugin->CallsOf("showShare").empty()) << c.name;
            const int code = *c.granted;
            Raise([code](auto& l) { l.OnPermissionGranted(code); });
            Frames();
        }
        if (c.image) {
            EXPECT_EQ(plugin->CallsOf("SendImage"),
                      std::vector<std::string>{R"(SendImage ["Look","My board",")" + shot + R"("])"})
                << c.name;
            EXPECT_TRUE(std::filesystem::exists(shot)) << c.name;
            EXPECT_TRUE(plugin->CallsOf("showShare").empty()) << c.name;
        } else {
            EXPECT_TRUE(plugin->CallsOf("SendImage").empty()) << c.name;
            EXPECT_EQ(plugin->CallsOf("showShare"), std::vector<std::string>{R"(showShare ["Look","My board"])"})
                << c.name;
            // The text share answers through the same callback.
            Raise([](auto& l) { l.showShareClosed(false); });
            Frames();
            EXPECT_EQ(answer.value, false) << c.name;
        }
    }
}

// Starting an operation leaves its mark as the recover point, and its own answer clears the mark,
// also when that answer is a cancel. The mark stays if the app was paused in between, or if the
// answer belongs to another operation: an alert's cancel leaves "openurl" in place.
TEST_F(AndroidExtTest, AnAnswerReleasesItsOperationsRecoverPointUnlessAPauseCame) {
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<void(sdk::NativeInterfaceListener&)> answer;
        bool pausedMeanwhile;
        std::string markAfter;
    };
    auto none = [](bool) {};
    const Case cases[] = {
        {"alert", [&] { NativeInterface::SystemAlert("t", "m", "OK", std::nullopt, none); },
         [](auto& l) { l.alertButtonClicked("OK"); }, false, ""},
        {"alert left the app", [&] { NativeInterface::SystemAlert("t", "m", "OK", std::nullopt, none); },
         [](auto& l) { l.alertButtonClicked("OK"); }, true, "alert"},
        {"one-button alert cancelled", [&] { NativeInterface::ShowAlert("t", "m", "OK", none); },
         [](auto& l) { l.alertButtonCanceled(); }, false, ""},
        {"share", [&] { NativeInterface::ShowShare("t", "m", none); }, [](auto& l) { l.showShareClosed(false); },
         false, ""},
        {"photo cancelled", [] { NativeInterface::TakePhoto(1, 1, "f", [](const std::string&) {}); },
         [](auto& l) { l.takePhotoCanceled(); }, false, ""},
        {"album", [] { NativeInterface::SelectAlbum(1, 1, "f", [](const std::string&) {}); },
         [](auto& l) { l.selectAlbumSucceeded("/a.png"); }, false, ""},
        {"another operation's answer", [] { NativeInterface::OpenURL("https://example.org"); },
         [](auto& l) { l.alertButtonCanceled(); }, false, "openurl"},
    };
    for (const auto& c : cases) {
        NativeInterface::Reset();
        // The cases that keep their mark would otherwise hand it on to the next one.
        Platform::SetRecoverPoint("");
        c.start();
        // The pause has to fall between the start and the answer, since it is what makes the
        // answer leave the mark alone.
        if (c.pausedMeanwhile) Platform::NoteApplicationPaused();
        Raise(c.answer);
        Frames();
        EXPECT_EQ(Platform::RecoverPoint(), c.markAfter) << c.name;
    }
}

}  // namespace
