#pragma once
// Writes level records in the asset's wire format (libprotobuf's CodedOutputStream). The game never
// writes assets; levelc, the benchmark and the tests do.
//
// Fields go out in number order. An int or bool equal to its default is left out; a present string
// or int array is written even when empty (arrays packed, so "present but empty" survives); a record
// array is one field per element.
#include <string>

#include "leveldata/Root.h"

class LevelWriter {
  public:
    static std::string Write(const Data::Root& root);
    static std::string Write(const Data::Theme& theme);
    static std::string Write(const Data::Level& level);
};
