#pragma once
// A small stand-alone recycler of copies of one template, older than the pool and independent of
// it: the free copies are the inactive ones. Nothing in the game makes one. The template is named
// (engine::Templates), since copies are made by its factory.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class ObjectRecycler {
  public:
    // (available, total) after taking or freeing a copy.
    using ObjectRecuyclerChangedEventHandler = std::function<void(int available, int total)>;
    engine::Event<int, int> onObjectRecyclerChanged;

    std::vector<engine::Ref<engine::GameObject>> objectList;
    engine::Ref<engine::GameObject> parent;
    std::string objectToRecycle;
    int totalObjectsAtStart = 0;

    ObjectRecycler() { Init(); }
    ObjectRecycler(std::string go, int total) { Init(std::move(go), total, nullptr); }

    void Init() { Init(objectToRecycle, totalObjectsAtStart, parent.get_if()); }
    void Init(engine::GameObject* newParent) { Init(objectToRecycle, totalObjectsAtStart, newParent); }
    // A new list of `total` inactive copies; the field totalObjectsAtStart is left as it is.
    void Init(std::string go, int total, engine::GameObject* newParent);

    // The first inactive copy, else a new one; activated and announced.
    engine::GameObject* nextFree();
    void freeObject(engine::GameObject* obj);
    // Deactivates every copy; announces nothing.
    void freeAll();

  private:
    engine::GameObject* MakeCopy();
    void Announce();
};
