#pragma once
// The consent templates under assets/ui/ and the component types they hold (LSConsent, the four
// panels, EventSystem). Loaded on first use; the panel names of the portrait-like orientations
// that have no file of their own make the portrait panel.
#include <string_view>

class ConsentTemplates {
  public:
    static void RegisterTypes();
    // The template by name, registered from its file when not yet known; false (one error) when
    // it cannot be.
    static bool Ensure(std::string_view name);
    // Makes the UI event dispatcher from its template when the engine has none.
    static void EnsureEventSystem();
};
