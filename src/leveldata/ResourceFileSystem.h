#pragma once
// The storage hook of the game: saved progress goes to the preferences store (without flushing it;
// the store reaches the disk at its own times), design-time texts come from the data folder.
#include <string>

#include "leveldata/JsonFileSystem.h"

class ResourceFileSystem : public IJsonFileSystem {
  public:
    // The data-set name, kept equal to the data container's postfix.
    static void SubPath(const std::string& subPath);
    static const std::string& SubPath();

    // <data folder>/Data/text/<subPath>/<name>.txt; empty (and an error line) when it cannot be read
    // or the name would lead out of that folder.
    std::string Read(const std::string& name) override;
    void Write(const std::string& name, const std::string& text) override;
    std::string LoadContext(const std::string& key) override;
    void SaveContext(const std::string& key, const std::string& text) override;
};
