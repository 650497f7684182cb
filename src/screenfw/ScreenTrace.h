#pragma once
// The screen trace: one line on standard error per screen change, read by checks and tests.
//   screen: frame N scene NAME
//   screen: frame N page NAME PARAM          (after the page's OnDidEnter; PARAM as JSON)
//   screen: frame N popup NAME open
//   screen: frame N popup NAME closed RESULT (RESULT as JSON)
//   screen: frame N overlay NAME shown|closed
//   screen: frame N marker FROM TO           (the map's marker hop has ended; level indexes)
// N is the engine's frame count; none is written null.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Value.h"

class ScreenTrace {
  public:
    using Sink = std::function<void(const std::string&)>;

    static void Scene(const std::string& name);
    static void Page(const std::string& name, const engine::Value& param);
    static void PopupOpen(const std::string& name);
    static void PopupClosed(const std::string& name, const engine::Value& result);
    static void Overlay(const std::string& name, bool shown);
    static void Marker(int fromLevel, int toLevel);

    // Lines go to the sink instead of standard error (tests); none puts standard error back.
    static void SetSink(Sink sink);

  private:
    static void Write(const std::string& what);
    static inline Sink sink;
};

// Writes the scene line of every scene the engine builds; the game installs it before its first scene.
class ScreenTraceSystem : public engine::EngineSystem {
  public:
    void OnSceneLoading(const std::string& name) override { ScreenTrace::Scene(name); }
};
