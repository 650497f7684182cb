/*
 * Works out the next occurrence of a time of day and looks up registered member accessors by owner
 * type and name.
 */
#include "screens/uikit/WRTool.h"

#include <chrono>

#include "engine/core/Time.h"

namespace WRExtention {

engine::SystemTime WRTool::GetNextTime(int hour, int min, int sec) {
    using namespace std::chrono;
    const engine::SystemTime now = engine::Time::LocalNow();
    // Flooring to days gives local midnight. At 15:30, a request for 9:00 gives 9:00 tomorrow.
    const engine::SystemTime today = floor<days>(now) + hours(hour) + minutes(min) + seconds(sec);
    return today > now ? today : today + days(1);
}

// The pointer holds only until another member is registered under the same owner and name, as the
// vector may then move its entries.
const WRTool::Entry* WRTool::Find(std::type_index owner, const std::string& name, std::type_index valueType,
                                  bool forWriting) {
    auto it = Registry().find({owner, name});
    if (it == Registry().end()) return nullptr;
    for (MemberKind kind : {MemberKind::Field, MemberKind::Property})
        for (const Entry& e : it->second)
            if (e.kind == kind && e.valueType == valueType && (!forWriting || e.set)) return &e;
    return nullptr;
}

std::map<std::pair<std::type_index, std::string>, std::vector<WRTool::Entry>>& WRTool::Registry() {
    // Built on first use, so registration works even during static initialisation.
    static std::map<std::pair<std::type_index, std::string>, std::vector<Entry>> registry;
    return registry;
}

}  // namespace WRExtention
