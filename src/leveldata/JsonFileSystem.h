#pragma once
// The storage hook through which saved progress reaches the preferences store. The first load of
// the level data installs one; it then stays for the run.
#include <memory>
#include <string>

class IJsonFileSystem {
  public:
    virtual ~IJsonFileSystem() = default;
    virtual std::string Read(const std::string& name) = 0;
    virtual void Write(const std::string& name, const std::string& text) = 0;
    virtual std::string LoadContext(const std::string& key) = 0;
    virtual void SaveContext(const std::string& key, const std::string& text) = 0;
};

class JsonFileSystem {
  public:
    static bool HasVaileFileSystem();
    static void SetFileSystem(std::shared_ptr<IJsonFileSystem> hook);

    // Without a hook these log an error and read as empty / write nothing.
    static std::string Read(const std::string& name);
    static void Write(const std::string& name, const std::string& text);
    static std::string LoadContext(const std::string& key);
    static void SaveContext(const std::string& key, const std::string& text);
};
