#pragma once
// The piggy bank's views, built in code on the 768 x 1366 reference layout: the widget's parts
// (its bar with the fill and the label, the dropping coin and the animator) added to a widget
// object of the clear popup or the map, and "PiggyBankPopup" with its "Purchase" and "Close".
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PiggyBankItem;
class PiggyBankPopupHandler;

class PiggyBankViews {
  public:
    // Makes `widget` (an object with a rect, its pig picture already on it) the bank's widget.
    static PiggyBankItem* DressWidget(engine::GameObject& widget);
    // Adds the popup (hidden once the popup parent wakes) under `parent`.
    static PiggyBankPopupHandler* BuildPopup(engine::Transform& parent);
};
