#pragma once
// An engine on a fixed clock (1/60 s per frame) with the log captured, for tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace floe_test {

struct TestEngine {
    engine::LogCapture log;
    engine::FixedClock* clock;
    engine::Engine engine;

    TestEngine() : TestEngine(std::make_unique<engine::FixedClock>()) {}
    explicit TestEngine(std::unique_ptr<engine::FixedClock> c) : clock(c.get()), engine(std::move(c)) {}

    void Frames(int n = 1) { engine.StepFrames(n); }
};

// Writes every lifecycle call it receives into a shared journal as "label:Hook".
class Recorder : public engine::Component {
  public:
    Recorder(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* hook) { journal_->push_back(label_ + ":" + hook); }
    std::vector<std::string>* journal_;
    std::string label_;
};

}  // namespace floe_test
