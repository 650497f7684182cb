#pragma once
// Recognises drag patterns over a 3 x 3 grid of screen zones (1 bottom-left .. 9 top-right) and
// calls the function registered for the pattern when the drag ends in a zone.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "modules/core/SingletonComponent.h"

class InputPatternManager : public OrvModule::Core::SingletonComponent<InputPatternManager> {
  public:
    using Callback = std::function<void()>;

    engine::Ref<engine::Camera> viewCamera;
    int patternIndex = -1;
    std::string pattern;

    void Start() override;
    // -1 outside every zone's disc.
    int PatternIndex(engine::Vector3 screenPosition) const;

    // A second registration of a pattern is ignored. Callbacks are told apart by an id the
    // caller keeps, as functions cannot be compared.
    static void RegisterPattern(const std::string& pattern, Callback callback, int callbackId = 0);
    static void UnRegisterPattern(const std::string& pattern, int callbackId = 0);
    bool IsRegistered(const std::string& p) const { return map.count(p) != 0; }

    void OnDown(engine::Vector3 p);
    void OnDrag(engine::Vector3 p);
    void OnUp(engine::Vector3 p);

  private:
    struct Entry {
        Callback callback;
        int id = 0;
    };
    std::map<std::string, Entry> map;
    engine::Subscription down_, drag_, up_;
};
