#pragma once
// The object pool: views, effects and other objects that come and go many times a level are taken
// by template name and given back, never made and destroyed per use. Names are compared without
// regard to case; a new object keeps the caller's spelling. A given-back object can be handed out
// again once the pool's per-frame pass has run after the give-back.
//
// Templates come from engine::Templates: the names listed in assets/settings/LSPoolSetting.json
// ("templates") at start-up, and any other name on demand as templatePath + "/" + the lower-cased
// name (the name alone when templatePath is empty). Each pool lives as long as its engine.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "modules/pool/LSRecycler.h"

class LSPool {
  public:
    std::vector<std::string> templates;
    std::string templatePath;

    // The engine's pool, loaded from "LSPoolSetting" (an empty one when the asset is missing) and
    // initialised on first use. Needs the service locator filled.
    static LSPool& Instance();

    static bool Contains(std::string_view itemName);
    // A free object of the template, else a new one, active, reset and in use. None (reported)
    // when the pool cannot find the template: callers must cope.
    static engine::GameObject* GetItem(std::string_view itemName, engine::Transform* parent = nullptr);
    static engine::GameObject* GetItem(std::string_view itemName, engine::GameObject* parent) {
        return GetItem(itemName, parent ? &parent->transform() : nullptr);
    }
    template <typename T>
    static T* GetItem(std::string_view itemName, engine::Transform* parent = nullptr) {
        engine::GameObject* object = GetItem(itemName, parent);
        return object ? object->GetComponent<T>() : nullptr;
    }
    template <typename T>
    static T* GetItem(std::string_view itemName, engine::GameObject* parent) {
        return GetItem<T>(itemName, parent ? &parent->transform() : nullptr);
    }
    // Gives an object back: deactivated at once, handed out again after the next per-frame pass.
    static void Abandon(engine::GameObject* obj);
    // Makes free objects in advance until the name's list holds count objects.
    static void WarmUpItem(std::string_view itemName, int count);
    // Every pooled object that is not free (of one name, or of all names when none).
    static std::vector<engine::GameObject*> GetUsingItems(
        std::optional<std::string_view> itemName = std::nullopt);
    template <typename T>
    static std::vector<T*> GetUsingItems(std::optional<std::string_view> itemName = std::nullopt) {
        std::vector<T*> out;
        for (auto* object : GetUsingItems(itemName))
            if (T* t = object->GetComponent<T>()) out.push_back(t);
        return out;
    }
    // Destroys every pooled object and forgets every template and list.
    static void Clear();

    // Objects made for a name so far, free or not (dead ones are not counted).
    static size_t Count(std::string_view itemName);

  private:
    struct Mold {
        std::string resource;                  // the template's name in engine::Templates
        engine::Ref<engine::GameObject> copy;  // inactive, under the pool's own object
    };

    void Initialize();
    bool FindOrLoad(const std::string& key);
    bool Register(const std::string& key, const std::string& resource);
    engine::GameObject* Make(const std::string& key, const std::string& name);
    std::vector<engine::Ref<LSRecycler>>* List(const std::string& key);
    engine::Routine CoRecycle();

    std::map<std::string, Mold> molds;
    std::map<std::string, std::vector<engine::Ref<LSRecycler>>> pools;
    std::deque<engine::Ref<LSRecycler>> prepareQueue;
    engine::Ref<engine::GameObject> root;         // "+LSPool", kept across scene loads
    engine::Ref<engine::GameObject> moldsHolder;  // inactive, so template copies never wake
    bool initialized = false;
};
