#pragma once
// The install-attribution service's rich event, first cut: a stand-in line with the event name and
// its text-to-text map. The attribution manager replaces it.
#include <map>
#include <string>
#include <utility>
#include <vector>

class AttributionEvent {
  public:
    static void TrackRichEvent(const std::string& name, const std::map<std::string, std::string>& values);
    // The values in the order given.
    static void TrackRichEventInOrder(const std::string& name,
                               const std::vector<std::pair<std::string, std::string>>& values);
};
