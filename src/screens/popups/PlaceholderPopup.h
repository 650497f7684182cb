#pragma once
// A popup of the economy that is not built yet: a card with its name and "Close". Close and the
// back key close it with `closeResult` (none unless its kind has an exit value of its own).
#include <string>

#include "engine/core/Value.h"
#include "screenfw/PopupHandler.h"

class PlaceholderPopup : public PopupHandler {
  public:
    // The names built as placeholders, in building order.
    static const char* const kNames[];
    static const int kNameCount;

    engine::Value closeResult;
    // The parameter it was last opened with, for checks.
    engine::Value lastParam;

    void OnWillEnter(const engine::Value& param) override;
    void OnEscape() override;
    void OnClickClose();

    std::string TypeName() const override { return "PlaceholderPopup"; }
};
