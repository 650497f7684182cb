#pragma once
// The event-log facade. For now it only keeps the prefix that the level data container sets ("."
// and the data-set name); the logger that will carry it arrives with the event log itself.
#include <string>

class ZeltHelper {
  public:
    static void Prefix(const std::string& prefix);
    static const std::string& Prefix();
};
