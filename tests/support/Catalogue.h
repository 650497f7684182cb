#pragma once
// The shipped store catalogue, read from the source tree whatever the test's assets folder is.
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"

namespace support {

inline engine::json::Json ShippedCatalogue() {
    std::ifstream in(std::string(FLOE_ASSETS_DIR) + "/settings/TillboxContext.json");
    std::stringstream text;
    text << in.rdbuf();
    return engine::json::Json::parse(text.str());
}

}  // namespace support
