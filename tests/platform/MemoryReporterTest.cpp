/*
 * Follows a trim notice from the recording device plug-in to the log line of the single
 * MemoryReporter. The plug-in raises the notice on its own thread, so the fixture creates the
 * TaskRunner first and the line appears once frames have run.
 */
#include "platform/MemoryReporter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/TaskRunner.h"
#include "sdk/device/RecordingDevicePlugin.h"
#include "support/Services.h"

namespace {

using engine::LogType;
using Larkspire::MemoryReporter;

class MemoryReporterTest : public support::ServicesTest {
  protected:
    MemoryReporterTest() {
        sdk::DevicePlugin::Install(plugin);
        TaskRunner::Instance();  // drains the main-thread queue each frame
    }
    // Reporter and installed plug-in are process-wide and would otherwise reach into the next
    // test.
    ~MemoryReporterTest() override {
        MemoryReporter::Reset();
        sdk::DevicePlugin::Install(nullptr);
    }
    std::shared_ptr<sdk::RecordingDevicePlugin> plugin = std::make_shared<sdk::RecordingDevicePlugin>();
};

TEST_F(MemoryReporterTest, OneReporterWritesEachTrimNoticeOnTheMainThread) {
    EXPECT_EQ(MemoryReporter::mr(), nullptr);
    MemoryReporter::StartReporting();
    MemoryReporter* reporter = MemoryReporter::mr();
    ASSERT_NE(reporter, nullptr);
    MemoryReporter::StartReporting();
    EXPECT_TRUE(Log().Contains(LogType::Warning, "MemoryReporter aleady running..."));
    EXPECT_EQ(MemoryReporter::mr(), reporter);

    plugin->RaiseTrimMemory(15, 212);  // from a thread of the plug-in's own
    // 212 is the figure raised above; the total is the RAM of the machine running the test.
    const std::string line =
        "MemoryReporter.OnTrimMemory(15) : 212/" + std::to_string(SDL_GetSystemRAM()) + "mb";
    EXPECT_FALSE(Log().Contains(LogType::Log, line)) << "not on the plug-in's thread";
    Frames(2);
    EXPECT_TRUE(Log().Contains(LogType::Log, line));
}

}  // namespace
