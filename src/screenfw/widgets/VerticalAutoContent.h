#pragma once
// A vertical virtual list: the content rect is as tall as all entries together, and item
// objects exist only for the entries that meet the visible part of the viewport. A generator
// gives the sizes, makes, fills and takes back the items. Each frame, after every Update, the
// list grows and trims its items at both ends; a step that would not move its bound, or a
// generator that makes nothing, is reported and ends that frame's update.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace OrvModule::Utility {

class IAutoContentGenerator {
  public:
    virtual ~IAutoContentGenerator() = default;
    virtual void OnRelease(engine::RectTransform* createdObject) = 0;
    virtual engine::RectTransform* OnInstantiate() = 0;
    virtual void OnUpdateItemInfo(int index, engine::RectTransform* createdObject) = 0;
    virtual float GetTotalSize() = 0;
    virtual float GetSize(int index) = 0;
};

class VerticalAutoContent : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> viewRectTransform;
    IAutoContentGenerator* Generator = nullptr;  // not owned; outlives the list or is cleared
    std::map<int, engine::Ref<engine::RectTransform>> createdObjects;
    float displayedMin = 0;
    float displayedMax = 0;

    engine::RectTransform* rectTransform();
    void SetGenerator(IAutoContentGenerator* generator);
    void ClearCells();

    void LateUpdate() override { UpdateItems(); }
    std::string TypeName() const override { return "OrvModule.Utility.VerticalAutoContent"; }

  protected:
    virtual void UpdateItems();
    // The update's steps; each answers whether the update may go on.
    bool AddLast(float viewMin);
    bool RemoveLast();
    bool AddFirst(float viewMin);
    bool RemoveFirst();
    float Size(int index) const;
    engine::RectTransform* Create(int index, float top, float size);
    bool Fail(const std::string& message);

  private:
    engine::Ref<engine::RectTransform> rectTransform_;
};

}  // namespace OrvModule::Utility
