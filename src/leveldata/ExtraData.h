#pragma once
// The parameters of a board or preset entry, carried as short JSON texts in the entry's `param`.
// Members absent from a text keep their defaults; members with other names are ignored.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

class ExtraData {
  public:
    int strength = 0;                 // "s"
    int color = 0;                    // "c": colour index + 1, 0 = none given
    std::optional<std::string> info;  // "p": the type's own settings, itself JSON text

    // None for an empty or malformed text, or a member of the wrong kind.
    static std::optional<ExtraData> TryParse(std::string_view text);
    // As TryParse, but a bad text logs an error and gives the defaults.
    static ExtraData Parse(std::string_view text);
    std::string ToText() const;

  protected:
    void ReadFrom(engine::json::Reader& in);
    void WriteTo(engine::json::Writer& out) const;
};

class ExtraDataWithFallbackTime : public ExtraData {
  public:
    int fallbackTime = 0;  // "f"

    static std::optional<ExtraDataWithFallbackTime> TryParse(std::string_view text);
    static ExtraDataWithFallbackTime Parse(std::string_view text);
    std::string ToText() const;
};

class ExtraDataWithPortal : public ExtraData {
  public:
    enum PORTAL_TYPE { NONE = 0, IN = 1, OUT = 2 };
    int portalType = NONE;  // "pt"
    int portalIndex = 0;    // "pi"

    static std::optional<ExtraDataWithPortal> TryParse(std::string_view text);
    static ExtraDataWithPortal Parse(std::string_view text);
    std::string ToText() const;
};

class ExtraPresetData {
  public:
    int index = 0;  // "i"
    int color = 0;  // "c"
    int posx = 0;   // "x": column 0..8
    int posy = 0;   // "y"

    static std::optional<ExtraPresetData> TryParse(std::string_view text);
    static ExtraPresetData Parse(std::string_view text);
    std::string ToText() const;
};
