/*
 * Builds rewarded-video objects through a registered factory and supplies the base bodies a
 * network implementation replaces. Create asks the factory for an implementation, stamps the ad
 * key on it and hands it out as a shared pointer. A base body that is reached asserts and, where
 * it has an answer to give, answers false.
 */
#include "services/promotion/Video.h"

#include "platform/Debugger.h"

namespace Larkspire::Promotion {
namespace {

using Larkspire::Diagnostics::Debugger;

// The false return lets a bool body assert and answer "not loaded" or "not available" in one
// statement.
bool NotOverridden(const char* message) {
    Debugger::Assert(false, message);
    return false;
}

}  // namespace

// The local static is built on first use, so an implementation can register during static
// initialization whatever the order of the source files.
Video::Factory& Video::CreateInstance() {
    static Factory factory;
    return factory;
}

std::shared_ptr<Video> Video::Create(const std::string& network, const std::string& key,
                                     const std::vector<std::string>& placementIds) {
    std::shared_ptr<Video> video = CreateInstance().Invoke(network, key, placementIds);
    // An unanswered network asserts here and then yields null, so callers must test the result.
    Debugger::Assert(video != nullptr, "Video.Create Fail : UnknownType " + network);
    if (!video) return nullptr;
    // The video keeps the listener its constructor made.
    video->zoneId = key;
    Debugger::Log(network + ":" + key + "] Video.Create Done");
    return video;
}

void Video::Destroy() {
    NotOverridden("Larkspire.Promotion.Video.Destroy(). You have to override this method.");
}
bool Video::IsLoadedImpl() {
    return NotOverridden("Larkspire.Promotion.Video.IsLoaded(). You have to override this method.");
}
bool Video::IsLoadableImpl() {
    return NotOverridden("Larkspire.Promotion.Video.IsLoadable(). You have to override this method");
}
void Video::Initialize() {
    NotOverridden("Larkspire.Promotion.Video.Initialize(). You have to override this method.");
}
void Video::Load(std::function<void(bool)>) {
    NotOverridden("Larkspire.Promotion.Video.Load(). You have to override this method.");
}
void Video::Show(const std::string&, std::function<void(bool)>) {
    NotOverridden("Larkspire.Promotion.Video.Show(). You have to override this method.");
}
bool Video::IsAvailableImpl() {
    return NotOverridden("Larkspire.Promotion.Video.IsAvailable(). You have to override this method.");
}

}  // namespace Larkspire::Promotion
