#pragma once
// Counting a number shown in a text up (or down) to a goal, for the engine's text mesh and for UI
// text. A count started on a text that is still counting goes on from the number shown.
#include <functional>
#include <string>

namespace engine {
class TextMesh;
class Text;
}  // namespace engine

namespace Larkspire {

// The integer formed by the digits of a text, in order; 0 (logged) when there are none or they
// overflow. Signs and separators are dropped: "-1,234" gives 1234.
int TrimDigits(const std::string& text);
// `value` with group separators and no decimals ("N0" in the invariant form): 12345 -> "12,345".
std::string FormatN0(long long value);

class TextMeshEx {
  public:
    static inline const std::string NUMBERS = "0123456789";

    static void IncreaseNumberWithAnimation(engine::TextMesh& textMesh, int goal, float duration,
                                            std::function<std::string(const std::string&)> preProcessing = {});
    static int TrimToNumber(const engine::TextMesh& textMesh);
};

// The UI text's form; the text lays itself out again after each change.
class KitTextMeshEx {
  public:
    static inline const std::string NUMBERS = "0123456789";

    static void IncreaseNumberWithAnimation(engine::Text& textMesh, int goal, float duration,
                                            std::function<std::string(const std::string&)> preProcessing = {});
    static int TrimToNumber(const engine::Text& textMesh);
};

}  // namespace Larkspire
