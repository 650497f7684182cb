#pragma once
// A paged grid of level buttons in a horizontal scroll rect: pages of rows of cells, each cell
// holding one instance of the level template, paged by the snapping scroll view on the same
// object. Pages, rows and cells are kept and reused: a smaller grid deactivates what it does
// not need. A listener object's IScrollRectLevel fills pages and buttons.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "screenfw/widgets/HorizontalScrollRectSnap.h"

namespace OrvModule {

class IScrollRectLevel {
  public:
    virtual ~IScrollRectLevel() = default;
    virtual void OnUpdatePage(int pageIndex, engine::RectTransform* target) = 0;
    virtual void OnUpdateLevel(int pageIndex, int levelIndex, engine::RectTransform* target) = 0;
};

class ScrollRectLevel : public engine::Component {
  public:
    // Templates by name (engine::Templates); no page template: pages are bare rects.
    const std::string& PageTemplate() const { return _pageTemplate; }
    void PageTemplate(std::string v) { _pageTemplate = std::move(v); }
    const std::string& LevelTemplate() const { return _levelTemplate; }
    void LevelTemplate(std::string v) { _levelTemplate = std::move(v); }
    engine::Ref<engine::GameObject> EventListener() const { return _eventListener; }
    void EventListener(engine::Ref<engine::GameObject> v) {
        _eventListener = v;
        _listener = {};
    }
    // Clamped to 0 or more; the game has no edit mode, so writing only stores.
    int PageCount() const { return _pageCount; }
    void PageCount(int v) { _pageCount = v < 0 ? 0 : v; }
    int Width() const { return _width; }
    void Width(int v) { _width = v < 0 ? 0 : v; }
    int Height() const { return _height; }
    void Height(int v) { _height = v < 0 ? 0 : v; }

    // The page template's size (as its first page was made), else the own rect's.
    engine::Vector2 PageSize();
    engine::ScrollRect* SR();
    engine::RectTransform* RT();

    void Rebuild(int pageCount, int colCount, int rowCount);
    void Rebuild();
    void UpdateLevels();

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "OrvModule.ScrollRectLevel"; }

    const std::vector<engine::Ref<engine::RectTransform>>& pages() const { return _pages; }
    const std::vector<engine::Ref<engine::RectTransform>>& pagePool() const { return _pagePool; }

  private:
    HorizontalScrollRectSnap* hsrs();
    IScrollRectLevel* listener();
    engine::RectTransform* TakePage(engine::RectTransform& content);
    void ShapeRows(engine::RectTransform& page, int rows);
    void ShapeCells(engine::RectTransform& row, int cols);
    void OnChangeItem(int, engine::RectTransform*) {}

    engine::Ref<engine::GameObject> _eventListener;
    std::string _pageTemplate;
    std::string _levelTemplate;
    int _pageCount = 0;
    int _width = 0;
    int _height = 0;

    engine::Ref<engine::ScrollRect> _sr;
    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<HorizontalScrollRectSnap> _hsrs;
    engine::Ref<engine::Component> _listener;
    std::vector<engine::Ref<engine::RectTransform>> _pages;
    std::vector<engine::Ref<engine::RectTransform>> _pagePool;
    bool templateSized_ = false;
    engine::Vector2 templateSize_;
    bool subscribed_ = false;
    bool listenerAdded_ = false;
};

}  // namespace OrvModule
