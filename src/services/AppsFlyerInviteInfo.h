#pragma once
// An invite record read from the text resource "invite" (a JSON object of six texts).
#include <string>

struct AppsFlyerInviteInfo {
    static constexpr const char* kResource = "text/invite.json";

    std::string key, name, title, amount, content, linkid;

    static bool HaveMetaFile();
    // Leaves the record as it was when the resource is missing or is not such an object.
    void LoadFromFile();
};
