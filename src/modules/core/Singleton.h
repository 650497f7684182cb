#pragma once
// A plain object made on first use and kept for the whole run. Main thread only.
namespace OrvModule::Core {

template <typename T>
class Singleton {
  public:
    static T& Instance() {
        static T instance;
        return instance;
    }
};

}  // namespace OrvModule::Core
