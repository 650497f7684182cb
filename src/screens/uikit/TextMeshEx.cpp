/*
 * Counts the number in a text to a goal with a linear tween, through one template shared by both
 * text classes. The starting number is read back from the text itself, and each step rounds the
 * tweened float, groups its digits and passes the result through the caller's preProcessing, if
 * given, before writing it. The tween id is the object's instance id, which is how a later count
 * finds the one still running.
 */
#include "screens/uikit/TextMeshEx.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Larkspire {

// Digits are joined wherever they stand, so "Lv2 1,250" reads as 21250. A preProcessing that adds
// digits of its own would thus change where the next count starts.
int TrimDigits(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (TextMeshEx::NUMBERS.find(c) != std::string::npos) digits += c;
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        engine::Log::Error("Error : TrimToNumber");
        return 0;
    }
    return value;
}

std::string FormatN0(long long value) {
    const bool negative = value < 0;
    // Negated as unsigned, because the magnitude of the lowest long long does not fit the signed
    // type.
    const auto magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                    : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in where a multiple of three digits remains: for 12345 that is i = 2, with
        // three left. The test on i keeps "123" from starting with one.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

namespace {

// One count per scene object: a new one kills the running one where it stands.
template <typename Mesh, typename Rebuild>
void CountTo(Mesh& mesh, int goal, float duration, std::function<std::string(const std::string&)> pre,
             Rebuild rebuild) {
    const engine::TweenId id(mesh.gameObject().GetInstanceID());
    // Must precede the read below, and without completion: a completed count would leave its goal
    // in the text as the new start.
    if (engine::TweenManager::IsTweening(id)) engine::TweenManager::Kill(id, false);
    const int start = TrimDigits(mesh.text);
    engine::Ref<engine::GameObject> object(&mesh.gameObject());
    auto value = std::make_shared<float>(static_cast<float>(start));
    engine::tween::To(
        id, [value] { return *value; },
        [value, object, &mesh, pre = std::move(pre), rebuild](float v) {
            *value = v;
            // The tween can outlive the text. The captured mesh reference may be touched only
            // after this check.
            if (!object.get_if()) return;
            std::string shown = FormatN0(std::lround(v));
            mesh.text = pre ? pre(shown) : shown;
            rebuild(mesh);
        },
        static_cast<float>(goal), duration)
        ->SetEase(engine::Ease::Linear);
}

}  // namespace

void TextMeshEx::IncreaseNumberWithAnimation(engine::TextMesh& textMesh, int goal, float duration,
                                             std::function<std::string(const std::string&)> preProcessing) {
    CountTo(textMesh, goal, duration, std::move(preProcessing), [](engine::TextMesh&) {});
}

int TextMeshEx::TrimToNumber(const engine::TextMesh& textMesh) {
    return TrimDigits(textMesh.text);
}

void KitTextMeshEx::IncreaseNumberWithAnimation(engine::Text& textMesh, int goal, float duration,
                                                std::function<std::string(const std::string&)> preProcessing) {
    // The UI text lays itself out again when its text changes, at the next draw.
    CountTo(textMesh, goal, duration, std::move(preProcessing), [](engine::Text&) {});
}

int KitTextMeshEx::TrimToNumber(const engine::Text& textMesh) {
    return TrimDigits(textMesh.text);
}

}  // namespace Larkspire
