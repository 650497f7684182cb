/*
 * Builds pages, rows and cells under the scroll rect's content and lets a listener fill them.
 * Rebuild hides the pooled pages, takes as many as it needs through TakePage, which shapes rows
 * and cells to the current height and width, then calls UpdateLevels and refreshes the snapping
 * view. The inactive state of a page is what marks it as free in the pool, so hiding must come
 * before taking. The setters only store values, and a Rebuild is needed to show them.
 */
#include "screenfw/widgets/ScrollRectLevel.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/LayoutGroup.h"

namespace OrvModule {

using engine::GameObject;
using engine::RectTransform;

engine::ScrollRect* ScrollRectLevel::SR() {
    // Looked up on first use and again while the Ref is empty, so a component added later is still
    // found.
    if (!_sr) _sr = gameObject().GetComponent<engine::ScrollRect>();
    return _sr.get_if();
}

RectTransform* ScrollRectLevel::RT() {
    if (!_rt) _rt = gameObject().GetOrAddComponent<RectTransform>();
    return _rt.get_if();
}

HorizontalScrollRectSnap* ScrollRectLevel::hsrs() {
    if (!_hsrs) _hsrs = gameObject().GetComponent<HorizontalScrollRectSnap>();
    return _hsrs.get_if();
}

IScrollRectLevel* ScrollRectLevel::listener() {
    // The cache holds the component, because the listener interface is no component and a Ref to
    // the component can tell when it is gone. The cast crosses from one base to the other.
    if (auto* c = _listener.get_if()) return dynamic_cast<IScrollRectLevel*>(c);
    GameObject* o = _eventListener.get_if();
    if (!o) return nullptr;
    for (auto& c : o->components())
        if (auto* l = dynamic_cast<IScrollRectLevel*>(c.get())) {
            _listener = c.get();
            return l;
        }
    return nullptr;
}

engine::Vector2 ScrollRectLevel::PageSize() {
    // Before the first page is made from the template its size is unknown, and the own rectangle's
    // size is the answer.
    if (!_pageTemplate.empty() && templateSized_) return templateSize_;
    return RT()->size();
}

void ScrollRectLevel::OnEnable() {
    // The grid has nothing to do on a page change; it only listens.
    // UI events keep their listeners for good, so one is added and gated by the enabled state.
    if (HorizontalScrollRectSnap* h = hsrs(); h && !listenerAdded_) {
        // The listener may outlive this component, so it holds a Ref and does nothing once that is
        // empty.
        engine::Ref<ScrollRectLevel> self(this);
        h->OnChangeItem().AddListener([self](int index, RectTransform* item) {
            if (auto* s = self.get_if(); s && s->subscribed_) s->OnChangeItem(index, item);
        });
        listenerAdded_ = true;
    }
    subscribed_ = true;
}

void ScrollRectLevel::OnDisable() {
    subscribed_ = false;
}

void ScrollRectLevel::Rebuild(int pageCount, int colCount, int rowCount) {
    PageCount(pageCount);
    Width(colCount);
    Height(rowCount);
    Rebuild();
}

void ScrollRectLevel::Rebuild() {
    // 1. The game runs: pooled pages are put away, never destroyed.
    for (auto& page : _pagePool)
        if (page) page->gameObject().SetActive(false);
    // Only the list of shown pages is emptied; the same pages stay referenced in _pagePool.
    _pages.clear();
    // 2.
    engine::ScrollRect* sr = SR();
    RectTransform* content = sr ? sr->content.get_if() : nullptr;
    // Leaving here, with no template, no content or a zero dimension, shows an empty grid, as the
    // old pages are already hidden.
    if (_levelTemplate.empty() || !content || _width == 0 || _height == 0) return;
    // 3.
    for (int i = 0; i < _pageCount; ++i)
        if (RectTransform* page = TakePage(*content)) _pages.emplace_back(page);
    // 4.
    UpdateLevels();
    // Comes last, when the pages are active under the content and have been filled.
    if (HorizontalScrollRectSnap* h = hsrs()) h->Refresh();
}

RectTransform* ScrollRectLevel::TakePage(RectTransform& content) {
    RectTransform* page = nullptr;
    // Takes the first inactive page. With three pooled pages and a page count of two, Page 0 and
    // Page 1 are reused and Page 2 stays hidden.
    for (auto& p : _pagePool)
        if (p && !p->gameObject().activeSelf()) {
            page = p.get_if();
            break;
        }
    if (!page) {
        engine::Ref<GameObject> made;
        if (!_pageTemplate.empty())
            made = engine::Templates::Instantiate(_pageTemplate, &content.transform());
        if (made) {
            page = made->GetOrAddComponent<RectTransform>();
            if (!templateSized_) {
                // Measured on the first instance before the resize below, and kept for every later
                // page.
                templateSized_ = true;
                templateSize_ = page->size();
            }
        } else {
            // Also reached when the page template is named but gives no instance, so a bare page
            // stands in for it.
            made = GameObject::Create("Page", &content.gameObject());
            page = made->AddComponent<RectTransform>();
        }
        // A page template that brings its own layout group keeps it; otherwise rows are stacked
        // vertically and sized by the group.
        if (!made->GetComponent<engine::LayoutGroup>()) {
            auto* v = made->AddComponent<engine::VerticalLayoutGroup>();
            v->childControlWidth = v->childControlHeight = true;
        }
        made->transform().SetLocalScale(1);
        // The pool has not grown yet, so its size is the new page's index and names start at Page
        // 0.
        made->SetName("Page " + std::to_string(_pagePool.size()));
        _pagePool.emplace_back(page);
    }
    engine::Vector2 size = PageSize();
    page->SetSizeWithCurrentAnchors(0, size.x);
    page->SetSizeWithCurrentAnchors(1, size.y);
    // Must happen before the next TakePage call, which would otherwise find this page inactive and
    // hand it out twice.
    page->gameObject().SetActive(true);
    ShapeRows(*page, _height);
    return page;
}

void ScrollRectLevel::ShapeRows(RectTransform& page, int rows) {
    GameObject& p = page.gameObject();
    // Covers both growing and shrinking: with 4 rows present and 2 wanted, n is 4, rows 0 and 1
    // are activated and rows 2 and 3 deactivated. With 2 present and 4 wanted, two are created.
    // Children that came with a page template count as rows.
    int n = std::max(rows, static_cast<int>(p.children().size()));
    for (int j = 0; j < n; ++j) {
        RectTransform* row = nullptr;
        if (j < static_cast<int>(p.children().size())) {
            row = p.children()[static_cast<size_t>(j)]->GetOrAddComponent<RectTransform>();
        } else {
            auto made = GameObject::Create("Row", &p);
            row = made->AddComponent<RectTransform>();
            auto* h = made->AddComponent<engine::HorizontalLayoutGroup>();
            h->childControlWidth = h->childControlHeight = true;
            made->transform().SetLocalScale(1);
        }
        row->gameObject().SetName("Row " + std::to_string(j));
        row->gameObject().SetActive(j < rows);
        ShapeCells(*row, _width);
    }
}

void ScrollRectLevel::ShapeCells(RectTransform& row, int cols) {
    GameObject& r = row.gameObject();
    int n = std::max(cols, static_cast<int>(r.children().size()));
    for (int k = 0; k < n; ++k) {
        GameObject* cell = nullptr;
        if (k < static_cast<int>(r.children().size())) {
            cell = r.children()[static_cast<size_t>(k)].get();
        } else {
            auto made = GameObject::Create("Col", &r);
            made->AddComponent<RectTransform>();
            made->transform().SetLocalScale(1);
            cell = made.get();
        }
        // A cell that already has a child keeps it, so a reshape creates no second level. If the
        // template gives no instance, the cell stays empty and is tried again at the next reshape.
        if (cell->children().empty()) {
            if (auto level = engine::Templates::Instantiate(_levelTemplate, &cell->transform())) {
                level->transform().SetLocalScale(1);
                auto* lr = level->GetOrAddComponent<RectTransform>();
                lr->pivot = {0.5f, 0.5f};
                // Anchors and pivot all sit at the centre, so the level stays in the middle of its
                // cell without being stretched to it.
                lr->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                lr->anchoredPosition = {0, 0};
                level->SetName("Level");
            }
        }
        cell->SetName("Col " + std::to_string(k));
        cell->SetActive(k < cols);
    }
}

void ScrollRectLevel::UpdateLevels() {
    IScrollRectLevel* l = listener();
    if (!l) return;
    for (size_t i = 0; i < _pages.size(); ++i) {
        RectTransform* page = _pages[i].get_if();
        if (!page) continue;
        l->OnUpdatePage(static_cast<int>(i), page);
        auto& rows = page->gameObject().children();
        for (size_t j = 0; j < rows.size(); ++j) {
            auto& cells = rows[j]->children();
            for (size_t k = 0; k < cells.size(); ++k) {
                RectTransform* level = cells[k]->children().empty()
                                           ? nullptr
                                           : cells[k]->children().front()->GetComponent<RectTransform>();
                // Level indices run row by row and start again at 0 on each page: with _width 4,
                // cell 1 of row 2 is 1 + 4 * 2 = 9. An empty cell passes a null target.
                l->OnUpdateLevel(static_cast<int>(i), static_cast<int>(k) + _width * static_cast<int>(j),
                                 level);
            }
        }
    }
}

}  // namespace OrvModule
