#pragma once
// The platform's plain singleton: made with its default constructor on first use, never cleared.
template <typename T>
class Singleton {
  public:
    static T& Instance() {
        static T instance;
        return instance;
    }
};
