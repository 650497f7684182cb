#pragma once
// A board of scene objects by key. Nothing in the game reads it; WhiteBoardComponent writes to it.
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "modules/core/Singleton.h"

namespace OrvModule::Utility {

class WhiteBoard : public Core::Singleton<WhiteBoard> {
  public:
    void Write(const std::string& key, engine::GameObject* object) {
        board_[key] = engine::Ref<engine::GameObject>(object);
    }
    void Erase(const std::string& key) { board_.erase(key); }
    // None when the key is absent or its object is gone.
    engine::GameObject* Read(const std::string& key) const {
        auto it = board_.find(key);
        return it == board_.end() ? nullptr : it->second.get_if();
    }
    template <typename T>
    T* Read(const std::string& key) const {
        engine::GameObject* object = Read(key);
        return object ? object->GetComponent<T>() : nullptr;
    }

  private:
    std::map<std::string, engine::Ref<engine::GameObject>> board_;
};

// A component that puts its object on the white board under its short type name while it lives.
template <typename T>
class WhiteBoardComponent : public engine::Component {
  public:
    static std::string Name() { return engine::ShortTypeName<T>(); }
    static T* Instance() { return WhiteBoard::Instance().Read<T>(Name()); }

    void Awake() override { WhiteBoard::Instance().Write(Name(), &gameObject()); }
    void OnDestroy() override { WhiteBoard::Instance().Erase(Name()); }
};

}  // namespace OrvModule::Utility
